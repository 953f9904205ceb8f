/*
 * Plays the game in a window. Open brings up the window, the renderer, the UI, the input source
 * and sound in dependency order, and LoopSettings turns the options into what RunLoop needs.
 * BeginFrame, Present and FrameDone are the steps RunLoop takes around each engine step, while
 * scene loads, which block that loop, report through OnLoadProgress instead. Finish prints the
 * measurements and closes everything, so it comes after the loop and before any other Close.
 */
#include "app/WindowedRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL2/SDL_events.h>

#include "app/ScreenshotFile.h"
#include "content/ActionTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/input/SdlInputSource.h"
#include "platform/core/SceneLoadProgress.h"
#include "platform/render/GlRenderer.h"
#include "platform/ui/LoadingCard.h"
#include "platform/ui/UIRenderer.h"
#include "platform/window/DriverAllocations.h"

namespace app {

// Covers a run whose Open failed part-way or that never reached Finish; after Finish the pointers
// are already null, so this second Close skips the engine, UI and renderer.
WindowedRun::~WindowedRun() { Close(); }

// Window, renderer and UI failures return false with error set, leaving what was already opened
// for Close to release. A missing sound device is only reported.
bool WindowedRun::Open(platform::Engine& engine, platform::InputService& input, const Options& options,
                       std::string& error) {
    // Set before anything can fail, because Close detaches the progress callback and the mixer
    // through it.
    engine_ = &engine;
    benchmarking_ = options.benchFrames > 0;
    verbose_ = options.verbose;
    screenshot_ = options.screenshot;
    // LoopSettings makes benchFrames the loop's frame limit, so one slot per frame is enough.
    if (benchmarking_) frameMs_.reserve(static_cast<size_t>(options.benchFrames));
    // Lives until Open returns, by the early failures too, so all the set-up below falls within
    // its scope.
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
    ui_->SetHelp(content::ActionTable::Help(
        options.touch ? platform::ControlScheme::Touch : platform::ControlScheme::Desktop, input.actions()));
    window_.SetQuitAction(content::ActionTable::QuitAction());
    // Reads ui_ when an event arrives, so the hook must not run once Close has nulled ui_.
    window_.SetEventHook([this](const SDL_Event& event) { return ui_->HandleEvent(event); });

    sdlInput_ = input.AddSource(std::make_unique<platform::SdlInputSource>());
    // Desktop play looks with the mouse: capture the cursor (menus free it again).
    if (!options.touch) platform::Cursor::lockState = platform::CursorLockMode::Locked;

    std::string audioError;
    if (auto mixer = platform::SdlAudioMixer::Open(audioError)) {
        // The mixer has to be described before the move below leaves this pointer empty.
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
    // Before the first load, so its card can show too.
    engine.scenes().onProgress = [this](const platform::SceneLoadProgress& progress) { OnLoadProgress(progress); };
    return true;
}

// Each report closes the timing of the stage before it: Assets reported at 2.000 s and the next
// stage at 2.150 s prints 150.0 ms for Assets. stage_ is the stage now running, -1 between loads.
void WindowedRun::OnLoadProgress(const platform::SceneLoadProgress& progress) {
    using Stage = platform::SceneLoadProgress::Stage;
    const double now = RunLoop::RealClock().Now();
    // A new load restarts the clock and drops the wait for an earlier load's first frame, if none
    // was shown in between.
    if (progress.stage == Stage::Assets) {
        loadStart_ = now;
        awaitingFirstFrame_ = false;
    } else if (verbose_ && stage_ >= 0) {
        std::fprintf(stderr, "roomclear: loading %s: %s %.1f ms\n", progress.sceneName.c_str(),
                     platform::SceneLoadProgress::StageName(static_cast<Stage>(stage_)), (now - stageStart_) * 1000.0);
    }
    stage_ = static_cast<int>(progress.stage);
    stageStart_ = now;
    // The last stage was printed above; -1 keeps the idle time until the next load from being
    // printed as a stage. FrameDone picks up the flag.
    if (progress.stage == Stage::Done) {
        stage_ = -1;
        awaitingFirstFrame_ = true;
        return;
    }
    // A quick load neither flashes a card nor touches the event queue.
    if (progress.seconds < platform::LoadingCard::kShowAfterSeconds) return;
    DrainEventsWhileLoading();
    // Swapping without a drawn card would show a back buffer with undefined contents.
    if (platform::LoadingCard::Draw(window_.drawableWidth(), window_.drawableHeight(), progress.sceneName,
                                    progress.fraction)) {
        window_.Swap();
        ++cardsDrawn_;
    }
}

// Empties the queue during a long load. Only quit requests are kept; keys and clicks are dropped
// and reach neither the UI nor the input source. The load itself goes on, and BeginFrame tests for
// the quit afterwards.
void WindowedRun::DrainEventsWhileLoading() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const bool close = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE;
        if (event.type == SDL_QUIT || close) window_.RequestQuit();
    }
}

void WindowedRun::Close() {
    // GPU objects go while the context is still there; the sound device before the window.
    const platform::DriverAllocations driverShutDown;
    if (engine_) {
        // The callback captures this, so a later load must not find it still set.
        engine_->scenes().onProgress = nullptr;
        if (auto* audio = engine_->Service<platform::AudioSystem>()) audio->SetMixer(nullptr);
    }
    if (ui_) ui_->Shutdown();
    if (renderer_) renderer_->Shutdown();
    ui_ = nullptr;
    renderer_ = nullptr;
    window_.Close();
    engine_ = nullptr;
}

