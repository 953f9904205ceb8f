// Suspects in a running mission: one vision sensor among twenty characters (a scan and a plain
// tick), one suspect's whole frame, and the test room with ten suspects, two officer stand-ins
// under fire, the player and twelve doors. Once running none of them touches the heap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/DoorPrefab.h"
#include "content/MissionSetup.h"
#include "content/SuspectPrefab.h"
#include "foundation/CheckPoints.h"
#include "interaction/DoorMain.h"
#include "perception/SuspectAISensor.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "squad/AIManager.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

content::SuspectPrefab::Placement Place(std::string name, Vector3 at = {}, float yaw = 0.0f,
                                        EnemyType type = EnemyType::normal) {
    content::SuspectPrefab::Placement p;
    p.name = std::move(name);
    p.position = at;
    p.yaw = yaw;
    p.enemyType = type;
    return p;
}

void Report(benchmark::State& state, uint64_t allocs, uint64_t runs) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(runs ? static_cast<double>(allocs) / static_cast<double>(runs) : 0.0);
}

// A character the suspects look for (officer stand-ins share the player's layer, the one a
// suspect remembers): a capsule with three check points, and a
// SwatAI that takes the hits (with health to spare, so a fight goes on while measured).
constexpr float kOfficerHealth = 1e7f;  // whole hits still count in float

GameObject* Character(Vector3 at, std::string_view layer, std::string_view tag) {
    GameObject* o = GameObject::Create("character");
    o->layer = LayerMask::NameToLayer(layer);
    o->tag = std::string(tag);
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    auto* points = o->AddComponent<CheckPoints>();
    for (const float h : {0.4f, 1.1f, 1.6f}) {
        GameObject* p = GameObject::Create("point");
        p->transform().SetParent(&o->transform(), false);
        p->transform().localPosition = {0, h, 0};
        points->points.emplace_back(&p->transform());
    }
    o->AddComponent<SwatAI>()->health = kOfficerHealth;
    return o;
}

// An agent on the navmesh stands one cell height (0.05) over a floor whose top is at 0, give or
// take a rounding; a character whose origin is a hair lower than a suspect's is never in its
// sight, so the stand-ins stand as the player's root does, 0.1 up.
constexpr float kOnMesh = 0.1f;

void Floor(Vector3 center, Vector3 size) {
    GameObject* o = GameObject::Create("floor");
    o->transform().SetPosition(center);
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<NavMeshSource>()->size = size;
}

bool LoadSuspect(content::SuspectPrefab& prefab, std::string& error) {
    const AssetError problem = content::SuspectPrefab::Load("prefabs/suspect.json", prefab);
    error = problem.message;
    return problem.ok();
}

// A suspect on a floor with twenty characters around it, five in front within its view.
struct SensorWorld {
    Engine engine;
    EnemyAI* suspect = nullptr;
    std::string error;

    SensorWorld() {
        AudioSystem::Of(engine).SetMixer(std::make_unique<bench::SilentMixer>());
        Random::InitState(5);
        if (LayerMask::Load().failed()) return;
        content::SuspectPrefab prefab;
        if (!LoadSuspect(prefab, error)) return;
        Floor({0, -0.1f, 0}, {60, 0.2f, 60});
        for (int i = 0; i < 20; ++i) {
            const float x = -9.0f + static_cast<float>(i % 10) * 2.0f;
            const float z = i < 10 ? 6.0f : -6.0f;  // ten ahead, ten behind
            Character({x, kOnMesh, z}, "Player", "swat");
        }
        GameObject* manager = GameObject::Create("AIManager");
        suspect = prefab.Build(Place("suspect"), {}, manager->AddComponent<AIManager>(),
                               nullptr);
        if (!Navigation::Of(engine).Bake()) error = "no navmesh";
    }
};

void BM_VisionSensorTick(benchmark::State& state) {
    SensorWorld world;
    if (!world.suspect || !world.error.empty()) {
        state.SkipWithError(world.error.empty() ? "no suspect" : world.error.c_str());
        return;
    }
    // The suspect stands: its sensor's cost, not a fight's.
    world.suspect->enemyState = EnenmyState::surrender;
    for (int i = 0; i < 120; ++i) world.engine.Step(bench::kFrame);
    SuspectAISensor& sensor = *world.suspect->GetComponent<SuspectAISensor>();
    const bool scan = state.range(0) == 1;
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        if (scan) {
            sensor.Scan();
        } else {
            sensor.timer = 0.0f;
            sensor.Update();
        }
        allocs += bench::Allocations() - before;
        ++runs;
        benchmark::DoNotOptimize(sensor.objects.data());
    }
    state.counters["seen"] = static_cast<double>(sensor.objects.size());
    Report(state, allocs, runs);
}
BENCHMARK(BM_VisionSensorTick)->ArgName("scan")->Arg(0)->Arg(1);

