// The squad in a running mission: the officers' and the manager's frame through every step of
// door operations and following, with command mode on (navigation excluded: the officers stand
// without agents, so every arrival holds at once and the steps follow one another as fast as
// the clips allow), and the mission set-up filling the test house.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetError.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"
#include "squad/SwatAI.h"
#include "suspects/Hostage.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject* At(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name);
    if (parent) o->transform().SetParent(parent, false);
    o->transform().SetPosition(at);
    return o;
}

struct SquadScene {
    Engine engine;
    AIManager* manager = nullptr;
    DoorMain* door = nullptr;
    PositionHolder* side = nullptr;
    int order = 0;

    SquadScene() {
        LayerMask::Load();
        AssetError error;
        const AnimatorControllerPtr controller = AnimatorController::LoadShared("controllers/swat.json", error);
        ActivationBatch batch(engine);
        GameObject* root = At("door", {0.0f, 0.0f, 0.0f});
        door = root->AddComponent<DoorMain>();
        door->door = &At("leaf", {}, &root->transform())->transform();
        door->lookAtPoint = &At("look", {}, &root->transform())->transform();
        door->aiOpenDuration = 0.75f;
        PositionHolder* sides[2];
        for (int s = 0; s < 2; ++s) {
            const float z = s == 0 ? -1.0f : 1.0f;
            sides[s] = At("side", {0.0f, 0.0f, z})->AddComponent<PositionHolder>();
            PositionHolder& h = *sides[s];
            for (auto* point : {&h.aPosition, &h.bPosition, &h.cPosition, &h.dPosition, &h.a1Position, &h.b1Position})
                *point = &At("point", {0.5f, 0.0f, z * 1.5f})->transform();
            h.door = door;
        }
        sides[0]->Neighbour = sides[1];
        sides[1]->Neighbour = sides[0];
        side = sides[0];
        GameObject* entrance = At("entrance", {0.0f, 1.0f, 0.0f});
        entrance->tag = std::string(Tags::Entrance);
        entrance->layer = LayerMask::NameToLayer("Trigger");
        auto* box = entrance->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 2.0f, 0.5f};
        auto* entry = entrance->AddComponent<EntryController>();
        entry->door = root;
        entry->positionHolder1 = sides[0];
        entry->positionHolder2 = sides[1];
        GameObject* player = At("player", {0.0f, 0.0f, -4.0f});
        GameObject* eye = At("camera", {0.0f, 1.0f, -4.0f}, &player->transform());
        eye->tag = "MainCamera";
        eye->AddComponent<Camera>();
        manager = At("AIManager", {})->AddComponent<AIManager>();
        manager->player = &player->transform();
        manager->mask = 1u << LayerMask::NameToLayer("Trigger");
        manager->maxDistance = 20.0f;
        manager->timeAfterGetIn = 0.3f;
        manager->noOfBangs = 1 << 30;
        for (int i = 0; i < 2; ++i) {
            GameObject* o = At("swat" + std::to_string(i), {0.5f, 0.0f, -2.0f});
            auto* anim = o->AddComponent<Animator>();
            anim->SetController(controller);
            auto* targeting = o->AddComponent<SwatAITargetingSystem>();
            SwatAI* ai = o->AddComponent<SwatAI>();
            ai->anim = anim;
            ai->aITargetingSystem = targeting;
            ai->aIManager = manager;
            manager->swats.emplace_back(o);
            (i == 0 ? manager->swat0 : manager->swat1) = ai;
        }
    }

    // The next order once the last is over: each method with and without the flashbang, and a
    // follow order between them; the door shut again for the next.
    void NextOrder() {
        AIManager& m = *manager;
        if (!m.clearOrderCompleted) return;
        door->door->SetLocalEulerAngles({});
        door->closed = true;
        door->halfOpened = door->opened = false;
        m.door = door;
        m.positionHolder = side;
        const int method = order % 3;
        const bool nade = (order / 3) % 2 == 1;
        ++order;
        m.followPlayer = order % 4 == 0;
        if (method > 0) {
            m.BreachClearTrue();
            if (method == 1)
                m.KickOpenTrue();
            else
                m.ShotgunOpenTrue();
        }
        if (nade)
            m.OpenAndClearWithNade();
        else
            m.OpenDoorAndClear();
    }
};

void BM_SquadFrame(benchmark::State& state) {
    SquadScene scene;
    scene.manager->canSwatInteract = true;
    for (int i = 0; i < 600; ++i) {
        scene.NextOrder();
        scene.engine.Step(kDt);
    }
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        scene.NextOrder();
        const uint64_t before = bench::AllocationCount();
        scene.engine.Step(kDt);
        allocs += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
    state.counters["orders"] = benchmark::Counter(static_cast<double>(scene.order));
}
BENCHMARK(BM_SquadFrame);

// The set-up filling the test house: twelve suspects and six civilians cloned onto its areas,
// the uniform and the door locks; the areas are refilled and the clones removed between runs.
void BM_MissionSetup(benchmark::State& state) {
    Engine engine;
    Random::InitState(3);
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    if (!engine.LoadSceneNow(content::SceneTable::kTestHouse, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.Step(kDt);
    AIManager& m = *AIManager::instance;
    std::vector<AiSpawner> areas = m.aiSpawner;  // what is left: refilled from the points' root
    std::vector<AiSpawner> full;
    for (const AiSpawner& a : areas) full.push_back(a);
    // The points the first set-up took are back under their area's group.
    if (GameObject* root = engine.Find("SpawnAreas"))
        for (size_t i = 0; i < full.size() && static_cast<int>(i) < root->transform().childCount(); ++i) {
            full[i].enemySpawnList.clear();
            Transform& group = *root->transform().GetChild(static_cast<int>(i));
            for (int p = 0; p < group.childCount(); ++p) full[i].enemySpawnList.emplace_back(group.GetChild(p));
        }
    double cleared = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Both kinds the set-up placed go, or each round adds its civilians to the last round's.
        std::vector<GameObject*> placed;
        GameObject::FindGameObjectsWithTag(Tags::Enemy, placed);
        for (const std::unique_ptr<GameObject>& o : engine.objects())
            if (o->GetComponent<Hostage>() && !o->transform().parent()) placed.push_back(o.get());
        for (GameObject* o : placed) Destroy(o);
        cleared = static_cast<double>(placed.size());
        engine.Step(kDt);
        m.aiSpawner = full;
        state.ResumeTiming();
        m.PopulateMission();
    }
    state.counters["cleared"] = cleared;   // what the last round took away: the whole population
}
BENCHMARK(BM_MissionSetup)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
