#pragma once

#include <array>
#include <csignal>

#include "platform/window/FrameLimiter.h"

namespace platform {
class Engine;
}

namespace app {

// The one loop of every run, headless or windowed: it steps the engine frame after frame until
// the frame limit, the engine's quit (or a quit signal) or the window's, on a fixed step or on real time, and holds
// a windowed run to a frame rate. What a window adds (events, drawing, the swap, the screenshot)
// is the presenter's; a headless run has none.
//
// Pacing: a paced run trusts vsync only once it has seen it work. Some drivers take the request
// and then swap at once (SDL's offscreen driver, a virtual X server), so the loop watches the
// intervals of the first frames, and of each later batch while it trusts vsync; when they come
// well under the display's refresh period (60 Hz when the display does not say), or the window
// got no vsync at all, the frame limiter paces to Time::targetFrameRate() or 60 from then on. A
// target frame rate above 0 always goes through the limiter.
class RunLoop {
public:
    // Where the run's time comes from and how it waits: the steady clock and a real sleep in the
    // game, a clock moved by hand in the tests.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual double Now() = 0;  // seconds on a steady clock
        virtual void Sleep(double seconds) = 0;
    };
    static Clock& RealClock();

    // What a window adds around each step.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        // Before the step: the window's events. False when the window asks to quit.
        virtual bool BeginFrame() = 0;
        // After the step: the picture out; the screenshot, if one is asked for, of the last frame.
        virtual void Present(bool lastFrame) = 0;
        // Once the frame is out, with when it started and ended on the run's clock.
        virtual void FrameDone(long long /*frame*/, double /*start*/, double /*end*/) {}
    };

    struct Settings {
        long long frames = -1;     // -1: until the engine or the window quits
        bool fixedStep = true;     // step dt every frame; otherwise the real time since the last frame
        float dt = 1.0f / 60.0f;
        bool paced = false;        // hold a frame rate (real-time windowed play)
        bool vsync = false;        // the window took a swap interval that waits for the display
        int refreshRate = 0;       // the display's, in Hz; 0 when it does not say
        // Raised from a signal handler: the run quits at the end of the frame it is seen in.
        const volatile std::sig_atomic_t* quitSignal = nullptr;
    };

    enum class Pacing { None, Measuring, Vsync, Limiter };

    // The batch of frames whose intervals decide whether vsync holds.
    static constexpr int kVsyncProbeFrames = 10;
    // Vsync holds when the median interval reaches this share of the refresh period. Held
    // frames land on the period within a little jitter; a looser share would take unpaced frames
    // that happen to cost most of a period (a busy scene on the software rasteriser) for vsync.
    static constexpr double kVsyncShare = 0.9;
    // What the limiter holds when vsync fails and the game asks for no rate.
    static constexpr int kFallbackFrameRate = 60;

    explicit RunLoop(Clock& clock = RealClock()) : clock_(clock) {}

    // Runs the frames; the presenter may be null (a headless run).
    void Run(platform::Engine& engine, const Settings& settings, Presenter* presenter);

    long long framesRun() const { return framesRun_; }
    // The mean time from the end of one frame to the end of the next, in seconds, over the
    // frames since the pacing last settled (vsync judged, or the limiter taking over); 0 before
    // two such frames.
    double meanFrameInterval() const;
    long long measuredIntervals() const { return spanIntervals_; }
    // How the last frame was paced.
    Pacing pacing() const { return pacing_; }
    // The frame rate the limiter held last, 0 when it held none.
    int limiterRate() const { return limiterRate_; }

private:
    void Reset();
    // The rate the limiter holds this frame (0: none), given the game's Time::targetFrameRate().
    int LimiterTarget(const Settings& settings, int asked);
    void ObserveInterval(double seconds);
    void Pace(const Settings& settings, double end, int askedFrameRate);

    Clock& clock_;
    platform::FrameLimiter limiter_;
    long long framesRun_ = 0;
    double loopStart_ = 0.0;
    double lastEnd_ = 0.0;
    bool spanOpen_ = false;
    double spanStart_ = 0.0;
    long long spanIntervals_ = 0;
    Pacing spanPacing_ = Pacing::None;
    int spanRate_ = 0;
    bool sleptSinceLastEnd_ = false;
    std::array<double, kVsyncProbeFrames> probe_{};
    int probed_ = 0;
    bool vsyncJudged_ = false;
    bool vsyncHolds_ = false;
    int refreshRate_ = 0;
    Pacing pacing_ = Pacing::None;
    int limiterRate_ = 0;
};

}  // namespace app
