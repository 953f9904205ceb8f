/*
 * Keeps sequences and delayed calls as tasks in reusable slots and wakes them in queue order. A
 * wait or an Invoke queues a slot with its generation; Run, after SetClock, takes the whole queue,
 * resumes or calls what is due and keeps the rest. Finish frees a slot and changes its generation,
 * which makes leftover queue items and handles stale, so the queue need not be searched. Code run
 * from here may add, stop or cancel tasks, so task references are not reused after it returns.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace platform {

Scheduler::Scheduler() {
    tasks_.reserve(256);
    free_.reserve(256);
    queue_.reserve(256);
    running_.reserve(256);
    keep_.reserve(256);
}

Scheduler::~Scheduler() {
    for (Task& t : tasks_) {
        if (t.kind == Kind::Sequence && t.handle) t.handle.destroy();
        if (t.ownerLine) t.ownerLine->Release();
    }
}

uint32_t Scheduler::Allocate() {
    if (!free_.empty()) {
        const uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    tasks_.emplace_back();
    return static_cast<uint32_t>(tasks_.size() - 1);
}

void Scheduler::Push(uint32_t slot) { queue_.push_back({slot, tasks_[slot].generation}); }

void Scheduler::Finish(uint32_t slot) {
    Task& t = tasks_[slot];
    if (t.kind == Kind::Sequence) {
        if (t.handle) t.handle.destroy();
        if (t.owner) {
            auto& list = t.owner->sequenceSlots_;
            const auto it = std::find(list.begin(), list.end(), slot);
            if (it != list.end()) {
                *it = list.back();
                list.pop_back();
            }
        }
    }
    if (t.ownerLine) t.ownerLine->Release();
    // Wraps from 0xFFFFFFFF to 1, so a task never has generation 0.
    const uint32_t nextGeneration = t.generation + 1 == 0 ? 1 : t.generation + 1;
    t = Task{};
    t.generation = nextGeneration;
    free_.push_back(slot);
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    const uint32_t slot = Allocate();
    Task& t = tasks_[slot];
    t.kind = Kind::Sequence;
    t.handle = sequence.Release();
    t.owner = &owner;
    t.handle.promise().scheduler = this;
    t.handle.promise().slot = slot;
    // Room for a handful at once, so a component's sequences do not grow its list one by one.
    if (owner.sequenceSlots_.capacity() == 0) owner.sequenceSlots_.reserve(8);
    owner.sequenceSlots_.push_back(slot);
    // Taken before the first step runs: a sequence that ends in that step frees its slot, and the
    // returned handle is then already stale.
    const SequenceHandle handle{slot, t.generation};
    Resume(slot);
    return handle;
}

void Scheduler::Resume(uint32_t slot) {
    tasks_[slot].running = true;
    const Sequence::Handle h = tasks_[slot].handle;
    h.resume();
    // The task vector may have grown while the sequence ran.
    Task& t = tasks_[slot];
    t.running = false;
    // A sequence stopped during its step may have queued a wait already; finishing the slot makes
    // that item stale.
    if (h.done() || t.stopRequested) Finish(slot);
}

void Scheduler::Stop(SequenceHandle handle) {
    if (handle.slot >= tasks_.size()) return;
    Task& t = tasks_[handle.slot];
    if (t.kind != Kind::Sequence || t.generation != handle.generation) return;
    if (t.running)
        t.stopRequested = true;  // a sequence stopping itself ends when it next waits
    else
        Finish(handle.slot);
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
    if (handle.slot >= tasks_.size()) return false;
    const Task& t = tasks_[handle.slot];
    return t.kind == Kind::Sequence && t.generation == handle.generation && !t.stopRequested;
}

void Scheduler::StopAllOf(Component& owner) {
    // Finish edits the owner's list; walk a shrinking list from its end.
    auto& list = owner.sequenceSlots_;
    size_t i = list.size();
    while (i > 0) {
        --i;
        // Finishing a sequence destroys its frame, and destructors there may remove further
        // entries, so the index is checked against the current size.
        if (i >= list.size()) continue;
        const uint32_t slot = list[i];
        Task& t = tasks_[slot];
        if (t.running) {
            t.stopRequested = true;
        } else {
            Finish(slot);
        }
    }
}

void Scheduler::Invoke(Component& owner, const MessageTable::Entry* entry, float delay, float repeatRate) {
    if (!entry) return;
    const uint32_t slot = Allocate();
    Task& t = tasks_[slot];
    t.kind = Kind::Call;
    t.ownerLine = owner.lifeline();
    t.ownerLine->Acquire();
    t.entry = entry;
    t.repeatRate = repeatRate;
    t.wakeTime = now_ + std::max(0.0f, delay);
    // The current frame is enough here: a call without delay can run in this frame's Run if that
    // is still to come.
    t.wakeFrame = frame_;
    Push(slot);
}

void Scheduler::CancelInvoke(const Component& owner, const MessageTable::Entry* entry) {
    for (uint32_t slot = 0; slot < tasks_.size(); ++slot) {
        const Task& t = tasks_[slot];
        // The kind is tested first because only calls hold a lifeline; in other slots ownerLine is
        // null.
        if (t.kind == Kind::Call && t.ownerLine->target == &owner && (!entry || t.entry == entry)) Finish(slot);
    }
}

bool Scheduler::IsInvoking(const Component& owner, const MessageTable::Entry* entry) const {
    for (const Task& t : tasks_)
        if (t.kind == Kind::Call && t.ownerLine->target == &owner && (!entry || t.entry == entry)) return true;
    return false;
}

void Scheduler::WaitNextFrame(uint32_t slot) {
    Task& t = tasks_[slot];
    t.wakeFrame = frame_ + 1;
    t.wakeTime = 0.0;
    Push(slot);
}

void Scheduler::WaitFor(uint32_t slot, float seconds) {
    Task& t = tasks_[slot];
    // Even a wait of 0 seconds lasts until the next frame. A wait of 0.5 begun at time 2.0 in
    // frame 10 ends from frame 11 on, once the clock reaches 2.5.
    t.wakeFrame = frame_ + 1;
    t.wakeTime = now_ + static_cast<double>(seconds);
    Push(slot);
}

void Scheduler::Run() {
    // Items scheduled while this pass runs wait for a later frame, behind the ones still waiting.
    running_.swap(queue_);
    queue_.clear();
    keep_.clear();
    for (size_t i = 0; i < running_.size(); ++i) {
        const Item item = running_[i];
        Task& t = tasks_[item.slot];
        if (t.kind == Kind::Free || t.generation != item.generation) continue;
        if (!Due(t)) {
            keep_.push_back(item);
            continue;
        }
        if (t.kind == Kind::Sequence) {
            Resume(item.slot);
            continue;
        }
        // A delayed call: it runs while its object is inactive, and dies with its component.
        Object* target = t.ownerLine->target;
        if (!target) {
            Finish(item.slot);
            continue;
        }
        // Copied out because the slot is requeued or freed before the call, which lets the called
        // method cancel its own repeat or Invoke again.
        const MessageTable::Entry* entry = t.entry;
        const float repeat = t.repeatRate;
        if (repeat > 0.0f) {
            // Counts from the due time, not from now, so lateness does not add up: a call due at
            // 1.0 with rate 0.5 that runs at 1.02 is next due at 1.5.
            t.wakeTime += repeat;
            t.wakeFrame = frame_ + 1;
            Push(item.slot);
        } else {
            Finish(item.slot);
        }
        entry->call(*static_cast<Component*>(target), MessageArg::None());
    }
    running_.clear();
    // Items still waiting go ahead of those queued during this pass, which keeps the order in
    // which the waits were scheduled.
    keep_.insert(keep_.end(), queue_.begin(), queue_.end());
    queue_.swap(keep_);
    keep_.clear();
}

}  // namespace platform
