#include "app/WindowedRun.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/GlRenderer.h"
#include "platform/window/DriverAllocations.h"
#include "platform/ui/UIRenderer.h"

namespace app {

namespace {

double Seconds(WindowedRun::Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

WindowedRun::~WindowedRun() { Close(); }

bool WindowedRun::Open(platform::Engine& engine, platform::InputService& input, const Options& options,
                       std::string& error) {
    engine_ = &engine;
    const platform::DriverAllocations driverStartUp;
    platform::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    // Measuring frames, or stepping a fixed time per frame, wants no wait for the display.
    settings.vsync = options.benchFrames <= 0 && !options.dtGiven;
    if (!window_.Open(settings, error)) return false;

    renderer_ = &platform::GlRenderer::Of(engine);
    if (!renderer_->Initialize(error)) return false;
    ui_ = &platform::UIRenderer::Of(engine);
    if (!ui_->Initialize(window_.handle(), window_.glContext(), error)) return false;
    ui_->SetTouchScheme(options.touch);
    window_.SetEventHook([this](const SDL_Event& event) { return ui_->HandleEvent(event); });

    sdlInput_ = input.AddSource(std::make_unique<platform::SdlInputSource>());
    // Desktop play looks with the mouse: capture the cursor (menus free it again).
    if (!options.touch) platform::Cursor::lockState = platform::CursorLockMode::Locked;

    std::string audioError;
    if (auto mixer = platform::SdlAudioMixer::Open(audioError)) {
        if (options.verbose)
            std::fprintf(stderr, "roomclear: audio through SDL's %s driver at %d Hz\n", mixer->driver().c_str(),
                         mixer->sampleRate());
        platform::AudioSystem::Of(engine).SetMixer(std::move(mixer));
    } else {
        // The game plays on without sound; the audio model still keeps every clip's timing.
        std::fprintf(stderr, "roomclear: %s; playing without sound\n", audioError.c_str());
    }
    // One empty frame now, so the driver's lazy set-up (shader variants, the UI's font texture,
    // the first swap) is done before the game's first frame and inside the start-up scope.
    renderer_->SetOutputSize(window_.drawableWidth(), window_.drawableHeight());
    renderer_->Render();
    ui_->Render();
    window_.Swap();
    if (options.verbose)
        std::fprintf(stderr, "roomclear: window %dx%d, %s\n", window_.drawableWidth(), window_.drawableHeight(),
                     window_.glDescription().c_str());
    return true;
}

void WindowedRun::Close() {
    // GPU objects go while the context is still there; the sound device before the window.
    const platform::DriverAllocations driverShutDown;
    if (engine_) {
        if (auto* audio = engine_->GetService<platform::AudioSystem>()) audio->SetMixer(nullptr);
    }
    if (ui_) ui_->Shutdown();
    if (renderer_) renderer_->Shutdown();
    ui_ = nullptr;
    renderer_ = nullptr;
    window_.Close();
    engine_ = nullptr;
}

WindowedRun::Percentiles WindowedRun::Summarize(std::vector<double> ms) {
    Percentiles p;
    if (ms.empty()) return p;
    std::sort(ms.begin(), ms.end());
    // Nearest rank: the smallest time that at least that share of frames stays within.
    const auto rank = [&](double q) {
        const size_t n = ms.size();
        size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(n)));
        i = std::clamp<size_t>(i, 1, n);
        return ms[i - 1];
    };
    p.median = ms.size() % 2 ? ms[ms.size() / 2] : 0.5 * (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]);
    p.p95 = rank(0.95);
    p.p99 = rank(0.99);
    return p;
}

bool WindowedRun::WriteScreenshot(const std::string& path, std::string& error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!window_.ReadPixels(rgba, w, h)) {
        error = "no frame to take a screenshot of";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

int WindowedRun::Loop(platform::Engine& engine, const Options& options) {
    const long long limit = options.benchFrames > 0 ? options.benchFrames : options.frames;
    std::vector<double> frameMs;
    if (options.benchFrames > 0) frameMs.reserve(static_cast<size_t>(options.benchFrames));

    Clock::time_point last = Clock::now();
    const Clock::time_point loopStart = last;
    bool firstFrame = true;
    int status = 0;
    for (long long frame = 0; limit < 0 || frame < limit; ++frame) {
        const Clock::time_point start = Clock::now();
        window_.PumpEvents(sdlInput_);
        if (window_.quitRequested() || engine.quitRequested()) break;
        window_.ApplyCursor();
        renderer_->SetOutputSize(window_.drawableWidth(), window_.drawableHeight());

        // Real time between frames, unless a fixed step was asked for (recordings and tests).
        float dt = static_cast<float>(options.dt);
        if (!options.dtGiven) dt = firstFrame ? 1.0f / 60.0f : static_cast<float>(Seconds(start - last));
        last = start;
        engine.Step(dt);

        const bool lastFrame = limit >= 0 && frame + 1 == limit;
        if (lastFrame && !options.screenshot.empty()) {
            std::string error;
            if (!WriteScreenshot(options.screenshot, error)) {
                std::fprintf(stderr, "roomclear: %s\n", error.c_str());
                status = 1;
            }
        }
        window_.Swap();
        if (options.benchFrames > 0) window_.Finish();
        const Clock::time_point end = Clock::now();
        if (firstFrame) {
            firstFrame = false;
            if (options.verbose || options.benchFrames > 0)
                std::fprintf(stderr, "roomclear: first frame %.1f ms after start (%.1f ms of it drawing)\n",
                             Seconds(end - processStart_) * 1000.0, Seconds(end - start) * 1000.0);
        }
        if (options.benchFrames > 0) frameMs.push_back(Seconds(end - start) * 1000.0);

        const int target = options.benchFrames > 0 || options.dtGiven ? 0 : platform::Time::targetFrameRate();
        const double wait = limiter_.WaitTime(Seconds(end - loopStart), target);
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }

    if (options.benchFrames > 0) {
        // The first frames build GPU copies of every mesh; the steady state is what counts.
        const Percentiles p = Summarize(frameMs);
        const auto& stats = renderer_->lastFrame();
        std::printf("frames %zu at %dx%d (scene %dx%d, scale %.2f, %d samples, %d draws, %d triangles): median %.2f ms, "
                    "p95 %.2f ms, p99 %.2f ms\n",
                    frameMs.size(), window_.drawableWidth(), window_.drawableHeight(), stats.sceneWidth,
                    stats.sceneHeight, static_cast<double>(stats.dynamicScale), stats.samples, stats.drawCalls,
                    stats.triangles, p.median, p.p95, p.p99);
    }
    Close();
    return status;
}

}  // namespace app
