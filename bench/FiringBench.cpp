// The player's shots in the furnished test room: one hit-scan ray into a suspect's torso with
// its damage and blood from the pool, against a bare Bullet ray of the same length from the same
// camera; and the whole frame of the room while the player holds automatic fire on the crates.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "content/SceneTable.h"
#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "suspects/EnemyAI.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Rays timed together between two untimed frames: the pool gets its clones back and the
// gunshot volume's reset runs, as frames would do between shots.
constexpr int kBatch = 8;

using bench::Allocations;
using bench::SilentMixer;
using Clock = std::chrono::steady_clock;

// The room with the player standing still (no input source): only the shots move anything.
struct Room {
    Engine engine;
    Player* player = nullptr;
    EnemyAI* suspect = nullptr;
    std::string error;

    Room() {
        Random::InitState(3);
        content::SceneTable::RegisterAll(engine.scenes());
        InputService::Of(engine).SetControlScheme(ControlScheme::Touch);
        AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
        if (!engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) return;
        if (GameObject* body = GameObject::FindWithTag("Player")) player = body->GetComponent<Player>();
        if (GameObject* west = GameObject::Find("SuspectWest")) suspect = west->GetComponent<EnemyAI>();
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    void Stand(Vector3 feet) {
        player->transform().SetPositionAndRotation(feet + Vector3(0, 0.1f, 0), Quaternion::identity());
        Step(2);
    }
    void Aim(Vector3 point) {
        const Vector3 d = point - player->worldCamera->position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        player->transform().SetRotation(Quaternion::Euler(0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0));
        player->xRotation = -std::atan2(d.y, flat) * Mathf::Rad2Deg;
        Step(1);
    }
    // The west suspect in the main room, 5 m ahead of the player, the view on its torso.
    bool FaceSuspect() {
        if (!player || !suspect || !suspect->agent || !suspect->agent->Warp({-2.0f, 0.0f, 3.0f})) return false;
        Stand({-2.0f, 0.0f, -2.0f});
        Aim(suspect->bones[1]->TransformPoint({0, 0.25f, 0}));
        return true;
    }
    // Between batches: everyone stays alive and the blood goes back to its pool.
    void Tidy() {
        suspect->health = 1.0e9f;
        player->health = 100.0f;
        MyPooler::ObjectPooling::Instance()->ResetPool(PoolTags::BloodFlow);
        Step();
    }
};

void BM_HitScan(benchmark::State& state) {
    Room room;
    if (!room.FaceSuspect()) {
        state.SkipWithError(room.error.empty() ? "no player or suspect in the test room" : room.error.c_str());
        return;
    }
    room.suspect->health = 1.0e9f;
    const float before = room.suspect->health;
    room.player->SendRay();
    if (room.suspect->health >= before) {
        state.SkipWithError("the ray does not reach the suspect");
        return;
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        room.Tidy();
        const uint64_t a = Allocations();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) room.player->SendRay();
        const Clock::time_point end = Clock::now();
        allocs += Allocations() - a;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kBatch);
    }
    state.counters["allocs_per_ray"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations() * kBatch));
}
BENCHMARK(BM_HitScan)->UseManualTime()->Unit(benchmark::kNanosecond);

// The same ray as a bare Bullet ray test: the camera's centre ray, the gun's range, every
// object of the world (the engine's mask filter and hit reading left out).
void BM_HitScanRawRay(benchmark::State& state) {
    Room room;
    if (!room.FaceSuspect()) {
        state.SkipWithError(room.error.empty() ? "no player or suspect in the test room" : room.error.c_str());
        return;
    }
    btCollisionWorld& world = PhysicsWorld::Of(room.engine).bulletWorld();
    const float range = room.player->currentGun->weaponRange;
    int hits = 0;
    for (auto _ : state) {
        room.Tidy();
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            const Ray ray = room.player->cam->ViewportPointToRay(Vector2(0.5f, 0.5f));
            const Vector3 e = ray.origin + ray.direction * range;
            const btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z), to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            hits += cb.hasHit() ? 1 : 0;
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
        const Clock::time_point end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kBatch);
    }
    state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kBatch);
}
BENCHMARK(BM_HitScanRawRay)->UseManualTime()->Unit(benchmark::kNanosecond);

// The whole frame while the rifle fires automatically into the crates: rounds, effects, sound,
// recoil, kick and the stop-run it forces, with the suspects hearing every shot.
void BM_PlayerFrameFiring(benchmark::State& state) {
    Room room;
    if (!room.player || !room.player->currentGun) {
        state.SkipWithError(room.error.empty() ? "no player in the test room" : room.error.c_str());
        return;
    }
    room.Stand({5.5f, 0.0f, 1.5f});
    room.Aim({5.5f, 0.6f, 3.0f});
    Player& player = *room.player;
    Gun& gun = *player.currentGun;
    player.ShootMobile();
    auto frame = [&] {
        gun.mags[static_cast<size_t>(gun.index)] = gun.magazineSize;  // a magazine that never runs dry
        player.health = 100.0f;
        room.engine.Step(kDt);
    };
    // Warm up: the pools have grown to what sustained fire keeps out, every sequence kind has run.
    for (int i = 0; i < 6000; ++i) frame();
    uint64_t allocs = 0;
    uint64_t frames = 0;
    // Automatic fire counts bulletsShot down by one a round and never sets it.
    const int shotBefore = player.bulletsShot;
    for (auto _ : state) {
        const uint64_t a = Allocations();
        frame();
        allocs += Allocations() - a;
        ++frames;
    }
    const int rounds = shotBefore - player.bulletsShot;
    if (!player.shoot || (frames > 60 && rounds == 0)) state.SkipWithError("the rifle did not fire");
    state.counters["rounds_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(rounds) / static_cast<double>(frames) : 0.0);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
}
BENCHMARK(BM_PlayerFrameFiring)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
