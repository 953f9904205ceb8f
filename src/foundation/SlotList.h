#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace MyPooler {

// A list in insertion order whose entries are removed in constant time by the slot they were
// given when added. Slots are stable for the entry's life; freed ones are reused. Storage is
// reserved ahead, so adding within the reserve and removing never touch the heap.
//
// Reading by position (`list[i]`) walks from the head: it is for tests and tools; code on the
// frame path keeps the slot or iterates.
template <class T>
class SlotList {
public:
    using Slot = int32_t;
    static constexpr Slot kNone = -1;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const SlotList* list, Slot at) : list_(list), at_(at) {}
        reference operator*() const { return list_->nodes_[static_cast<size_t>(at_)].value; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            at_ = list_->nodes_[static_cast<size_t>(at_)].next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& o) const { return at_ == o.at_; }
        Slot slot() const { return at_; }

    private:
        const SlotList* list_ = nullptr;
        Slot at_ = kNone;
    };

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return nodes_.capacity(); }
    void reserve(size_t n) { nodes_.reserve(n); }

    // Adds at the tail; the slot names the entry until it is erased.
    Slot push_back(T value) {
        Slot at = free_;
        if (at != kNone) {
            free_ = nodes_[static_cast<size_t>(at)].next;
            nodes_[static_cast<size_t>(at)].value = std::move(value);
        } else {
            at = static_cast<Slot>(nodes_.size());
            nodes_.push_back(Node{std::move(value), kNone, kNone, false});
        }
        Node& node = nodes_[static_cast<size_t>(at)];
        node.used = true;
        node.prev = tail_;
        node.next = kNone;
        if (tail_ != kNone) nodes_[static_cast<size_t>(tail_)].next = at;
        else head_ = at;
        tail_ = at;
        ++size_;
        return at;
    }

    // Removes the entry in that slot; a slot not in use is ignored.
    void erase(Slot at) {
        if (!holds(at)) return;
        Node& node = nodes_[static_cast<size_t>(at)];
        if (node.prev != kNone) nodes_[static_cast<size_t>(node.prev)].next = node.next;
        else head_ = node.next;
        if (node.next != kNone) nodes_[static_cast<size_t>(node.next)].prev = node.prev;
        else tail_ = node.prev;
        node.value = T{};  // let go of what the entry held
        node.used = false;
        node.prev = kNone;
        node.next = free_;
        free_ = at;
        --size_;
    }

    void clear() {
        nodes_.clear();
        head_ = tail_ = free_ = kNone;
        size_ = 0;
    }

    bool holds(Slot at) const {
        return at >= 0 && static_cast<size_t>(at) < nodes_.size() && nodes_[static_cast<size_t>(at)].used;
    }
    const T& at(Slot slot) const { return nodes_[static_cast<size_t>(slot)].value; }

    // The entry at position i from the head; i must be below size().
    const T& operator[](size_t i) const {
        Slot at = head_;
        while (i-- > 0) at = nodes_[static_cast<size_t>(at)].next;
        return nodes_[static_cast<size_t>(at)].value;
    }

    const_iterator begin() const { return {this, head_}; }
    const_iterator end() const { return {this, kNone}; }
    // The slot of the entry before `at` (kNone at the head), for walks from the tail.
    Slot tail() const { return tail_; }
    Slot previous(Slot at) const { return nodes_[static_cast<size_t>(at)].prev; }

private:
    struct Node {
        T value;
        Slot prev;
        Slot next;
        bool used;
    };

    std::vector<Node> nodes_;
    Slot head_ = kNone;
    Slot tail_ = kNone;
    Slot free_ = kNone;
    size_t size_ = 0;
};

}  // namespace MyPooler
