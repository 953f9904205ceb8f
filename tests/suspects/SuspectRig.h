#pragma once

// A suspect built by hand for the behaviour tests: its root with the perception trio, an
// animator whose clips send the suspect's events, a hand, a gun (the weapon, with its
// pick-up, body and box), a ragdoll of two bones, the arrest box and the report; and the
// mission's scoreboard.

#include <memory>
#include <string>

#include "foundation/CheckPoints.h"
#include "foundation/Tags.h"
#include "interaction/HostileInteraction.h"
#include "interaction/PickUpGun.h"
#include "interaction/Report.h"
#include "mission/GameManager.h"
#include "perception/SuspectAISensor.h"
#include "perception/SuspectAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/RandomScript.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"
#include "suspects/RagdollBones.h"

namespace suspect_test {

using namespace platform;

constexpr float kDt = 1.0f / 16.0f;
constexpr int kSwatLayer = 10;

// Draw (base): "equip" raises EquipGun at 0.125, EquipTrue at 0.25, CanShootTrue at 0.375.
// Hands up: CanInteractTrue at 0.25. Reload: ReloadCompletedTrue at its end (0.5 s).
// Fire (layer 1): Shoot every 0.25 s while weighted in at least half.
inline const char* kController = R"({
  "parameters": {"idle": {"type": "bool"}, "shoot": {"type": "bool"}, "equip": {"type": "bool"},
                 "walk": {"type": "bool"}, "handsUp": {"type": "bool"}, "aiming": {"type": "bool"},
                 "reload": {"type": "bool"}, "flash": {"type": "bool"}, "arrested": {"type": "bool"}},
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": {
       "Idle": {"length": 1, "loop": true},
       "Equip": {"length": 0.5, "events": [{"time": 0.125, "call": "EquipGun"}, {"time": 0.25, "call": "EquipTrue"},
                                            {"time": 0.375, "call": "CanShootTrue"}]},
       "Aim": {"length": 1, "loop": true},
       "HandsUp": {"length": 1, "events": [{"time": 0.25, "call": "CanInteractTrue"}]},
       "Reload": {"length": 0.5, "events": [{"time": 0.5, "call": "ReloadCompletedTrue"}]}},
     "transitions": [
       {"from": "any", "to": "Equip", "conditions": [{"parameter": "equip", "mode": "true"}]},
       {"from": "any", "to": "Aim", "conditions": [{"parameter": "aiming", "mode": "true"}]},
       {"from": "any", "to": "HandsUp", "conditions": [{"parameter": "handsUp", "mode": "true"}]},
       {"from": "any", "to": "Reload", "conditions": [{"parameter": "reload", "mode": "true"}]},
       {"from": "any", "to": "Idle", "conditions": [{"parameter": "idle", "mode": "true"}]}]},
    {"name": "Fire", "states": {"Fire": {"length": 0.25, "loop": true, "events": [{"time": 0.0, "call": "Shoot", "minWeight": 0.5}]}}},
    {"name": "Walk", "states": {"Still": {"length": 1, "loop": true}}}
  ]
})";

inline AnimatorControllerPtr Controller() {
    static const AnimatorControllerPtr c = [] {
        auto out = std::make_shared<AnimatorController>();
        const AssetError e = AnimatorController::Read(AssetReader::FromString(kController, "controllers/suspect.json"), *out);
        EXPECT_TRUE(e.ok()) << e.message;
        return AnimatorControllerPtr(out);
    }();
    return c;
}

struct Suspect {
    GameObject* root;
    EnemyAI* ai;
    SuspectAITargetingSystem* targeting;
    Animator* anim;
    GameObject* gun;
    GameObject* ragdoll;
    HostileInteraction* arrestBox;
    Report* report;
};

inline GameObject* Child(const std::string& name, Transform& parent, Vector3 local = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent, false);
    o->transform().localPosition = local;
    return o;
}

