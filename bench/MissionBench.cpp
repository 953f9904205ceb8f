// The missions as a game: loading each mission scene (unloading the last, reading its assets,
// building the house, its doors and cast, baking navigation and filling the spawn areas), and a
// running mission's frame (logic, physics, navigation; no drawing) with its allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/SceneTable.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/LayerMask.h"
#include "support/AllocCounter.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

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
    Random::InitState(1);
    if (!engine->LoadSceneNow(index, error)) return state.SkipWithError(error.c_str());
    for (auto _ : state) {
        if (!engine->LoadSceneNow(index, error)) return state.SkipWithError(error.c_str());
        engine->Step(kDt);   // the first frame: every Start, the first physics and navigation step
    }
}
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

}  // namespace
BENCHMARK_MAIN();
