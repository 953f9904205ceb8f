/*
 * Keeps queued clones in a ring: head_ and count_ mark the slots in use, and positions wrap modulo
 * the storage size.
 */
#include "foundation/CloneQueue.h"

#include <utility>

namespace MyPooler {

void CloneQueue::Reserve(size_t capacity) {
    if (capacity > slots_.size()) Relayout(capacity);
}

void CloneQueue::Relayout(size_t capacity) {
    std::vector<Entry> grown(capacity);
    // Unwraps the ring so the head lands at 0: with 4 full slots and head_ 3, slots 3, 0, 1, 2
    // become 0, 1, 2, 3.
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(grown);
    head_ = 0;
}

void CloneQueue::Enqueue(platform::GameObject* object, platform::Component* owner, IPooledObject* pooled) {
    if (count_ == slots_.size()) Relayout(slots_.empty() ? 4 : slots_.size() * 2);
    Entry& slot = slots_[(head_ + count_) % slots_.size()];
    slot.object = object;
    slot.owner = owner;
    // Without an owner to show whether it is still alive, the raw pointer is not kept.
    slot.pooled = owner ? pooled : nullptr;
    ++count_;
}

bool CloneQueue::Dequeue(Entry& out) {
    if (count_ == 0) return false;
    out = std::move(slots_[head_]);
    slots_[head_] = Entry{};
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return true;
}

platform::GameObject* CloneQueue::At(size_t i) const {
    if (i >= count_) return nullptr;
    return slots_[(head_ + i) % slots_.size()].object.get();
}

}  // namespace MyPooler
