// The run loop on a clock the test moves by hand: the clock choice, where a run stops, and the
// pacing of windowed runs against displays that keep or ignore vsync.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/RunLoop.h"
#include "platform/core/Engine.h"

namespace {

using app::RunLoop;

class ScriptedClock final : public RunLoop::Clock {
public:
    double Now() override { return now; }
    void Sleep(double seconds) override {
        ++sleeps;
        now += seconds + oversleep;
    }
    double now = 1000.0;
    double oversleep = 0.0;
    int sleeps = 0;
};

// A window on a display: each frame costs `work` seconds; a swap that keeps vsync returns at
// the display's next refresh, one that ignores it returns at once.
class ScriptedDisplay final : public RunLoop::Presenter {
public:
    explicit ScriptedDisplay(ScriptedClock& clock) : clock_(clock) {}
    bool BeginFrame() override { return quitAtFrame < 0 || begun++ < quitAtFrame; }
    void Present(bool lastFrame) override {
        clock_.now += static_cast<int>(lastFrames.size()) < slowFrames ? slowWork : work;
        if (keepsVsync) clock_.now = std::ceil(clock_.now * refreshRate - 1e-9) / refreshRate;
        lastFrames.push_back(lastFrame);
    }
    double work = 0.004;
    int slowFrames = 0;  // the first frames take slowWork instead
    double slowWork = 0.0;
    bool keepsVsync = false;
    double refreshRate = 60.0;
    int quitAtFrame = -1;  // the window closes before this frame; -1: never
    std::vector<bool> lastFrames;

private:
    ScriptedClock& clock_;
    int begun = 0;
};

TEST(RunLoop, PacesToTheDisplayOrTheLimiterAndTrustsVsyncOnlyWhenItHolds) {
    struct Case {
        const char* what;
        bool paced, vsyncTaken, keepsVsync;
        double actualRefresh;
        int reportedRefresh, targetFrameRate;
        double work, oversleep;
        int slowFrames;
        double meanMs;  // the mean frame interval once the pacing is settled
        RunLoop::Pacing pacing;
        bool sleeps;
    };
    using P = RunLoop::Pacing;
    const Case cases[] = {
        {"vsync kept at 60 Hz", true, true, true, 60, 60, -1, 0.004, 0, 0, 16.67, P::Vsync, false},
        {"vsync kept at 144 Hz", true, true, true, 144, 144, -1, 0.002, 0, 0, 6.94, P::Vsync, false},
        // The driver takes vsync and swaps at once (offscreen, a virtual X server): the limiter
        // holds 60 though the first frames ran fast and every sleep overshoots.
        {"vsync ignored, no refresh rate", true, true, false, 60, 0, -1, 0.004, 0.001, 0, 16.67, P::Limiter, true},
        {"vsync ignored on a 60 Hz display", true, true, false, 60, 60, -1, 0.004, 0, 0, 16.67, P::Limiter, true},
        // Slow first frames pass for vsync until a later batch shows the truth.
        {"vsync ignored, slow first frames", true, true, false, 60, 0, -1, 0.004, 0, 25, 16.67, P::Limiter, true},
        // Unpaced frames that cost most of a period are not taken for vsync either.
        {"vsync ignored, frames of 14 ms", true, true, false, 60, 60, -1, 0.014, 0, 0, 16.67, P::Limiter, true},
        {"no vsync to be had", true, false, false, 60, 60, -1, 0.004, 0, 0, 16.67, P::Limiter, true},
        // Frames slower than the display need no limiter, whichever the driver does.
        {"vsync ignored, slow frames", true, true, false, 60, 60, -1, 0.020, 0, 0, 20.0, P::Vsync, false},
        {"the game asks for 30 fps", true, true, true, 60, 60, 30, 0.004, 0, 0, 33.33, P::Limiter, true},
        {"unpaced (bench, fixed dt)", false, false, false, 60, 60, -1, 0.004, 0, 0, 4.0, P::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine engine;
        engine.time().targetFrameRate = c.targetFrameRate;
        ScriptedClock clock;
        clock.oversleep = c.oversleep;
        ScriptedDisplay display(clock);
        display.work = c.work;
        display.slowFrames = c.slowFrames;
        display.slowWork = 0.020;
        display.keepsVsync = c.keepsVsync;
        display.refreshRate = c.actualRefresh;
        RunLoop::Settings settings;
        settings.frames = 600;
        settings.fixedStep = false;
        settings.paced = c.paced;
        settings.vsync = c.vsyncTaken;
        settings.refreshRate = c.reportedRefresh;

        RunLoop loop(clock);
        const double started = clock.now;
        loop.Run(engine, settings, &display);
        EXPECT_EQ(loop.framesRun(), 600);
        EXPECT_NEAR(loop.meanFrameInterval() * 1000.0, c.meanMs, 0.05);
        EXPECT_EQ(loop.pacing(), c.pacing);
        EXPECT_EQ(clock.sleeps > 0, c.sleeps) << clock.sleeps << " sleeps";
        // Real time drives the game: what passed on the clock passed in the game (within a frame).
        EXPECT_NEAR(engine.time().time, clock.now - started, 0.034);
    }
}

TEST(RunLoop, StepsTheFixedOrTheRealTimeAndStopsAtTheLimitOrAQuit) {
    ScriptedClock clock;
    ScriptedDisplay display(clock);
    display.work = 0.010;
    RunLoop loop(clock);

    // A fixed step is stepped whatever the clock does, and only the last frame is marked last.
    {
        platform::Engine engine;
        RunLoop::Settings fixed;
        fixed.frames = 4;
        fixed.dt = 0.02f;
        loop.Run(engine, fixed, &display);
        EXPECT_EQ(engine.time().frameCount, 4u);
        EXPECT_EQ(engine.time().deltaTime, 0.02f);
        EXPECT_EQ(display.lastFrames, (std::vector<bool>{false, false, false, true}));
    }
    // Real time: the first frame counts as a 60th, each later one as the time since the last.
    {
        platform::Engine engine;
        RunLoop::Settings real;
        real.frames = 4;
        real.fixedStep = false;
        loop.Run(engine, real, &display);
        EXPECT_NEAR(engine.time().time, 1.0 / 60.0 + 3 * 0.010, 1e-6);
    }
    // No limit: the run ends when the window closes, or when the game quits (headless, no presenter).
    {
        platform::Engine engine;
        display.quitAtFrame = 7;
        display.lastFrames.clear();
        loop.Run(engine, RunLoop::Settings{}, &display);
        EXPECT_EQ(loop.framesRun(), 7);
        EXPECT_EQ(display.lastFrames, std::vector<bool>(7, false));
    }
    {
        platform::Engine engine;
        RunLoop::Settings headless;
        headless.frames = 10;
        loop.Run(engine, headless, nullptr);
        EXPECT_EQ(loop.framesRun(), 10);
        EXPECT_EQ(clock.sleeps, 0);
        engine.Quit();
        loop.Run(engine, headless, nullptr);
        EXPECT_EQ(loop.framesRun(), 0);
        EXPECT_EQ(loop.meanFrameInterval(), 0.0);
    }
}

}  // namespace