// Takes a copy because it sorts; the caller's times stay in frame order. With 50 frames, p95 is
// rank ceil(47.5) = 48, so ms[47], and p99 is rank 50, the slowest frame.
WindowedRun::Percentiles WindowedRun::Summarize(std::vector<double> ms) {
    Percentiles p;
    if (ms.empty()) return p;
    std::sort(ms.begin(), ms.end());
    // Nearest rank: the smallest time that at least that share of frames stays within.
    const auto rank = [&](double q) {
        const size_t n = ms.size();
        size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(n)));
        // Rank 0 would make i - 1 wrap round, and a rank above n would read past the end.
        i = std::clamp<size_t>(i, 1, n);
        return ms[i - 1];
    };
    // An even count averages the middle two: 4, 6, 8 and 30 ms give 7 ms.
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
    return ScreenshotFile::Write(path, rgba, w, h, error);
}

// Needs the window open, since vsync and the refresh rate are read from it. quitSignal stays null
// here, for the caller to set.
RunLoop::Settings WindowedRun::LoopSettings(const Options& options) const {
    RunLoop::Settings settings;
    settings.frames = options.benchFrames > 0 ? options.benchFrames : options.frames;
    settings.fixedStep = options.dtGiven;
    settings.dt = static_cast<float>(options.dt);
    // Measuring frames, or stepping a fixed time per frame, runs as fast as it can (as Open
    // asked the window for no vsync).
    settings.paced = options.benchFrames <= 0 && !options.dtGiven;
    settings.vsync = window_.vsync();
    settings.refreshRate = window_.refreshRate();
    return settings;
}

// False ends the loop before the engine steps, so that frame is neither stepped nor presented.
// Events come first so the step sees this frame's input.
bool WindowedRun::BeginFrame() {
    window_.PumpEvents(sdlInput_);
    if (window_.quitRequested()) return false;
    window_.ApplyCursor();
    renderer_->SetOutputSize(window_.drawableWidth(), window_.drawableHeight());
    return true;
}

void WindowedRun::Present(bool lastFrame) {
    // Taken before the swap, which leaves the back buffer undefined. lastFrame is true only under
    // a frame limit, so a run that quits early writes no picture. A failed write does not stop the
    // run; it only changes the exit status.
    if (lastFrame && !screenshot_.empty()) {
        std::string error;
        if (!WriteScreenshot(screenshot_, error)) {
            std::fprintf(stderr, "roomclear: %s\n", error.c_str());
            status_ = 1;
        }
    }
    window_.Swap();
    // Runs before the loop reads the frame's end time, so any wait here counts towards this frame.
    if (benchmarking_) window_.Finish();
}

// start to end spans events, step and presenting, but not the pacing sleep, which follows this
// call.
void WindowedRun::FrameDone(long long frame, double start, double end) {
    if (frame == 0 && (verbose_ || benchmarking_))
        std::fprintf(stderr, "roomclear: first frame %.1f ms after start (%.1f ms of it drawing)\n",
                     (end - processStart_) * 1000.0, (end - start) * 1000.0);
    // loadStart_ comes from RunLoop::RealClock, so the difference holds only when the loop runs on
    // that clock too.
    if (awaitingFirstFrame_) {
        awaitingFirstFrame_ = false;
        if (verbose_) std::fprintf(stderr, "roomclear: first frame of the new scene %.1f ms after its load began\n",
                                   (end - loadStart_) * 1000.0);
    }
    // Reserved in Open: pushing never reaches the heap during the run.
    if (benchmarking_ && frameMs_.size() < frameMs_.capacity()) frameMs_.push_back((end - start) * 1000.0);
}

// The figures are read before Close, which nulls renderer_ and closes the window.
int WindowedRun::Finish(const RunLoop& loop, const Options& options) {
    if (benchmarking_) {
        // The first frames build GPU copies of every mesh; the steady state is what counts.
        const Percentiles p = Summarize(frameMs_);
        const auto& stats = renderer_->lastFrame();
        std::printf("frames %zu at %dx%d (scene %dx%d, scale %.2f, %d samples%s, %d draws, %d triangles): median %.2f ms, "
                    "p95 %.2f ms, p99 %.2f ms\n",
                    frameMs_.size(), window_.drawableWidth(), window_.drawableHeight(), stats.sceneWidth,
                    stats.sceneHeight, static_cast<double>(stats.dynamicScale), stats.samples,
                    stats.smoothEdges ? ", edges smoothed" : "", stats.drawCalls, stats.triangles, p.median, p.p95, p.p99);
    }
    // No intervals are counted until the pacing settles, so a very short run has no mean to print.
    if (options.verbose && loop.measuredIntervals() > 0) {
        // The longest text, with an 11-character rate, takes 46 bytes including the terminator.
        char pacing[48] = "unpaced";
        if (loop.pacing() == RunLoop::Pacing::Vsync) std::snprintf(pacing, sizeof pacing, "paced by vsync");
        if (loop.pacing() == RunLoop::Pacing::Limiter)
            std::snprintf(pacing, sizeof pacing, "paced by the frame limiter at %d fps", loop.limiterRate());
        std::fprintf(stderr, "roomclear: mean frame interval %.2f ms over %lld frames, %s\n",
                     loop.meanFrameInterval() * 1000.0, loop.measuredIntervals(), pacing);
    }
    Close();
    return status_;
}

}  // namespace app
