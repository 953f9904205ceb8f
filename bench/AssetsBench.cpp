// What loading the game's data costs: every shipped asset parsed and checked, and the two
// largest loaders (the level and the player prefab) read through to their values.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "content/PlayerPrefab.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"
#include "platform/physics/LayerMask.h"

namespace {

// Times asset loading at three levels: opening and finishing every JSON file under the asset root,
// loading one level, and loading one prefab. The file list is gathered before timing starts, so
// the directory walk is not measured. Results go through DoNotOptimize so the compiler cannot drop
// the work.
std::vector<std::string> ShippedAssets() {
    std::vector<std::string> names;
    const std::filesystem::path root = platform::Assets::DefaultRoot();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(std::filesystem::relative(entry.path(), root).string());
    return names;
}

void BM_OpenShippedAssets(benchmark::State& state) {
    const std::vector<std::string> names = ShippedAssets();
    for (auto _ : state) {
        for (const std::string& name : names) {
            const platform::AssetReader file = platform::Assets::Open(name);
            // No value is read here, so any keys are allowed before Finish is called.
            file.AllowAnyKeys();
            benchmark::DoNotOptimize(file.Finish());
        }
    }
    // One iteration covers the whole list, so divide the time by this for the mean per file.
    state.counters["files"] = static_cast<double>(names.size());
}
BENCHMARK(BM_OpenShippedAssets)->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh object each time, so no load starts from the previous one's contents; its
        // construction and destruction are timed too.
        content::LevelLayout level;
        benchmark::DoNotOptimize(content::LevelLayout::Load("levels/testroom.json", level));
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMicrosecond);

// The layer masks are loaded once before the loop, which keeps that call out of the measured time.
void BM_LoadPlayerPrefab(benchmark::State& state) {
    (void)platform::LayerMask::Load();
    for (auto _ : state) {
        content::PlayerPrefab prefab;
        benchmark::DoNotOptimize(content::PlayerPrefab::Load("prefabs/player.json", prefab));
    }
}
BENCHMARK(BM_LoadPlayerPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
