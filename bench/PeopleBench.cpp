// Civilians, grenades and the bomb in a running mission: a flash going off among twenty
// characters, one shout reaching ten civilians, and a quiet frame of ten civilians, a ticking
// bomb, four resting grenades and thirty idle interactables. Once running none of them
// touches the heap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/BombLayout.h"
#include "content/CivilianPrefab.h"
#include "content/GrenadePrefab.h"
#include "foundation/Tags.h"
#include "interaction/C4.h"
#include "interaction/HostageInteraction.h"
#include "interaction/PickUpGun.h"
#include "interaction/Report.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "suspects/Hostage.h"
#include "suspects/MyExplosion.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

void Report(benchmark::State& state, uint64_t allocs, uint64_t runs) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(runs ? static_cast<double>(allocs) / static_cast<double>(runs) : 0.0);
}

GameObject* Solid(const char* name, Vector3 center, Vector3 size) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(center);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// A watcher on the player's layer: a capsule standing at a point.
void Watcher(Vector3 at) {
    GameObject* o = GameObject::Create("watcher");
    o->layer = LayerMask::NameToLayer("Player");
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
}

struct PeopleWorld {
    Engine engine;
    std::string error;
    std::vector<Hostage*> civilians;
    content::CivilianPrefab civilian;
    content::GrenadePrefab grenades;

    PeopleWorld() {
        AudioSystem::Of(engine).SetMixer(std::make_unique<bench::SilentMixer>());
        Random::InitState(3);
        if (LayerMask::Load().failed()) {
            error = "layers";
            return;
        }
        AssetError problem = content::CivilianPrefab::Load("prefabs/civilian.json", civilian);
        if (problem.ok()) problem = content::GrenadePrefab::Load(content::GrenadePrefab::kAsset, grenades);
        if (problem.failed()) {
            error = problem.message;
            return;
        }
        Solid("floor", {0, -0.25f, 0}, {60, 0.5f, 60});
    }
    Hostage* Civilian(Vector3 at, float yaw) {
        content::CivilianPrefab::Placement p;
        p.name = "civilian " + std::to_string(civilians.size());
        p.position = at;
        p.yaw = yaw;
        civilians.push_back(civilian.Build(p, nullptr));
        return civilians.back();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(bench::kFrame);
    }
};

// A flash among twenty characters with two colliders each, half of them behind a wall: the
// sphere query into the buffer the level sized and a line to every collider found. The light's
// fade, the bang and the shake are one call each; they are left out, so the bursts measured
// back to back leave nothing running.
void BM_GrenadeBurst(benchmark::State& state) {
    PeopleWorld world;
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    Solid("wall", {0, 1.5f, -2.5f}, {12, 3, 0.2f});
    for (int i = 0; i < 20; ++i) {
        const float x = -4.5f + static_cast<float>(i % 10);
        Hostage* h = world.Civilian({x, 0.02f, i < 10 ? 2.5f : -5.0f}, 180.0f);
        auto* second = h->gameObject().AddComponent<CapsuleCollider>();  // a second collider on the character
        second->isTrigger = true;
        second->radius = 0.2f;
        second->height = 0.6f;
        second->center = {0, 1.6f, 0};
    }
    GameObject* flash = Instantiate(world.grenades.Template(GrenadeType::flash, 44), {0, 0.04f, 0}, Quaternion::identity());
    MyExplosion& burst = *flash->GetComponent<MyExplosion>();
    burst.pointLight = nullptr;
    burst.clip = nullptr;
    burst.player = nullptr;
    world.Run(30);
    // First bursts outside the count: Bullet's query stacks grow to the world's depth once.
    for (int i = 0; i < 100; ++i) {
        burst.doOnce = true;
        burst.Update();
    }
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        for (Hostage* h : world.civilians) h->hostageState = HostageState::idle;
        burst.doOnce = true;
        burst.timer = burst.timeAfterExplode;
        const uint64_t before = bench::Allocations();
        burst.Update();
        allocs += bench::Allocations() - before;
        ++runs;
    }
    state.counters["found"] = static_cast<double>(burst.found());
    Report(state, allocs, runs);
}
BENCHMARK(BM_GrenadeBurst);

