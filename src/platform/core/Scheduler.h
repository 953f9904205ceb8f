#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/MessageTable.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace platform {

class Component;

// Runs timed sequences and delayed calls, in the order their waits were scheduled.
// Everything lives in reusable slots, so a running scene schedules without allocating.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The clock that waits are measured against; set by the engine each frame.
    void SetClock(double gameTime, uint64_t frame) {
        now_ = gameTime;
        frame_ = frame;
    }

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOf(Component& owner);
    bool IsRunning(SequenceHandle handle) const;

    void Invoke(Component& owner, const MessageTable::Entry* entry, float delay, float repeatRate);
    // Cancels the owner's pending calls of one entry, or all of them when entry is null.
    void CancelInvoke(const Component& owner, const MessageTable::Entry* entry);
    bool IsInvoking(const Component& owner, const MessageTable::Entry* entry) const;

    // Resumes every sequence and runs every delayed call that is due.
    void Run();

    // Called by the awaitables from inside a sequence.
    void WaitNextFrame(uint32_t slot);
    void WaitFor(uint32_t slot, float seconds);

    size_t pendingCount() const { return queue_.size(); }

private:
    enum class Kind : uint8_t { Free, Sequence, Call };
    struct Task {
        Kind kind = Kind::Free;
        bool running = false;
        bool stopRequested = false;
        uint32_t generation = 1;
        Sequence::Handle handle;
        Component* owner = nullptr;       // sequences: always outlived by their owner
        Lifeline* ownerLine = nullptr;    // calls: held, so a destroyed owner reads null
        const MessageTable::Entry* entry = nullptr;
        float repeatRate = 0.0f;
        double wakeTime = 0.0;
        uint64_t wakeFrame = 0;
    };
    struct Item {
        uint32_t slot;
        uint32_t generation;
    };

    uint32_t Allocate();
    void Finish(uint32_t slot);
    void Push(uint32_t slot);
    // Frame times are floats summed in double: fifty frames of 0.02f add up to 0.99999998. A
    // microsecond of slack lets a wait that is a whole number of frames end on its frame.
    static constexpr double kSlack = 1e-6;
    bool Due(const Task& t) const { return frame_ >= t.wakeFrame && now_ + kSlack >= t.wakeTime; }
    void Resume(uint32_t slot);

    std::vector<Task> tasks_;
    std::vector<uint32_t> free_;
    std::vector<Item> queue_;
    std::vector<Item> running_;
    std::vector<Item> keep_;
    double now_ = 0.0;
    uint64_t frame_ = 0;
};

}  // namespace platform
