#include "platform/physics/PairSet.h"

#include <algorithm>

namespace platform {

void PairSet::Reset(size_t count) {
    size_t capacity = std::max<size_t>(slots_.size(), 64);
    while (capacity < count * 2) capacity *= 2;  // at most half full
    if (++round_ == 0 || capacity != slots_.size()) {
        // A new table, or the round count wrapped: no slot may look filled.
        slots_.assign(capacity, Slot{kEmpty, 0, 0});
        round_ = 1;
    }
    size_ = 0;
    hasZero_ = false;
}

size_t PairSet::Home(uint64_t key) const {
    // Fibonacci hashing spreads neighbouring serials over the table.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
}

bool PairSet::Insert(uint32_t a, uint32_t b, uint64_t value) {
    const uint64_t key = Key(a, b);
    if (key == kEmpty) {
        if (hasZero_) return false;
        hasZero_ = true;
        zeroValue_ = value;
        ++size_;
        return true;
    }
    if ((size_ + 1) * 2 > slots_.size()) {
        // Only when more pairs come than Reset was told of: grow and put the old ones back.
        std::vector<Slot> old;
        old.swap(slots_);
        const uint32_t oldRound = round_;
        slots_.assign(std::max<size_t>(old.size() * 2, 64), Slot{kEmpty, 0, 0});
        round_ = 1;
        size_ = hasZero_ ? 1 : 0;
        for (const Slot& s : old)
            if (s.round == oldRound) Insert(static_cast<uint32_t>(s.key >> 32), static_cast<uint32_t>(s.key), s.value);
    }
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& slot = slots_[i];
        if (!Filled(slot)) {
            slot = {key, value, round_};
            ++size_;
            return true;
        }
        if (slot.key == key) return false;
    }
}

const uint64_t* PairSet::Find(uint32_t a, uint32_t b) const {
    const uint64_t key = Key(a, b);
    if (key == kEmpty) return hasZero_ ? &zeroValue_ : nullptr;
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& slot = slots_[i];
        if (!Filled(slot)) return nullptr;
        if (slot.key == key) return &slot.value;
    }
}

}  // namespace platform