// One shout reaching ten idle civilians: each tests its exposure, up to five characters found
// and a line to each until one is clear. Arg 0, the mission's cast: the player in the open
// before five of them (a wall hides it from the other five) and two officers behind walls.
// Arg 1, the worst case: five characters in range, all hidden, and a sixth in the open that
// the five slots leave out, so every civilian casts five lines.
void BM_CivilianShout(benchmark::State& state) {
    PeopleWorld world;
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    const bool worst = state.range(0) == 1;
    for (int i = 0; i < 10; ++i) world.Civilian({-4.5f + static_cast<float>(i), 0.02f, 0.0f}, 0.0f);
    if (worst) {
        Solid("wall", {0, 1.5f, 3.0f}, {14, 3, 0.2f});
        for (int i = 0; i < 5; ++i) Watcher({-4.0f + 2.0f * static_cast<float>(i), 0.1f, 5.0f});
        Watcher({6.0f, 0.1f, -4.0f});
    } else {
        Solid("wall", {-2.5f, 1.5f, 2.0f}, {5.2f, 3, 0.2f});   // hides the player from the west five
        Solid("wall", {0, 1.5f, -2.0f}, {14, 3, 0.2f});        // hides the officers
        Watcher({0.0f, 0.1f, 4.0f});                           // the player
        Watcher({-2.0f, 0.1f, -4.0f});                         // two officers
        Watcher({2.0f, 0.1f, -4.0f});
    }
    GameObject* shout = GameObject::Create("shout");
    shout->tag = std::string(Tags::WarnAudioCollider);
    auto* volume = shout->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    world.Run(30);
    for (Hostage* h : world.civilians) h->a = 1 << 30;  // nobody gives up while measured
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        for (Hostage* h : world.civilians) h->OnTriggerEnter(*volume);
        allocs += bench::Allocations() - before;
        ++runs;
    }
    int pressed = 0;
    for (Hostage* h : world.civilians) pressed += h->b > 0;
    state.counters["exposed"] = static_cast<double>(pressed);
    Report(state, allocs, runs);
}
BENCHMARK(BM_CivilianShout)->ArgName("worst")->Arg(0)->Arg(1);

// A quiet frame: ten idle civilians, a ticking bomb, four grenades resting
// after their bursts and thirty idle interactables (the civilians' arrest and report boxes
// and ten dropped guns), each running its own frame step once.
void BM_PeopleSteadyFrame(benchmark::State& state) {
    PeopleWorld world;
    if (!world.error.empty()) {
        state.SkipWithError(world.error.c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) world.Civilian({-9.0f + 2.0f * static_cast<float>(i), 0.02f, 4.0f}, 180.0f);
    std::vector<Interactable*> idle;
    for (Hostage* h : world.civilians) {
        idle.push_back(h->hostageInteraction.get());
        idle.push_back(h->report.get());
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* gun = GameObject::Create("gun");
        gun->transform().SetPosition({-9.0f + 2.0f * static_cast<float>(i), 0.05f, 6.0f});
        idle.push_back(gun->AddComponent<PickUpGun>());
    }
    GameObject* bomb = GameObject::Create("C4");
    C4* c4 = bomb->AddComponent<C4>();
    c4->timeToExplode = 1e9f;
    std::vector<MyExplosion*> resting;
    for (int i = 0; i < 4; ++i) {
        const GrenadeType type = i % 2 ? GrenadeType::smoke : GrenadeType::flash;
        GameObject* g = Instantiate(world.grenades.Template(type, 28), {-3.0f + 2.0f * static_cast<float>(i), 0.3f, -3.0f},
                                    Quaternion::identity());
        resting.push_back(g->GetComponent<MyExplosion>());
    }
    world.Run(10 * 60);  // the grenades burst and settle; the stuns end
    const bool wholeFrame = state.range(0) == 1;
    uint64_t allocs = 0, runs = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        if (wholeFrame) {
            world.engine.Step(bench::kFrame);
            allocs += bench::Allocations() - before;
            ++runs;
            continue;
        }
        for (Hostage* h : world.civilians) h->Update();
        c4->Update();
        for (MyExplosion* g : resting) g->Update();
        for (Interactable* box : idle) box->Update();
        allocs += bench::Allocations() - before;
        ++runs;
    }
    benchmark::DoNotOptimize(c4->timer);
    Report(state, allocs, runs);
}
// Arg 0: the people's own steps; arg 1: the engine's whole frame of that world (dispatch,
// physics with the civilians' swaying parts, animation).
BENCHMARK(BM_PeopleSteadyFrame)->ArgName("wholeFrame")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
