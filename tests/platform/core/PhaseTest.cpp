// A timed phase stepped the way sequences step it: pose at its progress, add the frame's
// time, wait a frame; it ends at the first step whose timer is past the duration.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Phase.h"

using namespace platform;

namespace {

struct Stepped {
    std::vector<float> progress;  // what each step saw
    float endTimer = 0.0f;
};

// Runs a phase to its end (or to maxSteps) at the engine's current frame time.
Stepped RunPhase(float duration, int maxSteps = 100) {
    Stepped out;
    Phase phase{duration};
    while (phase.Running() && static_cast<int>(out.progress.size()) < maxSteps) {
        out.progress.push_back(phase.Progress());
        phase.Advance();
    }
    out.endTimer = phase.timer;
    return out;
}

class PhaseAtSixtyFrames : public ::testing::Test {
protected:
    void SetUp() override { engine.Step(1.0f / 60.0f); }
    Engine engine;
};

}  // namespace

TEST_F(PhaseAtSixtyFrames, StepsThroughTheFloatSumOfTheFrames) {
    // Six frames of 1/60 s add up to exactly 0.1f, so a 0.1 s phase runs a seventh step at
    // progress 1. The float sum shows halfway: 3/60 s is a little over 0.05, not 0.5 exactly.
    const Stepped tenth = RunPhase(0.1f);
    const std::vector<float> expected{0.0f,        0.166666672f, 0.333333343f, 0.50000006f,
                                      0.666666687f, 0.833333373f, 1.0f};
    EXPECT_EQ(tenth.progress, expected);
    EXPECT_EQ(tenth.endTimer, 0.116666667f);

    // Three frames overshoot 0.05 s: the phase ends without a step at progress 1, which is why
    // the sequences set their end pose after the loop.
    const Stepped twentieth = RunPhase(0.05f);
    EXPECT_EQ(twentieth.progress, (std::vector<float>{0.0f, 0.333333343f, 0.666666687f}));
    EXPECT_EQ(twentieth.endTimer, 0.0500000045f);
}

TEST_F(PhaseAtSixtyFrames, ZeroAndNegativeDurations) {
    EXPECT_EQ(RunPhase(0.0f).progress, std::vector<float>{1.0f});
    EXPECT_TRUE(RunPhase(-0.5f).progress.empty());
    EXPECT_FALSE(Phase{-0.5f}.Running());
}

TEST_F(PhaseAtSixtyFrames, ProgressOutsideTheRunningSteps) {
    // Set by hand past either end: Progress clamps, UnclampedProgress does not.
    Phase phase{0.2f};
    phase.timer = 0.3f;
    EXPECT_FALSE(phase.Running());
    EXPECT_EQ(phase.Progress(), 1.0f);
    EXPECT_FLOAT_EQ(phase.UnclampedProgress(), 1.5f);
    phase.timer = -0.1f;
    EXPECT_EQ(phase.Progress(), 0.0f);
    EXPECT_FLOAT_EQ(phase.UnclampedProgress(), -0.5f);
    EXPECT_EQ(Phase{0.0f}.UnclampedProgress(), 1.0f);
}

TEST(Phase, StandsStillAtTimeScaleZero) {
    Engine engine;
    Time::SetTimeScale(0.0f);
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(Time::deltaTime(), 0.0f);
    // The timer never moves, so a phase (even one of zero length) never ends on its own.
    const Stepped stopped = RunPhase(0.1f, 5);
    EXPECT_EQ(stopped.progress, std::vector<float>(5, 0.0f));
    EXPECT_EQ(stopped.endTimer, 0.0f);
    EXPECT_EQ(RunPhase(0.0f, 3).progress, std::vector<float>(3, 1.0f));
}
