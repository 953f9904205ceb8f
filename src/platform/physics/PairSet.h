#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A set of pairs of 32-bit serials, each with a 64-bit value; open addressing over storage that
// is kept between uses, so clearing and refilling it with as many pairs as before touches no heap.
// Clearing costs nothing per slot: a slot holds a pair only if it was filled since the last Reset.
class PairSet {
public:
    // Empties the set and makes room for `count` pairs.
    void Reset(size_t count);
    // Adds the pair with its value; false (and the value left as it was) when it was in already.
    bool Insert(uint32_t a, uint32_t b, uint64_t value = 0);
    bool Contains(uint32_t a, uint32_t b) const { return Find(a, b) != nullptr; }
    // The pair's value, or null when the pair is not in.
    const uint64_t* Find(uint32_t a, uint32_t b) const;
    size_t size() const { return size_; }

private:
    struct Slot {
        uint64_t key;
        uint64_t value;
        uint32_t round;  // the Reset it was filled after
    };
    bool Filled(const Slot& s) const { return s.round == round_; }
    static uint64_t Key(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }
    size_t Home(uint64_t key) const;

    static constexpr uint64_t kEmpty = 0;  // the pair (0, 0) is kept aside
    std::vector<Slot> slots_;
    uint32_t round_ = 1;
    size_t size_ = 0;
    bool hasZero_ = false;
    uint64_t zeroValue_ = 0;
};

}  // namespace platform
