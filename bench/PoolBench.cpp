// The pool's hand-out and return, the path every shot takes: it must stay off the heap and
// cheap enough to spend freely per hit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/GenericObject.h"
#include "foundation/ObjectPooling.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

// With range(0) clones already out, the oldest goes back as each new one is handed out, as
// timed decals do.
void BM_PoolHandOutReturn(benchmark::State& state) {
    Engine engine;
    const int out = static_cast<int>(state.range(0));
    Prefab blood;
    blood.name = "Blood";
    blood.build = [](GameObject& root) { root.AddComponent<MyPooler::GenericObject>()->poolTag = "BloodFlow"; };
    MyPooler::ObjectPooling* pooler = nullptr;
    {
        ActivationBatch batch(engine);
        pooler = GameObject::Create("pooler")->AddComponent<MyPooler::ObjectPooling>();
        pooler->shouldDestroyOnLoad = true;
        pooler->pools = {{"BloodFlow", &blood, 64 + out, false}};
    }
    const Vector3 position(1.0f, 1.5f, 4.0f);
    const Quaternion rotation = Quaternion::Euler(0.0f, 30.0f, 0.0f);

    // Warm the engine's own lists once, as a running mission has.
    for (int i = 0; i < 64; ++i) {
        GameObject* clone = pooler->GetFromPool("BloodFlow", position, rotation);
        pooler->ReturnToPool("BloodFlow", clone);
    }
    std::vector<GameObject*> ring;
    for (int i = 0; i < out; ++i) ring.push_back(pooler->GetFromPool("BloodFlow", position, rotation));
    engine.Step(1.0f / 60.0f);

    size_t oldest = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        GameObject* clone = pooler->GetFromPool("BloodFlow", position, rotation);
        benchmark::DoNotOptimize(clone);
        if (ring.empty()) {
            pooler->ReturnToPool("BloodFlow", clone);
            continue;
        }
        pooler->ReturnToPool("BloodFlow", ring[oldest]);
        ring[oldest] = clone;
        oldest = (oldest + 1) % ring.size();
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs"] = static_cast<double>(allocations);
}
BENCHMARK(BM_PoolHandOutReturn)->Arg(0)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
