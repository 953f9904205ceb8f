#include "platform/physics/PairSet.h"

#include <algorithm>

namespace platform {

void PairSet::Reset(size_t count) {
    size_t capacity = std::max<size_t>(slots_.size(), 64);
    while (capacity < count * 2) capacity *= 2;  // at most half full
    if (capacity != slots_.size()) slots_.assign(capacity, kEmpty);
    else std::fill(slots_.begin(), slots_.end(), kEmpty);
    size_ = 0;
    hasZero_ = false;
}

size_t PairSet::Home(uint64_t key) const {
    // Fibonacci hashing spreads neighbouring serials over the table.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
}

bool PairSet::Insert(uint32_t a, uint32_t b) {
    if (Key(a, b) == kEmpty) {
        if (hasZero_) return false;
        hasZero_ = true;
        ++size_;
        return true;
    }
    if ((size_ + 1) * 2 > slots_.size()) {
        // Only when more pairs come than Reset was told of: grow and put the old ones back.
        std::vector<uint64_t> old;
        old.swap(slots_);
        slots_.assign(std::max<size_t>(old.size() * 2, 64), kEmpty);
        size_ = hasZero_ ? 1 : 0;
        for (const uint64_t key : old)
            if (key != kEmpty) Insert(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key));
    }
    const uint64_t key = Key(a, b);
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == key) return false;
        if (slots_[i] == kEmpty) {
            slots_[i] = key;
            ++size_;
            return true;
        }
    }
}

bool PairSet::Contains(uint32_t a, uint32_t b) const {
    const uint64_t key = Key(a, b);
    if (key == kEmpty) return hasZero_;
    if (slots_.empty()) return false;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i] == key) return true;
        if (slots_[i] == kEmpty) return false;
    }
}

}  // namespace platform
