/*
 * Builds test scenes for civilians from code, so that each test starts with known references,
 * layers, clips and health. The builders put their objects into the current Engine, which must
 * exist before any of them is called. MakeCivilian wires the parts together and hands back
 * pointers to them; Watcher and Wall then decide whether the civilian is exposed, and Hear
 * delivers a noise straight to its trigger handler. Values that the civilian draws at random have
 * to be scripted before the first frame is stepped.
 */
#pragma once

// Civilians built by hand beside the player rig (steps of 1/60 s): the root with its Hostage,
// animator, voice and shout trigger; one body part; the arrest and report boxes; a one-bone
// ragdoll; and the scoreboard. The civilian's graph ranks arrested over surrender over
// flashed over idle, as the shipped one does, so the surrender clip's CanInteractTrue comes
// even while "flashed" is still up.

#include <memory>
#include <string>

#include "foundation/Tags.h"
#include "interaction/HostageInteraction.h"
#include "interaction/Report.h"
#include "mission/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetReader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/RandomScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "suspects/BodyCollider.h"
#include "suspects/Hostage.h"
#include "suspects/RagdollBones.h"
#include "support/PlayerRig.h"

namespace people_test {

using namespace platform;
using player_test::kDt;

constexpr int kPlayerLayer = 8;
// Civilians stay out of swatLayer, which holds layer 8 alone, so they do not count as the
// characters that expose one another.
constexpr int kCivilianLayer = 13;
constexpr int kWallLayer = 11;  // floors stay off the obstruction masks: lines run at floor height
// A mask with one bit per layer, not a layer number: 1u << 11 is 2048. Passing kWallLayer where a
// mask is expected would select layers 0, 1 and 3 instead.
constexpr uint32_t kWalls = 1u << kWallLayer;

// The surrender clip raises CanInteractTrue at 0.5 s.
inline const char* kCivilianGraph = R"({
  "parameters": {"idle": {"type": "bool"}, "flashed": {"type": "bool"}, "surrender": {"type": "bool"},
                 "arrested": {"type": "bool"}},
  "layers": [{"name": "Base", "defaultState": "Idle",
    "states": {"Idle": {"length": 1, "loop": true}, "Flashed": {"length": 1, "loop": true},
               "Surrender": {"length": 1, "events": [{"time": 0.5, "call": "CanInteractTrue"}]},
               "Arrested": {"length": 1}},
    "transitions": [
      {"from": "any", "to": "Arrested", "conditions": [{"parameter": "arrested", "mode": "true"}]},
      {"from": "any", "to": "Surrender", "conditions": [{"parameter": "surrender", "mode": "true"}, {"parameter": "arrested", "mode": "false"}]},
      {"from": "any", "to": "Flashed", "conditions": [{"parameter": "flashed", "mode": "true"}, {"parameter": "surrender", "mode": "false"}, {"parameter": "arrested", "mode": "false"}]},
      {"from": "any", "to": "Idle", "conditions": [{"parameter": "idle", "mode": "true"}, {"parameter": "flashed", "mode": "false"}, {"parameter": "surrender", "mode": "false"}, {"parameter": "arrested", "mode": "false"}]}]}]
})";

// Parsed once, on the first call, and shared by every civilian afterwards. A parse error is
// therefore reported only in the test that happens to build the first civilian.
inline AnimatorControllerPtr CivilianGraph() {
    static const AnimatorControllerPtr c = [] {
        auto out = std::make_shared<AnimatorController>();
        const AssetError e = AnimatorController::Read(AssetReader::FromString(kCivilianGraph, "controllers/civilian.json"), *out);
        EXPECT_TRUE(e.ok()) << e.message;
        return AnimatorControllerPtr(out);
    }();
    return c;
}

// Plain pointers into the scene that own nothing. They dangle once the civilian is destroyed, so a
// test that kills one should take a Ref to what it still needs.
struct Civilian {
    GameObject* root = nullptr;
    Hostage* hostage = nullptr;
    Animator* anim = nullptr;
    BoxCollider* part = nullptr;
    HostageInteraction* arrestBox = nullptr;
    Report* report = nullptr;
    GameObject* ragdoll = nullptr;
    CapsuleCollider* trigger = nullptr;
};

// Without a parent the local position is also the world position. With one, passing false to
// SetParent keeps the local values, and the offset is then set relative to the parent.
inline GameObject* Node(const std::string& name, Transform* parent, Vector3 local, int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    if (parent) o->transform().SetParent(parent, false);
    o->transform().localPosition = local;
    return o;
}

inline BoxCollider* TriggerBox(GameObject& o, Vector3 size) {
    auto* box = o.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return box;
}

