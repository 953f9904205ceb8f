#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace MyPooler {

// The idle clones of one pool, first in first out. A ring over storage reserved when the pool
// is built, so taking from the head and adding at the tail never touch the heap; it grows
// (doubling) only when more clones are queued than it has room for.
class CloneQueue {
public:
    void Reserve(size_t capacity);
    void Enqueue(platform::GameObject* object);
    // The longest-idle clone, or null when the queue is empty. A clone destroyed while queued
    // comes out as null too, so callers loop until they get one or the queue is empty.
    platform::GameObject* Dequeue();

    size_t Count() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return slots_.size(); }
    // The clone at position i from the head (0 is next out), or null.
    platform::GameObject* At(size_t i) const;

private:
    void Relayout(size_t capacity);

    std::vector<platform::Ref<platform::GameObject>> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace MyPooler
