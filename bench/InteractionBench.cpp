// The interaction handler's look test, prompt and hold step, and door motions stepping in a
// running mission: once running neither touches the heap.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/DoorPrefab.h"
#include "content/SceneTable.h"
#include "interaction/DoorMain.h"
#include "interaction/HandleInteraction.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/InputService.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

// Measures one hold step of the interaction handler and one frame of a world of twelve doors,
// reporting heap allocations per iteration beside the time. Each benchmark builds an engine, steps
// it until it has settled, then sums the difference between two Allocations() readings around the
// measured work and gives the sum to Report. The total joins the general counter with a separate
// one for Bullet, whose hook is a global object, so it is in place before main starts.
constexpr float kDt = 1.0f / 60.0f;

// Relaxed order is enough: this is a bare tally, and no other data is published through it.
std::atomic<uint64_t> g_bulletAllocations{0};
// Bullet's default aligned allocator asks for extra bytes and aligns inside the block, so plain
// malloc will do here.
void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Has to pair with the malloc above. Frees are not subtracted, so the tally only grows and two
// readings can be compared.
void CountedBulletFree(void* p) { std::free(p); }
struct BulletAllocHook {
    BulletAllocHook() { btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree); }
} g_hook;

// A running total since the program started; only the difference between two readings means
// anything.
uint64_t Allocations() { return bench::AllocationCount() + g_bulletAllocations.load(std::memory_order_relaxed); }

// Drops each voice request and records nothing, so sounds add no mixer allocations to the count.
class SilentMixer final : public AudioMixer {
public:
    void StartVoice(const VoiceStart&) override {}
    void StopVoice(uint32_t, bool) override {}
};

// A null player marks a failed set-up. error may still be empty then: the scene can load and yet
// hold no tagged object with a Player.
struct Mission {
    Engine engine;
    Player* player = nullptr;
    std::string error;

    Mission() {
        // Seeded before the load, so random draws made while loading repeat from run to run.
        Random::InitState(3);
        content::SceneTable::RegisterAll(engine.scenes());
        InputService::Of(engine).SetControlScheme(ControlScheme::Desktop);
        AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
        if (!engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) return;
        if (GameObject* body = GameObject::FindWithTag("Player")) player = body->GetComponent<Player>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
};

void Report(benchmark::State& state, uint64_t allocs, uint64_t runs) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(runs ? static_cast<double>(allocs) / static_cast<double>(runs) : 0.0);
}

// The handler's step with the player facing the plain door's open trigger, its prompt showing,
// and a hold stepping on it every time.
void BM_InteractionRay(benchmark::State& state) {
    Mission mission;
    if (!mission.player) {
        state.SkipWithError(mission.error.empty() ? "no player in the test room" : mission.error.c_str());
        return;
    }
    mission.player->transform().SetPositionAndRotation({-3.76f, 0.1f, 4.6f}, Quaternion::identity());
    mission.Step(30);
    HandleInteraction& handler = *mission.player->handleInteraction;
    if (!handler.interactable1) {
        state.SkipWithError("nothing under the crosshair");
        return;
    }
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        // Both flags are written before every Update, so no iteration depends on what the last one
        // left in them.
        handler.holdInteraction = true;
        handler.interactionComplete = false;
        const uint64_t before = Allocations();
        // Called directly instead of through engine.Step, which keeps physics and the other
        // components out of the figure.
        handler.Update();
        allocs += Allocations() - before;
        ++runs;
    }
    Report(state, allocs, runs);
}
BENCHMARK(BM_InteractionRay)->Unit(benchmark::kMicrosecond);

// Twelve doors swinging open and shut all the time (each motion run on the door), their
// interactables refreshing their prompts and the leaves pushed to the physics world: a world of
// the doors alone, with the player they answer to standing inactive.
void RunDoors(benchmark::State& state, bool moving) {
    Engine engine;
    Random::InitState(3);
    PhysicsWorld::Of(engine);
    AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
    content::DoorPrefab prefab;
    const AssetError problem = content::DoorPrefab::Load("prefabs/door.json", prefab);
    if (problem.failed()) {
        state.SkipWithError(problem.message.c_str());
        return;
    }
    GameObject* body = GameObject::Create("player");
    // Switched off before the Player is added. The object exists because Build needs a Player
    // reference.
    body->SetActive(false);
    Player* player = body->AddComponent<Player>();
    std::vector<DoorMain*> doors;
    for (int i = 0; i < 12; ++i) {
        content::DoorPrefab::Placement p;
        p.name = "Door" + std::to_string(i);
        // Four columns, three rows, 6 units apart: door 7 stands at x = 18, z = 6. Axes alternate
        // by column.
        p.position = {6.0f * static_cast<float>(i % 4), 0.0f, 6.0f * static_cast<float>(i / 4)};
        p.doorAxis = i % 2 ? DoorAxis::x : DoorAxis::z;
        doors.push_back(prefab.Build(p, *player, nullptr));
    }
    engine.Step(kDt);
    auto keepMoving = [&] {
        for (DoorMain* d : doors) {
            if (!d->canInteractDoor) continue;
            if (d->closed) d->StartSequence(d->AIOpenDoor(true));
            else d->StartSequence(d->DoorCloseMotion());
        }
    };
    // Ten seconds of game time in the same mode as the measurement, so first-use allocations fall
    // outside the count.
    for (int i = 0; i < 600; ++i) {
        if (moving) keepMoving();
        engine.Step(kDt);
    }
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        const uint64_t before = Allocations();
        // Inside the counted span, so starting a motion is charged as well as stepping it.
        if (moving) keepMoving();
        engine.Step(kDt);
        allocs += Allocations() - before;
        ++runs;
    }
    Report(state, allocs, runs);
}
void BM_DoorMotionStep(benchmark::State& state) { RunDoors(state, true); }
BENCHMARK(BM_DoorMotionStep)->Unit(benchmark::kMicrosecond);
// The baseline: the gap to BM_DoorMotionStep is the cost of the motions.
void BM_DoorsAtRest(benchmark::State& state) { RunDoors(state, false); }
BENCHMARK(BM_DoorsAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
