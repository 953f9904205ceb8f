// Physics costs: rays through our layer against raw Bullet on the same world, overlap queries
// into fixed buffers, the character mover in a furnished room and a step full of moving
// trigger volumes. Bullet's own heap use is counted too (through its allocator hook).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <LinearMath/btAlignedAllocator.h>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

std::atomic<uint64_t> g_bulletAllocations{0};
void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedBulletFree(void* p) { std::free(p); }
struct BulletAllocHook {
    BulletAllocHook() { btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree); }
} g_hook;

uint64_t Allocations() { return bench::AllocationCount() + g_bulletAllocations.load(std::memory_order_relaxed); }

constexpr float kDt = 1.0f / 60.0f;

// A simple repeatable sequence, independent of the engine's shared generator.
struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

GameObject* MakeBox(Vector3 position, Vector3 size, int layer, bool trigger) {
    GameObject* o = GameObject::Create("box");
    o->layer = layer;
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

// 1,000 static boxes scattered over 80 x 80 m, and rays of 30 m between them.
struct BoxField {
    Engine engine;
    std::vector<Vector3> origins, directions;
    BoxField() {
        Lcg rng{12345u};
        for (int i = 0; i < 1000; ++i)
            MakeBox({rng.Range(-40, 40), rng.Range(0, 3), rng.Range(-40, 40)},
                    {rng.Range(0.5f, 2.5f), rng.Range(0.5f, 3.0f), rng.Range(0.5f, 2.5f)}, 0, false);
        for (int i = 0; i < 1024; ++i) {
            origins.push_back({rng.Range(-40, 40), rng.Range(0.2f, 2.5f), rng.Range(-40, 40)});
            const float a = rng.Range(0.0f, 6.2831853f);
            directions.push_back(Vector3(std::sin(a), rng.Range(-0.1f, 0.1f), std::cos(a)).normalized());
        }
        engine.Step(kDt);
    }
};

void BM_RaycastEngine(benchmark::State& state) {
    BoxField field;
    size_t i = 0;
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const size_t k = i++ & 1023u;
        hits += Physics::Raycast(field.origins[k], field.directions[k], hit, 30.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastEngine);

void BM_RaycastBulletRaw(benchmark::State& state) {
    BoxField field;
    btCollisionWorld& world = PhysicsWorld::Current()->bulletWorld();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const size_t k = i++ & 1023u;
        const Vector3 o = field.origins[k];
        const Vector3 e = o + field.directions[k] * 30.0f;
        const btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        world.rayTest(from, to, cb);
        hits += cb.hasHit() ? 1 : 0;
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastBulletRaw);

// 200 characters (capsules on the Player and Swat layers) in a 40 x 40 m house, among 400
// walls and furniture boxes; a vision sensor's query of 12 m into a 5- or 35-slot buffer.
void BM_OverlapSphere(benchmark::State& state) {
    Engine engine;
    Lcg rng{777u};
    for (int i = 0; i < 400; ++i)
        MakeBox({rng.Range(-20, 20), 1.0f, rng.Range(-20, 20)}, {rng.Range(0.3f, 3.0f), 2.0f, rng.Range(0.3f, 3.0f)}, 0,
                false);
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("character");
        o->layer = i % 2 ? 8 : 10;
        o->transform().SetPosition({rng.Range(-20, 20), 0.9f, rng.Range(-20, 20)});
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 1.8f;
    }
    engine.Step(kDt);
    const int capacity = static_cast<int>(state.range(0));
    std::vector<Collider*> buffer(static_cast<size_t>(capacity));
    std::vector<Vector3> centres;
    for (int i = 0; i < 256; ++i) centres.push_back({rng.Range(-20, 20), 1.0f, rng.Range(-20, 20)});
    const uint32_t mask = LayerMask::Bit(8) | LayerMask::Bit(10);
    size_t i = 0;
    int found = 0;
    for (int warm = 0; warm < 64; ++warm) Physics::OverlapSphere(centres[warm & 255], 12.0f, buffer.data(), capacity, mask);
    const uint64_t before = Allocations();
    for (auto _ : state) {
        found += Physics::OverlapSphere(centres[i++ & 255u], 12.0f, buffer.data(), capacity, mask);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["allocs"] = static_cast<double>(Allocations() - before);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(5)->Arg(35);

// The player's mover walking round a furnished 12 x 12 m room: walls, a table, chairs,
// shelves, a low step and a ramp, one Move per frame at walking speed.
void BM_CharacterMove(benchmark::State& state) {
    Engine engine;
    MakeBox({0, -0.5f, 0}, {14, 1, 14}, 0, false);
    MakeBox({6.5f, 1.5f, 0}, {1, 3, 14}, 0, false);
    MakeBox({-6.5f, 1.5f, 0}, {1, 3, 14}, 0, false);
    MakeBox({0, 1.5f, 6.5f}, {14, 3, 1}, 0, false);
    MakeBox({0, 1.5f, -6.5f}, {14, 3, 1}, 0, false);
    MakeBox({0, 3.1f, 0}, {14, 0.2f, 14}, 0, false);  // ceiling
    Lcg rng{99u};
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 0.2618f;
        const float r = 3.0f + rng.Range(-0.3f, 1.8f);
        MakeBox({std::sin(a) * r, 0.4f, std::cos(a) * r}, {rng.Range(0.3f, 1.2f), 0.8f, rng.Range(0.3f, 1.2f)}, 0, false);
    }
    MakeBox({0, 0.1f, 0}, {1.5f, 0.2f, 1.5f}, 0, false);  // a rug-height step in the middle
    GameObject* player = GameObject::Create("player");
    player->layer = 8;
    player->transform().SetPosition({0, 0.3f, -2.0f});
    auto* mover = player->AddComponent<CharacterController>();
    mover->height = 1.8f;
    mover->radius = 0.4f;
    mover->center = {0, 0.9f, 0};
    engine.Step(kDt);
    float angle = 0.0f;
    for (int i = 0; i < 30; ++i) mover->Move({0, -0.1f, 0});
    // A lap first: Bullet sizes its traversal stacks on the first rays and sweeps.
    for (int i = 0; i < 300; ++i) {
        angle += 0.03f;
        mover->Move({std::cos(angle) * 0.07f, -5.0f * kDt, -std::sin(angle) * 0.07f});
    }
    const uint64_t before = Allocations();
    for (auto _ : state) {
        // Round and round a circle of about 2.5 m through the furniture, pressing down.
        angle += 0.03f;
        const Vector3 step(std::cos(angle) * 0.07f, -5.0f * kDt, -std::sin(angle) * 0.07f);
        benchmark::DoNotOptimize(mover->Move(step));
    }
    state.counters["allocs"] = static_cast<double>(Allocations() - before);
    state.counters["grounded"] = mover->isGrounded ? 1.0 : 0.0;
}
BENCHMARK(BM_CharacterMove);

// A physics step with 200 trigger volumes (sound volumes, door sides) moving among 1,000
// static colliders, trigger events and all.
void BM_TriggerStep(benchmark::State& state) {
    Engine engine;
    Lcg rng{4242u};
    for (int i = 0; i < 1000; ++i)
        MakeBox({rng.Range(-40, 40), rng.Range(0, 3), rng.Range(-40, 40)},
                {rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f)}, 0, false);
    std::vector<Transform*> movers;
    std::vector<Vector3> homes;
    for (int i = 0; i < 200; ++i) {
        const Vector3 home{rng.Range(-38, 38), 1.0f, rng.Range(-38, 38)};
        GameObject* o = MakeBox(home, {2, 2, 2}, 15, true);
        movers.push_back(&o->transform());
        homes.push_back(home);
    }
    engine.Step(kDt);
    PhysicsWorld& world = *PhysicsWorld::Current();
    float t = 0.0f;
    for (int warm = 0; warm < 120; ++warm) {
        t += kDt;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->localPosition = homes[i] + Vector3(std::sin(t + static_cast<float>(i)) * 3.0f, 0.0f, std::cos(t * 0.7f) * 3.0f);
        world.OnPhysics(kDt);
    }
    const uint64_t before = Allocations();
    for (auto _ : state) {
        t += kDt;
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->localPosition = homes[i] + Vector3(std::sin(t + static_cast<float>(i)) * 3.0f, 0.0f, std::cos(t * 0.7f) * 3.0f);
        world.OnPhysics(kDt);
    }
    state.counters["allocs"] = static_cast<double>(Allocations() - before);
    // Candidate pairs the broadphase keeps, and how many of them the trigger pass tested.
    state.counters["pairs"] =
        static_cast<double>(world.bulletWorld().getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs());
    const uint64_t saved = world.pairTestsSaved();
    t += kDt;
    for (size_t i = 0; i < movers.size(); ++i)
        movers[i]->localPosition = homes[i] + Vector3(std::sin(t + static_cast<float>(i)) * 3.0f, 0.0f, std::cos(t * 0.7f) * 3.0f);
    world.OnPhysics(kDt);
    state.counters["saved_per_step"] = static_cast<double>(world.pairTestsSaved() - saved);
}
BENCHMARK(BM_TriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
