// The missions as a game: loading each mission scene (unloading the last, reading its assets,
// building the house, its doors and cast, baking navigation and filling the spawn areas), and a
// running mission's frame (logic, physics, navigation; no drawing) with its allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/LevelLayout.h"
#include "content/MissionScene.h"
#include "content/SceneTable.h"
#include "content/SpawnAreas.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "mission/MissionDefinition.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/LayerMask.h"
#include "support/AllocCounter.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

// Times mission scenes in an engine without sound output: a complete load with its first frame, a
// frame of one standing mission, and a frame of a scene holding several copies of the house. Each
// benchmark takes its engine from MissionEngine, seeds Random, loads a scene by index and turns a
// failed load into SkipWithError. The two frame benchmarks run 600 frames before they measure,
// then divide the allocations made during the measured steps by the number of frames. BuildTiled
// is registered as a scene builder, so it runs inside LoadSceneNow.
constexpr float kDt = 1.0f / 60.0f;

// The mixer is set before any scene loads, so the scene's sounds go to the silent one from the
// start. The caller owns the engine.
std::unique_ptr<Engine> MissionEngine() {
    LayerMask::Load();
    auto engine = std::make_unique<Engine>();
    AudioSystem::Of(*engine).SetMixer(std::make_unique<bench::SilentMixer>());
    content::SceneTable::RegisterAll(engine->scenes());
    return engine;
}

void BM_MissionLoad(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    std::unique_ptr<Engine> engine = MissionEngine();
    std::string error;
    // Seeded once, not per iteration: successive loads may draw different numbers, but the whole
    // sequence repeats between runs.
    Random::InitState(1);
    // An untimed load first, so every timed load replaces a loaded scene and includes the cost of
    // unloading it.
    if (!engine->LoadSceneNow(index, error)) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        if (!engine->LoadSceneNow(index, error)) return state.SkipWithError(error.c_str());
        engine->Step(kDt);   // the first frame: every Start, the first physics and navigation step
    }
}
// Both ends are included: six runs, scene indices 2 to 7.
BENCHMARK(BM_MissionLoad)->DenseRange(2, 7)->Unit(benchmark::kMillisecond);

// Mission 2 standing at its start once the fade-in is over: six suspects and four civilians in
// their rooms, the squad behind the player.
void BM_MissionFrame(benchmark::State& state) {
    std::unique_ptr<Engine> engine = MissionEngine();
    std::string error;
    Random::InitState(1);
    if (!engine->LoadSceneNow(2, error)) return state.SkipWithError(error.c_str());
    for (int i = 0; i < 600; ++i) engine->Step(kDt);
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        engine->Step(kDt);
        allocs += bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

// Mission 2 with its house and population repeated along x, tiles - 1 more copies beside the
// first, all built inside the one scene load so the navigation bake covers them; one player and
// two officers in the first.
bool BuildTiled(int tiles, Engine& engine, std::string& error) {
    // Must come first: the AIManager, player and udcCamera looked up below are taken from the
    // scene it builds.
    if (!content::MissionScene::Build("SuburbHostage", 2, engine, error)) return false;
    MissionDefinition m;
    content::LevelLayout level;
    content::DoorLayout doors;
    content::SpawnAreas areas;
    content::DoorPrefab door;
    // Each load runs only if the ones before it succeeded, and problem keeps the first failure.
    // The mission goes first because it names the other assets; the door layout needs the level
    // already read.
    AssetError problem = MissionDefinition::Load("SuburbHostage", m);
    if (problem.ok()) problem = content::LevelLayout::Load(m.layout, level);
    if (problem.ok()) problem = content::DoorLayout::Load(m.doors, level, doors);
    if (problem.ok()) problem = content::SpawnAreas::Load(m.spawnAreas, areas);
    if (problem.ok()) problem = content::DoorPrefab::Load(m.templates.door, door);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    // Applied once, before the loop, so every copy starts from the level with its doors worked in.
    doors.ApplyTo(level);
    for (content::SpawnAreas::Area& a : areas.areas) {
        // An area the mission does not mention gets zero of both, instead of keeping the counts it
        // was loaded with.
        const MissionDefinition::Area* wanted = m.FindArea(a.name);
        a.noOfEnemies = wanted ? wanted->noOfEnemies : 0;
        a.noOfHostages = wanted ? wanted->noOfHostages : 0;
    }
    AIManager* manager = engine.Find("AIManager")->GetComponent<AIManager>();
    Player* player = engine.FindWithTag(Tags::Player)->GetComponent<Player>();
    Transform* udc = &engine.Find("udcCamera")->transform();
    float width = 0.0f;
    // The rightmost edge of all solids: one centred at x = 9 and 4 wide reaches 11.
    for (const content::LevelLayout::Solid& solid : level.solids)
        width = std::max(width, solid.position.x + solid.size.x * 0.5f);
    for (int k = 1; k < tiles; ++k) {
        // Leaves 10 units beyond the width. With a width of 20, copies stand at 30, 60, 90 and so
        // on.
        const Vector3 offset{static_cast<float>(k) * (width + 10.0f), 0.0f, 0.0f};
        // A fresh copy each time, because the offset is added in place; shifting level itself
        // would pile up the offsets.
        content::LevelLayout copy = level;
        for (auto& solid : copy.solids) solid.position += offset;
        for (auto& decor : copy.decor) decor.position += offset;
        for (auto& lamp : copy.lamps) lamp.position += offset;
        copy.Build();
        for (content::DoorPrefab::Placement placement : doors.doors) {
            placement.position += offset;
            // Doors and spawners of every copy join the first house's manager, so one AIManager
            // handles them all.
            manager->doors.emplace_back(&door.Build(placement, *player, udc)->gameObject());
        }
        content::SpawnAreas shifted = areas;
        for (auto& a : shifted.areas)
            for (auto& point : a.points) point.position += offset;
        for (const AiSpawner& spawner : shifted.Build()) manager->aiSpawner.push_back(spawner);
    }
    return true;
}

void BM_MissionFrameScaled(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    std::unique_ptr<Engine> engine = MissionEngine();
    // tiles is captured by value, so the stored builder does not lean on this local.
    engine->scenes().Register(100, "Tiled", [tiles](Engine& e, std::string& error) { return BuildTiled(tiles, e, error); });
    std::string error;
    Random::InitState(1);
    if (!engine->LoadSceneNow(100, error)) return state.SkipWithError(error.c_str());
    for (int i = 0; i < 600; ++i) engine->Step(kDt);
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        engine->Step(kDt);
        allocs += bench::Allocations() - before;
        ++frames;
    }
    // Counted in the live scene after the timed loop, not worked out from tiles.
    int suspects = 0;
    for (const auto& object : engine->objects())
        if (object->activeInHierarchy() && object->CompareTag(Tags::Enemy)) ++suspects;
    state.counters["suspects"] = benchmark::Counter(static_cast<double>(suspects));
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
}
// With 1 the copying loop does not run, leaving a single house to compare the larger scenes with.
BENCHMARK(BM_MissionFrameScaled)->Arg(1)->Arg(2)->Arg(5)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
