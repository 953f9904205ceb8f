#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace MyPooler {

class IPooledObject;

// The idle clones of one pool, first in first out. A ring over storage reserved when the pool
// is built, so taking from the head and adding at the tail never touch the heap; it grows
// (doubling) only when more clones are queued than it has room for.
//
// Each clone may carry the pooled behaviour it was last known to have, so that a hand-out need
// not search the clone's components again (that search is most of a hand-out's cost).
class CloneQueue {
public:
    struct Entry {
        platform::Ref<platform::GameObject> object;
        platform::Ref<platform::Component> owner;  // the pooled behaviour's component, or null
        IPooledObject* pooled = nullptr;           // the same object as owner; valid while owner is
    };

    void Reserve(size_t capacity);
    void Enqueue(platform::GameObject* object, platform::Component* owner = nullptr, IPooledObject* pooled = nullptr);
    // Takes the longest-idle entry; false when the queue is empty. A clone destroyed while
    // queued comes out with a null object, so callers loop until they get one or run dry.
    bool Dequeue(Entry& out);

    size_t Count() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return slots_.size(); }
    // The clone at position i from the head (0 is next out), or null.
    platform::GameObject* At(size_t i) const;

private:
    void Relayout(size_t capacity);

    std::vector<Entry> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace MyPooler
