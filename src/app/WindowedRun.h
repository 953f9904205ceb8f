#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/RunLoop.h"
#include "platform/window/Window.h"

namespace platform {
struct SceneLoadProgress;
class Engine;
class GlRenderer;
class InputService;
class SdlInputSource;
class UIRenderer;
}  // namespace platform

namespace app {

// A run in a window: the SDL window and its OpenGL context, the scene renderer and the UI
// drawing hooked into the engine's frame, SDL input and the SDL audio mixer. Open before the
// first scene is built (so sounds that start with the scene go to the device); then the run loop
// runs with this as its presenter and the settings LoopSettings gives; Finish after.
class WindowedRun final : public RunLoop::Presenter {
public:
    // processStart: when the process started, on RunLoop::RealClock().
    explicit WindowedRun(double processStart) : processStart_(processStart) {}
    ~WindowedRun() override;
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // False with a one-line message when there is no window to be had.
    bool Open(platform::Engine& engine, platform::InputService& input, const Options& options, std::string& error);
    // The loop for this window: until it closes, the quit action, --frames or --bench-frames; real time
    // and paced, unless a fixed --dt or a measurement of frames was asked for.
    RunLoop::Settings LoopSettings(const Options& options) const;
    // Prints what the run measured (the --bench-frames figures; the frame interval with
    // --verbose) and closes the window. Returns the exit status: 0, or 1 when the screenshot
    // could not be written.
    int Finish(const RunLoop& loop, const Options& options);

    bool BeginFrame() override;
    void Present(bool lastFrame) override;
    void FrameDone(long long frame, double start, double end) override;

    // The frame-time figures --bench-frames prints, in milliseconds, from a list of frame times.
    struct Percentiles {
        double median = 0.0, p95 = 0.0, p99 = 0.0;
    };
    static Percentiles Summarize(std::vector<double> milliseconds);

    // How many times a loading card went up (each stage of a slow load draws one).
    int loadingCardsDrawn() const { return cardsDrawn_; }

private:
    // Told each stage of a scene load: logs the stage before it with --verbose and, once the
    // load has run past LoadingCard::kShowAfterSeconds, keeps the window answering and shows the card.
    void OnLoadProgress(const platform::SceneLoadProgress& progress);
    // Takes the window's pending events during a load: a close or quit request is kept for the
    // run loop, everything else is dropped (nothing of a load's wait reaches the game or the UI).
    void DrainEventsWhileLoading();
    bool WriteScreenshot(const std::string& path, std::string& error);
    void Close();

    double processStart_;
    platform::Engine* engine_ = nullptr;
    platform::Window window_;
    platform::SdlInputSource* sdlInput_ = nullptr;
    platform::GlRenderer* renderer_ = nullptr;
    platform::UIRenderer* ui_ = nullptr;
    bool benchmarking_ = false;
    bool verbose_ = false;
    std::string screenshot_;
    int status_ = 0;
    std::vector<double> frameMs_;
    // The load under way, on RunLoop::RealClock().
    double loadStart_ = 0.0;
    double stageStart_ = 0.0;
    int stage_ = -1;                 // the stage last reported, as a SceneLoadProgress::Stage
    bool awaitingFirstFrame_ = false;
    int cardsDrawn_ = 0;
};

}  // namespace app
