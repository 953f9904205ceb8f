// The lobby's costs: each scene's start from its assets to the end of its first frame, a frame
// of the lobby with the walker walking, a frame with every screen up at once; a purchase as the game makes it (the dollars and the item in one synced
// write group) against one synced write in the same run, and a frame with the advertisement
// placeholder up (its countdown included), which must not allocate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/LoadoutScene.h"
#include "content/MissionScene.h"
#include "content/SceneTable.h"
#include "lobby/Currency.h"
#include "lobby/MapSelection.h"
#include "lobby/LoadoutManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/packages/AdvertisingService.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UISystem.h"
#include "support/AllocCounter.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

// A store on a real file, installed for the game's Prefs calls, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roomclear-lobby-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        PrefsOpenResult opened = PrefsStore::OpenInDir(dir_);
        store = std::move(opened.store);
        if (store) Prefs::SetStore(store.get());
    }
    ~BenchStore() {
        Prefs::SetStore(nullptr);
        store.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<PrefsStore> store;

private:
    std::string dir_;
};

void BM_PrefsSetIntDurable(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) return state.SkipWithError("cannot open the store");
    int dollars = 0;
    for (auto _ : state)
        if (!Prefs::SetInt("Dollars", ++dollars)) return state.SkipWithError("write failed");
}
BENCHMARK(BM_PrefsSetIntDurable)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// One weapon bought: the in-memory steps, the labels and one group of two synced writes.
void BM_PurchaseDurable(benchmark::State& state) {
    BenchStore bench;
    if (!bench.store) return state.SkipWithError("cannot open the store");
    Engine engine;
    LoadoutManager* entry = GameObject::Create("Entry")->AddComponent<LoadoutManager>();
    entry->cost = 300;
    entry->weaponName = "AK47L";
    Currency& wallet = engine.Record<Currency>();
    int start = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        entry->locked = true;
        wallet.dollars = ++start;   // a new value each time, so every write reaches the file
        Prefs::SetInt("AK47L", 0);
        state.ResumeTiming();
        entry->Buy();
    }
}
BENCHMARK(BM_PurchaseDurable)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A frame with the placeholder showing: the countdown ticks, the UI lays out and hit-tests.
void BM_AdPlaceholderFrame(benchmark::State& state) {
    Engine engine;
    InputService::Of(engine);
    UISystem& ui = UISystem::Of(engine);
    AdvertisingService& ads = AdvertisingService::Of(engine);
    ads.showSeconds = 1.0e9f;
    ads.Initialize("bench", true, nullptr);
    ads.Load("Rewarded_Android", nullptr);
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    ads.Show("Rewarded_Android", nullptr);
    for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60.0f);   // warm
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        engine.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(ui.Raycast({640.0f, 360.0f}));
        benchmark::DoNotOptimize(ui.LayoutForDrawing().size());
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdPlaceholderFrame)->Unit(benchmark::kMicrosecond);


// A store in memory, installed for the game's Prefs calls.
struct MemoryStore {
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    MemoryStore() { Prefs::SetStore(store.get()); }
    ~MemoryStore() { Prefs::SetStore(nullptr); }
};

// W held and the cursor captured: the walker walks on the desktop.
class WalkForward final : public InputSource {
public:
    void Poll(InputService& input) override { input.SetKey(KeyCode::W, true); }
};

void SceneStart(benchmark::State& state, int scene) {
    MemoryStore prefs;
    for (auto _ : state) {
        Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        if (!engine.LoadSceneNow(scene, error)) return state.SkipWithError(error.c_str());
        engine.Step(1.0f / 60.0f);
    }
}
void BM_LobbySceneStart(benchmark::State& state) { SceneStart(state, content::SceneTable::kLobby); }
BENCHMARK(BM_LobbySceneStart)->Unit(benchmark::kMillisecond);
void BM_LoadoutSceneStart(benchmark::State& state) { SceneStart(state, content::SceneTable::kLoadout); }
BENCHMARK(BM_LoadoutSceneStart)->Unit(benchmark::kMillisecond);

void BM_LobbyFrame(benchmark::State& state) {
    MemoryStore prefs;
    Engine engine;
    InputService& input = InputService::Of(engine);
    input.SetControlScheme(ControlScheme::Desktop);
    input.AddSource(std::make_unique<WalkForward>());
    // The headless mixer keeps a record of every sound, which grows; a game's mixer does not.
    AudioSystem::Of(engine).SetMixer(std::make_unique<bench::SilentMixer>());
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    if (!engine.LoadSceneNow(content::SceneTable::kLobby, error)) return state.SkipWithError(error.c_str());
    for (int i = 0; i < 600; ++i) engine.Step(1.0f / 60.0f);   // past the fade-in, walking
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        engine.Step(1.0f / 60.0f);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Cursor::lockState = CursorLockMode::None;
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);

// The lobby, the loadout and a mission's settings built side by side, every panel open and the
// advertisement up: a frame, a hit test and the draw list of all of it.
void BM_LobbyUIFrameAllScreens(benchmark::State& state) {
    MemoryStore prefs;
    Engine engine;
    AudioSystem::Of(engine).SetMixer(std::make_unique<bench::SilentMixer>());
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    if (!engine.LoadSceneNow(content::SceneTable::kLobby, error) || !content::LoadoutScene::Build(engine, error) ||
        !content::MissionScene::Build("SuburbHostage", 2, engine, error))
        return state.SkipWithError(error.c_str());
    engine.Step(1.0f / 60.0f);
    for (const auto& object : engine.objects())
        if (object->name == "MapSelectionPanel" || object->name == "SuburbPanel" || object->name == "HospitalPanel" ||
            object->name == "WatchAdPanel" || object->name == "SettingsPanel" || object->name == "CustomizeButton" ||
            object->name == "MapSelectionButton" || object->name == "ColorView")
            object->SetActive(true);
    AdvertisingService& ads = AdvertisingService::Of(engine);
    ads.showSeconds = 1.0e9f;
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    ads.Show("Rewarded_Android", nullptr);
    UISystem& ui = UISystem::Of(engine);
    for (int i = 0; i < 600; ++i) engine.Step(1.0f / 60.0f);   // past the fade-ins, which end by unregistering
    if (!ads.showing()) return state.SkipWithError("the advertisement did not show");
    ui.Raycast({640.0f, 360.0f});   // the first hit test builds the UI's node table
    ui.LayoutForDrawing();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        engine.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(ui.Raycast({640.0f, 360.0f}));
        benchmark::DoNotOptimize(ui.LayoutForDrawing().size());
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(ui.LayoutForDrawing().size());
}
BENCHMARK(BM_LobbyUIFrameAllScreens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