// Built in an activation batch, as prefabs are, so the civilian wakes with its references set.
inline Civilian MakeCivilian(Vector3 at, Player* player = nullptr, Transform* holder = nullptr) {
    EXPECT_TRUE(LayerMask::Load().ok());
    // Stays open until the function returns, so the assignments below are all made before the
    // components wake. It dereferences the current engine, so one must be alive.
    ActivationBatch batch(*Engine::Current());
    Civilian c;
    c.root = Node("civilian", nullptr, at, kCivilianLayer);
    c.root->transform().SetPosition(at);
    // Centred at half its height, the capsule reaches from the floor to 1.9. Its radius of 0.4
    // lets a search sphere touch a civilian standing up to 0.4 outside the sphere's radius.
    c.trigger = c.root->AddComponent<CapsuleCollider>();
    c.trigger->isTrigger = true;
    c.trigger->radius = 0.4f;
    c.trigger->height = 1.9f;
    c.trigger->center = {0, 0.95f, 0};
    c.anim = c.root->AddComponent<Animator>();
    c.anim->SetController(CivilianGraph());
    auto* voice = c.root->AddComponent<AudioSource>();
    voice->playOnAwake = false;
    // The solid body part that takes hits, on a child with its own layer and tag, apart from the
    // root's trigger that hears shouts.
    GameObject* torso = Node("torso", &c.root->transform(), {0, 1.2f, 0}, 14);
    torso->tag = std::string(Tags::MDamage);
    c.part = torso->AddComponent<BoxCollider>();
    c.part->size = {0.4f, 0.6f, 0.25f};
    GameObject* arrest = Node("arrest", &c.root->transform(), {0, 0.9f, 0}, 12);
    TriggerBox(*arrest, {0.7f, 1.8f, 0.7f});
    c.arrestBox = arrest->AddComponent<HostageInteraction>();
    c.arrestBox->player = player;
    GameObject* radio = Node("report", &c.root->transform(), {0, 0.5f, 0.5f}, 12);
    TriggerBox(*radio, {0.5f, 0.3f, 0.5f});
    c.report = radio->AddComponent<Report>();
    c.report->hostage = true;
    c.report->isAlive = true;
    c.report->audioSource = voice;
    c.report->hostageArrestedClips = {AudioClip::Placeholder("hostage_arrested_1", 1.1f),
                                      AudioClip::Placeholder("hostage_arrested_2", 1.3f)};
    c.report->hostageKilledClips = {AudioClip::Placeholder("hostage_killed", 0.9f)};
    c.report->radioClips = {AudioClip::Placeholder("radio_copy", 0.7f)};
    c.ragdoll = Node("ragdoll", &c.root->transform(), {});
    auto* bones = c.ragdoll->AddComponent<RagdollBones>();
    // The only ragdoll bone, the counterpart of the torso, which is the only entry in the
    // civilian's own bones. It sits at the ragdoll's origin, so a copied torso pose is easy to
    // tell from the initial one.
    bones->ragdollBones.emplace_back(&Node("ragdoll torso", &c.ragdoll->transform(), {})->transform());
    // Hidden while the civilian lives. It is a child of the root, so it outlives the root only if
    // it is moved to another parent first.
    c.ragdoll->SetActive(false);
    c.hostage = c.root->AddComponent<Hostage>();
    Hostage& h = *c.hostage;
    h.hostageInteraction = c.arrestBox;
    h.report = c.report;
    h.anim = c.anim;
    h.audioSource = voice;
    h.checkRadius = 10.0f;
    h.swatLayer = 1u << kPlayerLayer;
    h.obstructionMask = kWalls;
    // The clip names matter, since tests ask the recording mixer for them by name.
    h.hostagePleaseClips = {AudioClip::Placeholder("please_1", 0.8f), AudioClip::Placeholder("please_2", 0.9f)};
    h.hostageSurrenderClips = {AudioClip::Placeholder("surrender_1", 0.6f)};
    // The damage tests rely on this start value: a hit of 20 is expected to leave 80.
    h.health = 100.0f;
    h.ragdoll = c.ragdoll;
    h.bones = {&torso->transform()};
    // Null unless the test passes a holder; the death test does, and expects the ragdoll to end up
    // under it.
    h.weaponHolder = holder;
    auto* owner = torso->AddComponent<BodyCollider>();
    owner->hostile = false;
    owner->hostage = true;
    owner->hAi = c.hostage;
    // The arrest box and the Hostage refer to each other. The box is made first, so its side of
    // the link can be set only now that the Hostage exists.
    arrest->GetComponent<HostageInteraction>()->hostage = c.hostage;
    return c;
}

// A shout volume entering the civilian's trigger, delivered as the physics would.
inline void Hear(Hostage& h, std::string_view tag) {
    GameObject* o = GameObject::Create("noise");
    o->tag = std::string(tag);
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Called directly, so the reaction is complete on return and a test can check state and count
    // without stepping a frame. The noise's own position plays no part in whether it is delivered.
    h.OnTriggerEnter(*box);
    Destroy(o);
}

// A character on the player's layer: a capsule standing at a point.
inline GameObject* Watcher(Vector3 at, int layer = kPlayerLayer) {
    GameObject* o = GameObject::Create("watcher");
    o->layer = layer;
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    // The centre at 0.9 is half the height of 1.8, which puts the feet at the given point. The
    // transform itself is at floor height, where the exposure lines run.
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    return o;
}

// The position is the centre of the box and the size its full extent, so a wall 4 high placed at y
// = 0 spans -2 to 2 and covers the floor-height lines.
inline GameObject* Wall(Vector3 at, Vector3 size) {
    GameObject* o = GameObject::Create("wall");
    o->layer = kWallLayer;
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// Nothing here links the manager to a civilian; the death test only creates it in the same engine
// beforehand and reads unAuthorizedForce from it afterwards.
inline GameManager* Scoreboard(int agents = 0) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->noOfAgents = agents;
    return gm;
}

}  // namespace people_test