// Built in an activation batch, as prefabs are, so EnemyAI wakes with its references set.
// With `walker` the root carries a navigation agent.
inline Suspect MakeSuspect(Vector3 at = {}, EnemyType type = EnemyType::normal, bool walker = false) {
    EXPECT_TRUE(LayerMask::Load().ok());
    ActivationBatch batch(*Engine::Current());
    Suspect s{};
    s.root = GameObject::Create("suspect");
    s.root->tag = "enemy";
    s.root->transform().SetPosition(at);
    GameObject* handObject = Child("hand", s.root->transform(), {0.3f, 1.2f, 0.2f});
    s.gun = Child("gun", s.root->transform(), {0.3f, 1.0f, 0.0f});
    s.gun->AddComponent<PickUpGun>();
    auto* gunBody = s.gun->AddComponent<Rigidbody>();
    gunBody->isKinematic = true;
    gunBody->useGravity = false;
    auto* gunBox = s.gun->AddComponent<BoxCollider>();
    gunBox->size = {0.05f, 0.1f, 0.2f};
    GameObject* muzzle = Child("muzzle", s.gun->transform(), {0, 0, 0.15f});
    s.ragdoll = Child("ragdoll", s.root->transform());
    auto* ragdollBones = s.ragdoll->AddComponent<RagdollBones>();
    GameObject* spine = Child("spine", s.root->transform(), {0, 1.0f, 0});
    GameObject* head = Child("head", s.root->transform(), {0, 1.6f, 0});
    for (const char* name : {"ragdoll spine", "ragdoll head"})
        ragdollBones->ragdollBones.emplace_back(&Child(name, s.ragdoll->transform())->transform());
    s.ragdoll->SetActive(false);
    if (walker) s.root->AddComponent<NavMeshAgent>();
    s.anim = s.root->AddComponent<Animator>();
    s.anim->SetController(Controller());
    auto* sensor = s.root->AddComponent<SuspectAISensor>();
    sensor->targetMask = 1u << kSwatLayer;
    sensor->viewDistance = 20.0f;
    s.targeting = s.root->AddComponent<SuspectAITargetingSystem>();
    s.targeting->layerName = "Swat";
    GameObject* arrest = Child("arrest box", s.root->transform());
    s.arrestBox = arrest->AddComponent<HostileInteraction>();
    GameObject* radio = Child("report", s.root->transform());
    s.report = radio->AddComponent<Report>();
    s.ai = s.root->AddComponent<EnemyAI>();
    EnemyAI& ai = *s.ai;
    ai.enemyType = type;
    ai.aITargetingSystem = s.targeting;
    ai.aiSensor = sensor;
    ai.hand = &handObject->transform();
    ai.gun = &s.gun->transform();
    ai.weapon = &s.gun->transform();
    ai.gunRigidbody = gunBody;
    ai.gunCollider = gunBox;
    ai.bulletPoint = &muzzle->transform();
    ai.ragdoll = s.ragdoll;
    ai.bones = {&spine->transform(), &head->transform()};
    ai.swatLayer = 1u << kSwatLayer;
    ai.shootableMask = 1u << kSwatLayer | 1u;
    ai.checkRadius = 10.0f;
    ai.noOfBullets = 3;
    ai.spreadX = 0.0f;
    ai.spreadY = 0.05f;
    ai.damage = 20.0f;
    ai.hostileInteraction = s.arrestBox;
    s.arrestBox->hostile = s.ai;
    ai.report = s.report;
    return s;
}

// An officer stand-in: a capsule on the Swat layer, tagged "swat", with SwatAI and three check points.
inline SwatAI* Officer(Vector3 at) {
    GameObject* o = GameObject::Create("officer");
    o->layer = kSwatLayer;
    o->tag = "swat";
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    auto* points = o->AddComponent<CheckPoints>();
    for (const float h : {0.1f, 1.0f, 1.7f}) points->points.emplace_back(&Child("point", o->transform(), {0, h, 0})->transform());
    return o->AddComponent<SwatAI>();
}

inline GameManager* Scoreboard(int agents) {
    GameObject* o = GameObject::Create("GameManager");
    auto* gm = o->AddComponent<GameManager>();
    gm->noOfAgents = agents;
    return gm;
}

// A noise or shout volume entering the suspect's trigger: delivered as the physics would.
inline void Hear(EnemyAI& ai, std::string_view tag, Vector3 at = {}) {
    GameObject* o = GameObject::Create("noise");
    o->tag = std::string(tag);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    ai.OnTriggerEnter(*box);
    Destroy(o);
}

// Gives the suspect a target without its sensor: a remembered, scored record of `who`.
inline void Target(Suspect& s, GameObject& who) {
    s.targeting->memory().RefreshMemory(*s.root, who);
    s.targeting->EvaluateScore();
}

inline void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

}  // namespace suspect_test
