#include "app/Application.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "app/QuitSignals.h"
#include "app/RunLoop.h"
#include "app/WindowedRun.h"
#include "content/ActionTable.h"
#include "content/FieldCatalog.h"
#include "content/GameStart.h"
#include "content/MissionSummary.h"
#include "content/RunReport.h"
#include "content/SceneTable.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/LayerMask.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace app {

namespace {
// Without a window a run needs an end: ten seconds of game at the fixed step.
constexpr long long kDefaultHeadlessFrames = 600;

RunLoop::Settings HeadlessSettings(const Options& options) {
    RunLoop::Settings settings;
    settings.quitSignal = QuitSignals::Flag();
    settings.frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    settings.fixedStep = true;
    settings.dt = static_cast<float>(options.dt);
    return settings;
}

std::function<void(const platform::SceneLoadProgress&)> HeadlessLoadLog() {
    return [last = platform::SceneLoadProgress{}](const platform::SceneLoadProgress& now) mutable {
        if (now.stage != platform::SceneLoadProgress::Stage::Assets)
            std::fprintf(stderr, "roomclear: loading %s: %s %.1f ms\n", now.sceneName.c_str(),
                         platform::SceneLoadProgress::StageName(last.stage), (now.seconds - last.seconds) * 1000.0);
        last = now;
    };
}

}  // namespace

int Run(const Options& options) {
    if (options.describeFields) {
        std::fputs(content::FieldCatalog::Describe().c_str(), stdout);
        return 0;
    }
    const double processStart = RunLoop::RealClock().Now();
    // From here on a terminal's Ctrl-C or a session's SIGTERM ends the run as quitting does.
    const QuitSignals quitSignals;
    if (!options.assetsDir.empty()) platform::Assets::SetRoot(options.assetsDir);
    if (options.verbose) platform::Log::SetDebugEnabled(true);

    platform::Random::InitState(options.seedGiven ? options.seed : std::random_device{}());

    platform::Engine engine;
    if (const platform::AssetError scenes = content::SceneTable::RegisterAll(engine.scenes()); scenes.failed()) {
        std::fprintf(stderr, "%s\n", scenes.message.c_str());
        return 1;
    }

    const int scene = options.scene >= 0 ? options.scene : engine.scenes().FirstIndex();
    if (!engine.scenes().Has(scene)) {
        std::fprintf(stderr, "roomclear: --scene: no scene is registered under build index %d\n", scene);
        return 2;
    }

    const std::string dataDir = platform::PrefsStore::ResolveDataDir(options.dataDir);
    if (dataDir.empty()) {
        std::fprintf(stderr, "roomclear: no place for saved data: set ROOMCLEAR_DATA_DIR or pass --data-dir\n");
        return 1;
    }
    platform::PrefsOpenResult opened = platform::PrefsStore::OpenInDir(dataDir);
    if (!opened.Ok()) {
        std::fprintf(stderr, "roomclear: %s\n", opened.error.c_str());
        return 1;
    }
    platform::Prefs::SetStore(opened.store.get());
    struct StoreRelease {
        ~StoreRelease() { platform::Prefs::SetStore(nullptr); }
    } storeRelease;
    content::GameStart::BeginRun(engine);

    // The layer table is read here, before anything asks a layer by name, so a bad one stops
    // the run like any other bad asset instead of leaving the built-in names in force.
    const platform::AssetError layers = platform::LayerMask::Load();
    if (layers.failed()) {
        std::fprintf(stderr, "%s\n", layers.message.c_str());
        return 1;
    }

    platform::InputService& input = platform::InputService::Of(engine);
    content::ActionTable::Install(input.actions());
    if (!options.inputScript.empty()) {
        auto script = std::make_unique<platform::ScriptedInputSource>();
        const platform::AssetError bad = script->LoadFile(options.inputScript);
        if (bad.failed()) {
            std::fprintf(stderr, "%s\n", bad.message.c_str());
            return 1;
        }
        input.AddSource(std::move(script));
    }
    if (options.touch) platform::Input::SetControlScheme(platform::ControlScheme::Touch);

    // The window, renderer, UI drawing and sound device exist only in a windowed run; headless
    // runs never touch SDL's video or audio.
    WindowedRun windowed(processStart);
    if (!options.headless) {
        std::string windowError;
        if (!windowed.Open(engine, input, options, windowError)) {
            std::fprintf(stderr, "roomclear: %s (--headless runs without a window)\n", windowError.c_str());
            return 1;
        }
    }

    // A headless run has no loading card; verbose, it still logs how long each stage took.
    if (options.headless && options.verbose) engine.scenes().onProgress = HeadlessLoadLog();

    std::string error;
    if (!engine.LoadSceneNow(scene, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // One loop for both runs; the window only adds its presenting around each step.
    int status = 0;
    RunLoop loop;
    if (options.headless) {
        loop.Run(engine, HeadlessSettings(options), nullptr);
    } else {
        RunLoop::Settings settings = windowed.LoopSettings(options);
        settings.quitSignal = QuitSignals::Flag();
        loop.Run(engine, settings, &windowed);
        status = windowed.Finish(loop, options);
    }
    if (!engine.fatalError().empty()) {
        std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
        return 1;
    }
    if (options.verbose)
        std::fprintf(stderr, "roomclear: ran %llu frames of scene %d, %.3f s of game time\n",
                     static_cast<unsigned long long>(engine.time().frameCount), engine.activeSceneIndex(),
                     engine.time().time);
    if (options.verbose) {
        // One line for scripted end-to-end runs to read where the player ended up.
        if (const platform::GameObject* player = engine.FindWithTag("Player")) {
            const platform::Vector3 p = player->transform().position();
            std::fprintf(stderr, "player position: %.3f %.3f %.3f\n", p.x, p.y, p.z);
        }
        std::fputs(content::MissionSummary::Describe(engine).c_str(), stderr);
        for (const std::string& line : content::RunReport::KitLines(engine)) std::fprintf(stderr, "%s\n", line.c_str());
    }
    return status;
}

}  // namespace app