// One suspect's frame in a fight: it sees an officer stand-in, draws, fires, reloads; the
// engine's frame with nothing else in the scene but the floor and the officer.
void BM_SuspectFrame(benchmark::State& state) {
    Engine engine;
    AudioSystem::Of(engine).SetMixer(std::make_unique<bench::SilentMixer>());
    Random::InitState(9);
    if (LayerMask::Load().failed()) {
        state.SkipWithError("layers");
        return;
    }
    content::SuspectPrefab prefab;
    std::string error;
    if (!LoadSuspect(prefab, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Floor({0, -0.1f, 0}, {30, 0.2f, 30});
    SwatAI* officer = Character({0, kOnMesh, 6}, "Player", "swat")->GetComponent<SwatAI>();
    content::MissionSetup::BuildPooler();
    GameObject* manager = GameObject::Create("AIManager");
    EnemyAI* suspect = prefab.Build(Place("suspect"), {}, manager->AddComponent<AIManager>(), nullptr);
    if (!Navigation::Of(engine).Bake()) {
        state.SkipWithError("no navmesh");
        return;
    }
    for (int i = 0; i < 1800; ++i) engine.Step(bench::kFrame);
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        engine.Step(bench::kFrame);
        allocs += bench::Allocations() - before;
        ++frames;
    }
    state.counters["hits_per_s"] = (kOfficerHealth - officer->health) / suspect->damage / (static_cast<double>(1800 + frames) / 60.0);
    Report(state, allocs, frames);
}
BENCHMARK(BM_SuspectFrame);

// The test room with ten suspects (two temperaments), two officer stand-ins in the rooms behind
// the doors drawing their fire, the player walking the main room, and twelve doors.
void BM_MissionFrame10Suspects(benchmark::State& state) {
    bench::TestRoomMission mission;
    if (!mission.player) {
        state.SkipWithError(mission.error.empty() ? "no player in the test room" : mission.error.c_str());
        return;
    }
    content::SuspectPrefab prefab;
    content::DoorPrefab door;
    std::string error;
    if (!LoadSuspect(prefab, error) || content::DoorPrefab::Load("prefabs/door.json", door).failed()) {
        state.SkipWithError(error.empty() ? "door prefab" : error.c_str());
        return;
    }
    // Nine more doors along the main room's south half, closed, none in anyone's way.
    for (int i = 0; i < 9; ++i) {
        content::DoorPrefab::Placement p;
        p.name = "BenchDoor" + std::to_string(i);
        p.position = {-6.0f + 1.5f * static_cast<float>(i), 0.0f, -5.5f};
        door.Build(p, *mission.player, nullptr);
    }
    Transform* holder = &GameObject::Create("BenchHolder")->transform();
    int suspects = 2;
    const EnemyAI* last = nullptr;
    for (int i = 0; i < 8; ++i) {
        const float side = i < 4 ? -1.0f : 1.0f;
        const Vector3 at{side * (2.0f + 1.3f * static_cast<float>(i % 4)), 0.0f, 10.4f};
        const EnemyType type = i % 2 == 0 ? EnemyType::agressive : EnemyType::normal;
        last = prefab.Build(Place("BenchSuspect" + std::to_string(i), at, 180.0f, type), {},
                            AIManager::instance.get(), holder);
        ++suspects;
    }
    const SwatAI* officers[] = {Character({-2.0f, kOnMesh, 7.2f}, "Player", "swat")->GetComponent<SwatAI>(),
                                Character({2.0f, kOnMesh, 7.2f}, "Player", "swat")->GetComponent<SwatAI>()};
    if (!Navigation::Of(mission.engine).Bake()) {
        state.SkipWithError("the test room did not bake");
        return;
    }
    for (int i = 0; i < 1200; ++i) mission.Frame();
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        mission.Frame();
        allocs += bench::Allocations() - before;
        ++frames;
    }
    state.counters["suspects"] = suspects;
    state.counters["hits_per_s"] = (2.0 * kOfficerHealth - officers[0]->health - officers[1]->health) /
                                   last->damage / (static_cast<double>(1200 + frames) / 60.0);
    Report(state, allocs, frames);
}
BENCHMARK(BM_MissionFrame10Suspects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
