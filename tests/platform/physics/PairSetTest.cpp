#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "platform/physics/PairSet.h"

using platform::PairSet;

namespace {

// Against std::map over rounds of refilling, with more pairs than the set was told of (it must
// grow and keep what it had, values too), neighbouring serials and pairs that differ only in order.
TEST(PairSet, AnswersAsAnOrderedSetAcrossRefillsAndGrowth) {
    PairSet set;
    uint32_t seed = 7u;
    for (const size_t told : {size_t{0}, size_t{10}, size_t{300}, size_t{5}}) {
        set.Reset(told);
        std::map<std::pair<uint32_t, uint32_t>, uint64_t> expected;
        for (int i = 0; i < 700; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t a = 1 + (seed >> 8) % 40;
            const uint32_t b = 1 + (seed >> 20) % 40;
            const uint64_t value = (uint64_t{seed} << 20) | static_cast<uint64_t>(i);
            EXPECT_EQ(set.Insert(a, b, value), expected.insert({{a, b}, value}).second);
        }
        EXPECT_EQ(set.size(), expected.size());
        for (uint32_t a = 0; a <= 41; ++a)
            for (uint32_t b = 0; b <= 41; ++b) {
                ASSERT_EQ(set.Contains(a, b), expected.count({a, b}) == 1) << a << "," << b;
                if (const uint64_t* v = set.Find(a, b)) {
                    EXPECT_EQ(*v, expected.at({a, b}));
                }
            }
    }
    EXPECT_TRUE(set.Insert(0, 0, 5));  // a key that reads like an empty slot
    EXPECT_FALSE(set.Insert(0, 0, 6));
    ASSERT_NE(set.Find(0, 0), nullptr);
    EXPECT_EQ(*set.Find(0, 0), 5u);
    set.Reset(0);
    EXPECT_FALSE(set.Contains(1, 2));
    EXPECT_FALSE(set.Contains(0, 0));
    EXPECT_EQ(set.size(), 0u);
}

}  // namespace
