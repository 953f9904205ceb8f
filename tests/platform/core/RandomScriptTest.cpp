/*
 * Checks that a live RandomScript supplies and records the results of the static Random calls.
 * Each test draws through Random as ordinary code would, then reads the draws back from the
 * script. Which script answers is shared state tied to scope, so the braces in these tests decide
 * who sees a draw.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/core/RandomScript.h"

using namespace platform;
using Kind = RandomScript::Kind;

TEST(RandomScript, QueuedResultsComeOutInOrderWithTheBoundsAsPassed) {
    RandomScript script{7, 0.5, 42, 0.25};
    EXPECT_EQ(Random::WholeNumber(2, 9), 7);
    EXPECT_FLOAT_EQ(Random::Range(-0.05f, -0.2f), 0.5f);  // reversed bounds are recorded as they came
    EXPECT_EQ(Random::Range(0, 3), 42);                    // a scripted result ignores the bounds
    EXPECT_FLOAT_EQ(Random::value(), 0.25f);
    EXPECT_EQ(script.pending(), 0u);

    ASSERT_EQ(script.draws().size(), 4u);
    // value() takes no bounds, so its record is expected to carry 0 and 1.
    const RandomScript::Draw expected[] = {
        {Kind::WholeNumber, 2, 9, 7}, {Kind::RangeFloat, -0.05f, -0.2f, 0.5}, {Kind::RangeInt, 0, 3, 42}, {Kind::Value, 0, 1, 0.25}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.draws()[i].kind, expected[i].kind);
        EXPECT_DOUBLE_EQ(script.draws()[i].a, expected[i].a);
        EXPECT_DOUBLE_EQ(script.draws()[i].b, expected[i].b);
        EXPECT_DOUBLE_EQ(script.draws()[i].result, expected[i].result);
    }
}

TEST(RandomScript, AnEmptyQueueFallsBackToTheSeededGeneratorAndStillRecords) {
    Random::InitState(99);
    const int plain = Random::WholeNumber(0, 99);
    // Seeding with 99 again rewinds the generator, so the unscripted draw below must repeat plain.
    Random::InitState(99);
    {
        RandomScript script;
        EXPECT_EQ(Random::WholeNumber(0, 99), plain);
        ASSERT_EQ(script.draws().size(), 1u);
        EXPECT_EQ(script.draws()[0].result, plain);
    }
    // With the script gone nothing is recorded or scripted: a later script starts clean.
    Random::WholeNumber(0, 99);
    RandomScript next{3};
    EXPECT_TRUE(next.draws().empty());
    EXPECT_EQ(Random::WholeNumber(0, 99), 3);
}

TEST(RandomScript, NestedScriptsRestoreTheOuterOne) {
    RandomScript outer{1};
    {
        RandomScript inner{2};
        EXPECT_EQ(Random::WholeNumber(0, 9), 2);
    }
    EXPECT_EQ(Random::WholeNumber(0, 9), 1);
    // The draw made while inner was alive went to inner alone, so outer neither recorded it nor
    // spent its queued 1.
    EXPECT_EQ(outer.draws().size(), 1u);
}
