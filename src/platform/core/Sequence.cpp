#include "platform/core/Sequence.h"

#include <algorithm>
#include <new>

#include "platform/core/Scheduler.h"

namespace platform {

namespace {
// Free lists of coroutine frames by 64-byte size class, up to 4 KiB.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 64;
constexpr std::size_t kMinFramesPerBlock = 16;
constexpr std::size_t kMinBlockBytes = 16384;
struct FreeFrame {
    FreeFrame* next;
};
FreeFrame* g_freeFrames[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return std::max<std::size_t>(1, (size + kClassSize - 1) / kClassSize); }
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        if (FreeFrame* f = g_freeFrames[c]) {
            g_freeFrames[c] = f->next;
            return f;
        }
        // An empty class takes a block of frames at once: a scene that starts one more
        // sequence than ever before rarely has to reach the heap for it. The frames are listed
        // to be handed out in address order: sequences started together resume together, and
        // memory walked in address order is what the prefetcher follows (at 100,000 running
        // sequences the frames no longer fit the caches).
        const std::size_t count = std::max(kMinFramesPerBlock, kMinBlockBytes / (c * kClassSize));
        auto* block = static_cast<char*>(::operator new(c * kClassSize * count));
        for (std::size_t i = count - 1; i >= 1; --i) {
            auto* f = reinterpret_cast<FreeFrame*>(block + i * c * kClassSize);
            f->next = g_freeFrames[c];
            g_freeFrames[c] = f;
        }
        return block;
    }
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c < kClasses) {
        auto* f = static_cast<FreeFrame*>(p);
        f->next = g_freeFrames[c];
        g_freeFrames[c] = f;
        return;
    }
    ::operator delete(p);
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->WaitNextFrame(h.promise().slot);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->WaitFor(h.promise().slot, seconds);
}

}  // namespace platform
