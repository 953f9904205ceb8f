#include "app/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/core/Engine.h"

namespace app {

namespace {

class SteadyClock final : public RunLoop::Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(double seconds) override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

}  // namespace

RunLoop::Clock& RunLoop::RealClock() {
    static SteadyClock clock;
    return clock;
}

void RunLoop::Reset() {
    limiter_.Reset();
    framesRun_ = 0;
    lastEnd_ = spanStart_ = 0.0;
    spanOpen_ = false;
    spanIntervals_ = 0;
    spanPacing_ = Pacing::None;
    spanRate_ = 0;
    sleptSinceLastEnd_ = false;
    probed_ = 0;
    vsyncJudged_ = vsyncHolds_ = false;
    pacing_ = Pacing::None;
    limiterRate_ = 0;
}

void RunLoop::Run(platform::Engine& engine, const Settings& settings, Presenter* presenter) {
    Reset();
    refreshRate_ = settings.refreshRate;
    loopStart_ = clock_.Now();
    double last = loopStart_;
    for (long long frame = 0; settings.frames < 0 || frame < settings.frames; ++frame) {
        // A signal that came during the last frame, its pacing, or the start-up, is a quit.
        if (settings.quitSignal && *settings.quitSignal) engine.Quit();
        const double start = clock_.Now();
        if (presenter && !presenter->BeginFrame()) break;
        if (engine.quitRequested()) break;

        // The first real-time frame has no previous one to measure from: it counts as a 60th.
        float dt = settings.dt;
        if (!settings.fixedStep) dt = frame == 0 ? 1.0f / 60.0f : static_cast<float>(start - last);
        last = start;
        engine.Step(dt);

        if (presenter) presenter->Present(settings.frames >= 0 && frame + 1 == settings.frames);
        const double end = clock_.Now();
        if (framesRun_ > 0 && !sleptSinceLastEnd_) ObserveInterval(end - lastEnd_);
        if (spanOpen_) ++spanIntervals_;
        lastEnd_ = end;
        ++framesRun_;
        if (presenter) presenter->FrameDone(frame, start, end);
        Pace(settings, end, engine.time().targetFrameRate);
        // The interval is measured from the frame the pacing last settled on, so the quick
        // frames that judge vsync do not pull it down.
        if (pacing_ != Pacing::Measuring && (!spanOpen_ || pacing_ != spanPacing_ || limiterRate_ != spanRate_)) {
            spanOpen_ = true;
            spanStart_ = end;
            spanIntervals_ = 0;
            spanPacing_ = pacing_;
            spanRate_ = limiterRate_;
        }
    }
}

double RunLoop::meanFrameInterval() const {
    return spanIntervals_ == 0 ? 0.0 : (lastEnd_ - spanStart_) / static_cast<double>(spanIntervals_);
}

void RunLoop::ObserveInterval(double seconds) {
    // Once the limiter took over there is nothing left to watch.
    if (vsyncJudged_ && !vsyncHolds_) return;
    probe_[static_cast<size_t>(probed_++)] = seconds;
    if (probed_ < kVsyncProbeFrames) return;
    probed_ = 0;
    // The median, so one slow frame (a first upload) or a quick one (a free back buffer) does
    // not decide it.
    std::array<double, kVsyncProbeFrames> sorted = probe_;
    std::sort(sorted.begin(), sorted.end());
    const double median = 0.5 * (sorted[kVsyncProbeFrames / 2 - 1] + sorted[kVsyncProbeFrames / 2]);
    const double period = 1.0 / static_cast<double>(refreshRate_ > 0 ? refreshRate_ : kFallbackFrameRate);
    // Each later batch of frames is judged too: slow first frames (a busy machine, first uploads)
    // can pass for vsync, and a driver may stop pacing (a minimised window).
    vsyncHolds_ = median >= kVsyncShare * period && (vsyncHolds_ || !vsyncJudged_);
    vsyncJudged_ = true;
}

int RunLoop::LimiterTarget(const Settings& settings, int asked) {
    if (!settings.paced) {
        pacing_ = Pacing::None;
        return 0;
    }
    if (asked > 0) {
        pacing_ = Pacing::Limiter;
        return asked;
    }
    if (settings.vsync && !vsyncJudged_) {
        pacing_ = Pacing::Measuring;
        return 0;
    }
    if (settings.vsync && vsyncHolds_) {
        pacing_ = Pacing::Vsync;
        return 0;
    }
    pacing_ = Pacing::Limiter;
    return kFallbackFrameRate;
}

void RunLoop::Pace(const Settings& settings, double end, int askedFrameRate) {
    limiterRate_ = LimiterTarget(settings, askedFrameRate);
    const double wait = limiter_.WaitTime(end - loopStart_, limiterRate_);
    sleptSinceLastEnd_ = wait > 0.0;
    if (sleptSinceLastEnd_) clock_.Sleep(wait);
}

}  // namespace app
