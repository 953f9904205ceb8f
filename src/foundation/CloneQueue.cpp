#include "foundation/CloneQueue.h"

#include <utility>

namespace MyPooler {

void CloneQueue::Reserve(size_t capacity) {
    if (capacity > slots_.size()) Relayout(capacity);
}

void CloneQueue::Relayout(size_t capacity) {
    std::vector<platform::Ref<platform::GameObject>> grown(capacity);
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(grown);
    head_ = 0;
}

void CloneQueue::Enqueue(platform::GameObject* object) {
    if (count_ == slots_.size()) Relayout(slots_.empty() ? 4 : slots_.size() * 2);
    slots_[(head_ + count_) % slots_.size()] = object;
    ++count_;
}

platform::GameObject* CloneQueue::Dequeue() {
    if (count_ == 0) return nullptr;
    platform::Ref<platform::GameObject>& slot = slots_[head_];
    platform::GameObject* object = slot.get();
    slot = nullptr;
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return object;
}

platform::GameObject* CloneQueue::At(size_t i) const {
    if (i >= count_) return nullptr;
    return slots_[(head_ + i) % slots_.size()].get();
}

}  // namespace MyPooler
