#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/window/FrameLimiter.h"
#include "platform/window/Window.h"

namespace platform {
class Engine;
class GlRenderer;
class InputService;
class SdlInputSource;
class UIRenderer;
}  // namespace platform

namespace app {

// A run in a window: the SDL window and its OpenGL context, the scene renderer and the UI
// drawing hooked into the engine's frame, SDL input and the SDL audio mixer. Open before the
// first scene is built (so sounds that start with the scene go to the device), Loop after.
class WindowedRun {
public:
    using Clock = std::chrono::steady_clock;

    explicit WindowedRun(Clock::time_point processStart) : processStart_(processStart) {}
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // False with a one-line message when there is no window to be had.
    bool Open(platform::Engine& engine, platform::InputService& input, const Options& options, std::string& error);
    // Runs frames until the window closes, the quit action, --frames or --bench-frames; returns the exit
    // status (0, or 1 when the screenshot could not be written).
    int Loop(platform::Engine& engine, const Options& options);

    // The frame-time figures --bench-frames prints, in milliseconds, from a list of frame times.
    struct Percentiles {
        double median = 0.0, p95 = 0.0, p99 = 0.0;
    };
    static Percentiles Summarize(std::vector<double> milliseconds);

private:
    bool WriteScreenshot(const std::string& path, std::string& error);
    void Close();

    Clock::time_point processStart_;
    platform::Engine* engine_ = nullptr;
    platform::Window window_;
    platform::FrameLimiter limiter_;
    platform::SdlInputSource* sdlInput_ = nullptr;
    platform::GlRenderer* renderer_ = nullptr;
    platform::UIRenderer* ui_ = nullptr;
};

}  // namespace app
