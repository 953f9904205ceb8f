// The engine core's per-frame costs: Update dispatch, sequence resumes, and a steady frame
// that must not touch the heap.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/GenericObject.h"
#include "foundation/ObjectPooling.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {
// Measures the engine's frame loop through one small component whose Update, message handler and
// two endless sequences all bump the same counter. The first two benchmarks isolate Update
// dispatch and sequence resumes; the third mixes both with repeating calls and a pool, and counts
// heap allocations. Each one builds its own Engine and steps it before timing, so first-frame work
// stays out of the results.
class Counter : public Component {
public:
    PLATFORM_MESSAGES
    int ticks = 0;
    void Update() override { ++ticks; }
    void Ping() { ++ticks; }
    Sequence EveryFrame() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    // Waits before its first tick, unlike EveryFrame, which ticks before it first suspends.
    Sequence EveryHalfSecond() {
        for (;;) {
            co_await WaitSeconds{0.5f};
            ++ticks;
        }
    }
};

const MessageTable& Counter::Messages() {
    // InvokeRepeating below passes "Ping" as a string, so the name here must stay the same.
    static const MessageTable table = MessageTable().Add("Ping", &Counter::Ping);
    return table;
}

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("c")->AddComponent<Counter>();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    // The inverted rate is in seconds per component: a 100 us step over 10,000 components reads as
    // 10n.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SequenceResume(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    GameObject* holder = GameObject::Create("holder");
    std::vector<Counter*> owners;
    for (int i = 0; i < n; ++i) {
        Counter* c = holder->AddComponent<Counter>();
        c->SetEnabled(false);  // no Update: only the sequences cost
        owners.push_back(c);
    }
    // Started only after every component has been added and disabled, so the step that follows
    // already runs the full set.
    for (Counter* c : owners) c->StartSequence(c->EveryFrame());
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
// Two sizes ten times apart show whether the cost of one resume holds as the count grows.
BENCHMARK(BM_SequenceResume)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 1,000 components updating, 1,000 running sequences, 1,000 pending delayed calls (re-armed as
// they fire) and the pool handing out an effect every frame that sends itself back 0.2 s later.
void BM_SteadyFrame(benchmark::State& state) {
    Engine engine;
    std::vector<Counter*> counters;
    for (int i = 0; i < 1000; ++i) counters.push_back(GameObject::Create("c")->AddComponent<Counter>());
    for (int i = 0; i < 1000; ++i) {
        Counter* c = counters[static_cast<size_t>(i)];
        if (i % 2 == 0)
            c->StartSequence(c->EveryFrame());
        else
            c->StartSequence(c->EveryHalfSecond());
        // First calls fall between 0.25 s and 1.249 s, so they spread over many frames instead of
        // landing together. Repeating every 0.75 s, 1,000 of them make about 22 calls a frame.
        c->InvokeRepeating("Ping", 0.25f + 0.001f * static_cast<float>(i), 0.75f);
    }
    // The pool entry below holds this object's address, so it must stay in scope while frames run.
    Prefab blood;
    blood.name = "Blood";
    blood.build = [](GameObject& root) {
        auto* effect = root.AddComponent<MyPooler::GenericObject>();
        // Must equal the tag of the pool entry and of the GetFromPool calls.
        effect->poolTag = "BloodFlow";
        effect->defTimerToDestroy = 0.2f;
    };
    MyPooler::ObjectPooling* pooler = nullptr;
    {
        // The pooler's fields are filled in while the batch is open; it closes at the end of this
        // block, before the first GetFromPool.
        ActivationBatch batch(engine);
        pooler = GameObject::Create("pooler")->AddComponent<MyPooler::ObjectPooling>();
        pooler->shouldDestroyOnLoad = true;
        // One effect a frame, each out for 0.2 s, keeps about 12 out at once, well below 32.
        pooler->pools = {{"BloodFlow", &blood, 32, false}};
    }
    const Quaternion rotation = Quaternion::identity();
    // 120 frames are 2 s: past the latest first Ping, several half-second waits and about ten
    // effect lifetimes.
    for (int i = 0; i < 120; ++i) {  // warm the lists and frame caches
        pooler->GetFromPool("BloodFlow", Vector3(0, 1, 2), rotation);
        engine.Step(1.0f / 60.0f);
    }
    uint64_t frames = 0;
    int served = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // A null result is not counted, so pool_served reads 1.0 only if every frame got an
        // effect.
        if (pooler->GetFromPool("BloodFlow", Vector3(0, 1, 2), rotation)) ++served;
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["pool_served"] = frames ? static_cast<double>(served) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
