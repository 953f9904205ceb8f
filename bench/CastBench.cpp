// The test room's whole frame with the player and N stand-in characters, each with what a
// suspect will carry: a mover kept on the floor, an agent walking between two points, an
// animator whose parameters follow the walk, and a vision check every 0.15 s (an overlap
// query for its targets and three rays toward the player). The per-character cost before the real characters exist; it must
// grow linearly with N and never touch the heap.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

const char* const kController = R"({
  "parameters": {"walk": {"type": "bool"}, "speed": {"type": "float"}},
  "layers": [{"name": "Base", "states": {
      "Idle": {"length": 1.0, "loop": true},
      "Walk": {"length": 0.8, "loop": true}
    }, "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "true"}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "false"}]}
    ]}]
})";

constexpr float kSensePeriod = 0.15f;

class StandIn final : public Component {
public:
    CharacterController* mover = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    const Transform* watched = nullptr;
    Vector3 ends[2];
    int heading = 0;
    float senseIn = 0.0f;
    int sightings = 0;
    int turns = 0;

    void Update() override {
        mover->Move(Vector3(0.0f, -0.05f, 0.0f));  // kept on the floor, as gravity would
        if (!agent->pathPending() && agent->remainingDistance() <= 0.3f) {
            heading = 1 - heading;
            ++turns;
            agent->SetDestination(ends[heading]);
        }
        const float speed = agent->velocity().magnitude();
        animator->SetBool("walk", speed > 0.1f);
        animator->SetFloat("speed", speed);
        senseIn -= Time::deltaTime();
        if (senseIn <= 0.0f) {
            senseIn += kSensePeriod;
            Sense();
        }
    }

private:
    void Sense() {
        const Vector3 eye = transform().position() + Vector3(0.0f, 1.6f, 0.0f);
        // As a suspect's sensor: only its targets' layer, into a buffer of five.
        Collider* near[5];
        sightings += Physics::OverlapSphere(eye, 8.0f, near, LayerMask::Bit(watched->gameObject().layer)) > 0 ? 1 : 0;
        const Vector3 toTarget = watched->position() + Vector3(0.0f, 1.5f, 0.0f) - eye;
        const Vector3 side = Vector3::Cross(Vector3::up(), toTarget).normalized() * 0.3f;
        const Vector3 aims[3] = {toTarget, toTarget + side, toTarget - side};
        RaycastHit hit;
        for (const Vector3& aim : aims)
            if (Physics::Raycast(eye, aim, hit, 20.0f)) ++sightings;
    }
};

// The room's solids as navmesh geometry: the floor to walk on, the rest as obstacles.
void MarkNavigation() {
    const char* const solids[] = {"Floor", "WallNorth", "WallSouth", "WallEast", "WallWest", "Ramp", "Ledge",
                                  "Step",  "CrateA",    "CrateB",    "CrateC",   "Table"};
    for (const char* name : solids) {
        GameObject* o = GameObject::Find(name);
        const BoxCollider* box = o ? o->GetComponent<BoxCollider>() : nullptr;
        if (!box) continue;
        auto* source = o->AddComponent<NavMeshSource>();
        source->size = box->size;
        source->center = box->center;
        source->walkable = std::string_view(name) == "Floor" || std::string_view(name) == "Ramp";
    }
}

// Each stand-in paces its own cell of a grid over the room (eight across, four deep), so
// the room fills evenly as N grows and the cost per character is measured, not a crowd
// jammed into one corner.
StandIn* AddStandIn(int i, const std::shared_ptr<AnimatorController>& controller, const Transform& watched) {
    const Vector3 cell{-4.2f + 1.2f * static_cast<float>(i % 8), 0.0f, -3.0f + 2.0f * static_cast<float>(i / 8 % 4)};
    const Vector3 pace{0.0f, 0.0f, 0.7f};
    GameObject* o = GameObject::Create("StandIn");
    o->transform().SetPosition(cell - pace);
    auto* mover = o->AddComponent<CharacterController>();
    mover->height = 1.8f;
    mover->radius = 0.35f;
    mover->center = {0.0f, 0.9f, 0.0f};
    auto* standIn = o->AddComponent<StandIn>();
    standIn->mover = mover;
    standIn->agent = o->AddComponent<NavMeshAgent>();
    standIn->agent->speed = 1.0f;
    standIn->animator = o->AddComponent<Animator>();
    standIn->animator->SetController(controller);
    standIn->watched = &watched;
    standIn->ends[0] = cell + pace;
    standIn->ends[1] = cell - pace;
    standIn->senseIn = kSensePeriod * static_cast<float>(i) / 32.0f;  // spread over frames
    return standIn;
}

void BM_CastFrame(benchmark::State& state) {
    bench::TestRoomMission mission;
    if (!mission.player) {
        state.SkipWithError(mission.error.empty() ? "no player in scene 0" : mission.error.c_str());
        return;
    }
    auto controller = std::make_shared<AnimatorController>();
    if (AnimatorController::Read(AssetReader::FromString(kController, "cast.json"), *controller).failed()) {
        state.SkipWithError("bad stand-in controller");
        return;
    }
    MarkNavigation();
    std::vector<StandIn*> cast;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) cast.push_back(AddStandIn(i, controller, mission.player->transform()));
    if (!Navigation::Of(mission.engine).Bake()) {
        state.SkipWithError("the test room did not bake");
        return;
    }
    // Warm up: every stand-in has turned at both ends, the buffers have their size.
    for (int i = 0; i < 1200; ++i) mission.Frame();

    uint64_t allocs = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        mission.Frame();
        allocs += bench::Allocations() - before;
        ++frames;
    }
    int sightings = 0;
    int turns = 0;
    for (const StandIn* s : cast) {
        sightings += s->sightings;
        turns += s->turns;
    }
    if (n > 0 && (sightings == 0 || turns <= n)) state.SkipWithError("the stand-ins did not walk and look");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
    state.counters["turns"] = static_cast<double>(turns);
}
BENCHMARK(BM_CastFrame)->Arg(0)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
