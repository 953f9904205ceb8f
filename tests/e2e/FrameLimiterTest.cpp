// Frame pacing and the --bench-frames figures, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <vector>

#include "app/WindowedRun.h"
#include "platform/window/FrameLimiter.h"

namespace {

using platform::FrameLimiter;

// Runs frames of `work` seconds each, sleeping what the limiter says plus `oversleep`; returns
// the time the frames took.
double Pace(FrameLimiter& limiter, int frames, int rate, double work, double oversleep) {
    double now = 100.0;
    const double start = now;
    for (int i = 0; i < frames; ++i) {
        now += work;
        const double wait = limiter.WaitTime(now, rate);
        EXPECT_GE(wait, 0.0);
        if (wait > 0.0) now += wait + oversleep;
    }
    return now - start;
}

TEST(FrameLimiter, HoldsTheTargetRateOnAverageEvenWhenSleepsOvershoot) {
    struct Case {
        int rate;
        double work, oversleep;
    };
    for (const Case c : {Case{60, 0.005, 0.0}, Case{60, 0.005, 0.002}, Case{30, 0.001, 0.004}, Case{144, 0.002, 0.0005}}) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps, work " << c.work << ", oversleep " << c.oversleep);
        FrameLimiter limiter;
        const int frames = c.rate * 2;
        // Two seconds of frames take two seconds, give or take one frame.
        EXPECT_NEAR(Pace(limiter, frames, c.rate, c.work, c.oversleep), 2.0, 1.0 / c.rate);
    }
}

TEST(FrameLimiter, NoTargetMeansNoWaitAndAStallStartsTheScheduleAgain) {
    FrameLimiter limiter;
    EXPECT_EQ(limiter.WaitTime(1.0, 0), 0.0);
    EXPECT_EQ(limiter.WaitTime(1.0, -1), 0.0);

    const double period = 1.0 / 60.0;
    double now = 10.0;
    for (int i = 0; i < 10; ++i) now += limiter.WaitTime(now, 60) + 0.001;
    // A one-second stall (loading): the next frames are paced again, not rushed to catch up.
    now += 1.0;
    EXPECT_EQ(limiter.WaitTime(now, 60), 0.0);
    now += 0.002;
    EXPECT_NEAR(limiter.WaitTime(now, 60), period - 0.002, 1e-9);

    // Frames slower than the period wait for nothing.
    FrameLimiter slow;
    double t = 0.0;
    slow.WaitTime(t, 60);
    t += period;
    for (int i = 0; i < 5; ++i) {
        t += 0.05;
        EXPECT_EQ(slow.WaitTime(t, 60), 0.0);
    }
}

TEST(BenchFigures, MedianAndNearestRankPercentiles) {
    std::vector<double> ms;
    for (int i = 1; i <= 100; ++i) ms.push_back(static_cast<double>(101 - i));   // 100 .. 1, unsorted
    const app::WindowedRun::Percentiles p = app::WindowedRun::Summarize(ms);
    EXPECT_DOUBLE_EQ(p.median, 50.5);
    EXPECT_DOUBLE_EQ(p.p95, 95.0);
    EXPECT_DOUBLE_EQ(p.p99, 99.0);

    const app::WindowedRun::Percentiles one = app::WindowedRun::Summarize({7.0});
    EXPECT_DOUBLE_EQ(one.median, 7.0);
    EXPECT_DOUBLE_EQ(one.p99, 7.0);
    const app::WindowedRun::Percentiles none = app::WindowedRun::Summarize({});
    EXPECT_DOUBLE_EQ(none.median, 0.0);
}

}  // namespace
