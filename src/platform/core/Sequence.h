#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace platform {

class Scheduler;

// A timed sequence: a C++20 coroutine owned by a component. Start it with
// Component::StartSequence; it runs at once up to its first wait, then resumes among the
// frame's delayed calls and sequences. It stops for good when its owner is destroyed or the
// owner's object is deactivated.
//
//   platform::Sequence Door::Swing() {
//       platform::Phase swing{swingDuration};   // platform/core/Phase.h
//       while (swing.Running()) {
//           ...                                  // the pose at swing.Progress()
//           swing.Advance();
//           co_await platform::NextFrame{};
//       }
//   }
class Sequence {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Coroutine frames come from size-class free lists, so starting sequences in a
        // running scene does not touch the heap once the lists are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over to whoever runs it.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Wait the given number of game seconds (stands still while the time scale is 0).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Names one started sequence so it can be stopped.
struct SequenceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool valid() const { return generation != 0; }
};

}  // namespace platform
