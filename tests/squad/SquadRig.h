/*
 * Builds a complete small scene in code for each test and then advances it in fixed steps.
 * Constructing a SquadWorld loads the layers, then makes the rooms, door, stack-up sets, entrance
 * and player, then the officers and the manager that refers to them all, and bakes the navigation
 * last. After that a test gives orders on the manager or an officer and calls Frames or
 * RunOperation. Animator parameters start clips, and the clips' timed events call methods by name,
 * so door, weapon and throw steps happen at the times written in the controller text. Sounds end
 * up in a recording mixer that tests can query.
 */
#pragma once

// The squad built by hand for the behaviour tests: two rooms parted by a wall at x = 10 and
// joined by a doorway link at z = 5 with a door on it (its plane's positive side is x > 10), a
// stack-up set on each side, the entrance box, two officers whose clips raise the officer's
// events at known times, the manager with its boxes and voice sets, and a player stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetReader.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/RandomScript.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"
#include "suspects/RagdollBones.h"

namespace squad_test {

using namespace platform;

// Whole numbers of frames add up without rounding: 32 steps are exactly 1 s and 16 exactly 0.5 s,
// so tests can turn seconds into frame counts.
constexpr float kDt = 1.0f / 32.0f;  // exact in binary
// Used both as the entrance box's layer and as a bit of the manager's ray mask; the two must agree
// or the command ray would miss the entrance.
constexpr int kEntranceLayer = 12;

// Base: door, kick, shotgun and the two swap clips, played once from Idle and back at their end.
// Aim (1): the fire loop, Shoot while weighted at least half. Locomotion (2): the walk cycle.
// Throw (3): readied on "throwStart", thrown on "throw" (alone, too).
inline const char* kController = R"({
  "parameters": {"walk": {"type": "bool"}, "idle": {"type": "bool"}, "openDoor": {"type": "bool"},
                 "throwStart": {"type": "bool"}, "throw": {"type": "bool"}, "kick": {"type": "bool"},
                 "shoot": {"type": "bool"}, "shootShotgun": {"type": "bool"}, "unEquip": {"type": "bool"},
                 "equip": {"type": "bool"}, "reload": {"type": "bool"}},
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": {
       "Idle": {"length": 1, "loop": true},
       "OpenDoor": {"length": 1.0, "events": [{"time": 0.05, "call": "DoingSomthingTrueSwat0Parent"},
                    {"time": 0.3, "call": "CheckDoorTrueParent"}, {"time": 0.35, "call": "SwatSpeak2parent"},
                    {"time": 0.5, "call": "OpenDoorParent"}]},
       "Kick": {"length": 0.8, "events": [{"time": 0.4, "call": "BreachDoorParent"}]},
       "UnEquip": {"length": 0.5, "events": [{"time": 0.1, "call": "PlayEquipSound"}, {"time": 0.2, "call": "UnEquipTrue"},
                   {"time": 0.25, "call": "WeaponDeActivate"}]},
       "Equip": {"length": 0.5, "events": [{"time": 0.2, "call": "WeaponActivate"}, {"time": 0.45, "call": "EquipTrue"}]},
       "ShootShotgun": {"length": 0.6, "events": [{"time": 0.1, "call": "ShotgunShoot"},
                        {"time": 0.1, "call": "AiShotGunOpenDoorParent"}, {"time": 0.2, "call": "SetDefaultBools"}]},
       "Reload": {"length": 1, "loop": true}},
     "transitions": [
       {"from": "Idle", "to": "OpenDoor", "conditions": [{"parameter": "openDoor", "mode": "true"}]},
       {"from": "Idle", "to": "Kick", "conditions": [{"parameter": "kick", "mode": "true"}]},
       {"from": "Idle", "to": "UnEquip", "conditions": [{"parameter": "unEquip", "mode": "true"}]},
       {"from": "Idle", "to": "Equip", "conditions": [{"parameter": "equip", "mode": "true"}]},
       {"from": "Idle", "to": "ShootShotgun", "conditions": [{"parameter": "shootShotgun", "mode": "true"}]},
       {"from": "Idle", "to": "Reload", "conditions": [{"parameter": "reload", "mode": "true"}]},
       {"from": "OpenDoor", "to": "Idle", "exitTime": 1.0}, {"from": "Kick", "to": "Idle", "exitTime": 1.0},
       {"from": "UnEquip", "to": "Idle", "exitTime": 1.0}, {"from": "Equip", "to": "Idle", "exitTime": 1.0},
       {"from": "ShootShotgun", "to": "Idle", "exitTime": 1.0}]},
    {"name": "Aim", "states": {"Fire": {"length": 0.25, "loop": true, "events": [{"time": 0.0, "call": "Shoot", "minWeight": 0.5}]}}},
    {"name": "Locomotion", "states": {"Walk": {"length": 0.8, "loop": true,
       "events": [{"time": 0.2, "call": "PlayFootStepSound"}, {"time": 0.6, "call": "PlayFootStepSound"}]}}},
    {"name": "Throw", "defaultState": "Empty", "states": {
       "Empty": {"length": 1, "loop": true},
       "Ready": {"length": 1, "loop": true},
       "Throw": {"length": 1.0, "events": [{"time": 0.1, "call": "SetActiveTrueGrenade"}, {"time": 0.4, "call": "ThrowGrenade"},
                 {"time": 0.4, "call": "SetActiveFalseGrenade"}, {"time": 0.5, "call": "IncreaseCount"},
                 {"time": 0.5, "call": "CanGoTrueParent"}, {"time": 0.9, "call": "stopAnimation"}]}},
     "transitions": [
       {"from": "Empty", "to": "Ready", "conditions": [{"parameter": "throwStart", "mode": "true"}]},
       {"from": "Empty", "to": "Throw", "conditions": [{"parameter": "throw", "mode": "true"}]},
       {"from": "Ready", "to": "Throw", "conditions": [{"parameter": "throw", "mode": "true"}]},
       {"from": "Throw", "to": "Empty", "exitTime": 1.0}]}
  ]
})";

// The controller text is parsed on the first call and the same object is then shared by each
// officer of each world in the process, so nothing may alter it for a single test. A parse error
// is reported just once, in whichever test calls first. EXPECT is used because ASSERT needs a
// function returning void, and this lambda returns a value.
inline AnimatorControllerPtr Controller() {
    static const AnimatorControllerPtr c = [] {
        auto out = std::make_shared<AnimatorController>();
        const AssetError e = AnimatorController::Read(AssetReader::FromString(kController, "controllers/swat.json"), *out);
        EXPECT_TRUE(e.ok()) << e.message;
        return AnimatorControllerPtr(out);
    }();
    return c;
}

// The parent is set first without keeping the world position, then local is written as an offset
// in the parent's frame. For example, the camera's (0, 1, 0) under the player at (4, 0, 5) ends up
// at (4, 1, 5).
inline GameObject* Child(const std::string& name, Transform& parent, Vector3 local = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent, false);
    o->transform().localPosition = local;
    return o;
}

// Makes an object without a parent, so the position is in world space, unlike Child's offset.
inline GameObject* At(const std::string& name, Vector3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    return o;
}

// Indices start at 0, so five clips named "shotClearBang" run from shotClearBang0 to
// shotClearBang4. Tests rely on these names to recognise a set.
inline std::vector<AudioClipPtr> Clips(const std::string& name, int n, float seconds) {
    std::vector<AudioClipPtr> out;
    for (int i = 0; i < n; ++i) out.push_back(AudioClip::Placeholder(name + std::to_string(i), seconds));
    return out;
}

// The flashbang stand-in: a plain thrown body.
inline const Prefab& Flashbang() {
    // The prefab is made once and lives until the process ends, so officers can keep a plain
    // pointer to it. The build function runs on the root of each clone, and the name is the one
    // the throw test searches for.
    static const Prefab p = [] {
        Prefab out;
        out.name = "flashbang";
        out.build = [](GameObject& root) {
            root.AddComponent<SphereCollider>()->radius = 0.05f;
            root.AddComponent<Rigidbody>();
        };
        return out;
    }();
    return p;
}

// Plain pointers that own nothing. All stay null for an officer left out through Options, and none
// are cleared when an officer dies, so they must not be followed after his object is gone.
struct Officer {
    GameObject* root = nullptr;
    SwatAI* ai = nullptr;
    Animator* anim = nullptr;
    NavMeshAgent* agent = nullptr;
    SwatAITargetingSystem* targeting = nullptr;
    GameObject* ragdoll = nullptr;
    AudioSource* voice = nullptr;
};

// Both rooms, the door and its two stack-up sets, the entrance box, the officers, the manager.
struct SquadWorld {
    // Declared first, so the engine exists before the constructor body creates any object in it.
    Engine engine;
    DoorMain* door = nullptr;
    GameObject* leaf = nullptr;
    PositionHolder* negativeSide = nullptr;  // x < 10
    PositionHolder* positiveSide = nullptr;  // x > 10
    EntryController* entrance = nullptr;
    GameObject* playerObject = nullptr;
    AudioSource* playerVoice = nullptr;
    Camera* camera = nullptr;
    Officer officers[2];
    AIManager* manager = nullptr;
    GameObject* boxes[4] = {};  // entrance, interaction, open, breach
    Button* bangButton = nullptr;
    GameObject* weaponHolder = nullptr;

    // A false entry in bothOfficers leaves that Officer empty and the manager's matching
    // references null, without moving the other officer to a different index.
    struct Options {
        bool bothOfficers[2] = {true, true};
        float aiOpenDuration = 0.75f;
        bool locked = false;
    };

    // A separate constructor stands in for a default argument: the member initialisers of the
    // nested Options cannot be used in a default argument until SquadWorld is complete, while a
    // constructor's initialiser list may use them.
    SquadWorld() : SquadWorld(Options{}) {}
    explicit SquadWorld(Options options) {
        EXPECT_TRUE(LayerMask::Load().ok());
        // The floor's top lies at y = 0, since its centre is at -0.1 and it is 0.2 thick. It spans
        // both rooms, from x = -0.1 to 20.1.
        Box("floor", {10.0f, -0.1f, 5.0f}, {20.2f, 0.2f, 10.0f}, true);
        // The wall covers the full depth from z = 0 to 10 with no gap, so the only way between the
        // rooms for an agent is the link.
        Box("wall", {10.0f, 1.5f, 5.0f}, {0.2f, 3.0f, 10.0f}, false);
        GameObject* doorway = At("doorway", {10.0f, 0.0f, 5.0f});
        auto* link = doorway->AddComponent<NavMeshLink>();
        // Link ends are relative to the doorway, giving x = 9.1 and 10.9. The wall's faces are at
        // 9.9 and 10.1, so each end stands 0.8 m clear on the floor of its own room.
        link->startPoint = {-0.9f, 0.0f, 0.0f};
        link->endPoint = {0.9f, 0.0f, 0.0f};
        // The door has to exist before the two holders, which each store a pointer to it.
        BuildDoor(options.aiOpenDuration, options.locked);
        negativeSide = Holder("negative side", -1.0f);
        positiveSide = Holder("positive side", 1.0f);
        // Linked only once both sides exist, so that each can reach the other.
        negativeSide->Neighbour = positiveSide;
        positiveSide->Neighbour = negativeSide;
        // The box fills x 9.4 to 9.8, y 0 to 2 and z 4.3 to 5.7, just on the player's side of the
        // wall and centred on the camera's height and z.
        GameObject* box = At("entrance", {9.6f, 1.0f, 5.0f});
        box->tag = std::string(Tags::Entrance);
        box->layer = kEntranceLayer;
        auto* collider = box->AddComponent<BoxCollider>();
        collider->size = {0.4f, 2.0f, 1.4f};
        collider->isTrigger = true;
        entrance = box->AddComponent<EntryController>();
        entrance->door = &door->gameObject();
        entrance->positionHolder1 = negativeSide;
        entrance->positionHolder2 = positiveSide;
        playerObject = At("player", {4.0f, 0.0f, 5.0f});
        playerVoice = playerObject->AddComponent<AudioSource>();
        // With no play on waking, the mixer's record starts without a sound from this source, and
        // tests can count what the orders cause.
        playerVoice->playOnAwake = false;
        auto* player = playerObject->AddComponent<Player>();
        player->warnAudioSource = playerVoice;
        // The manager needs a Player for its voice source; switched off, the component does not
        // run its own frame updates in these tests.
        player->SetEnabled(false);
        GameObject* eye = Child("camera", playerObject->transform(), {0.0f, 1.0f, 0.0f});
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        eye->transform().SetRotation(Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
        // Made before the officers, because each takes this transform as the place his ragdoll
        // goes to when he dies.
        weaponHolder = At("WeaponHolder", {});
        BuildManager(options);
        // Listed after the manager woke, so the set-up's lock draws leave this door as it is.
        manager->doors = {&door->gameObject()};
        // Baked last, when the floor, wall and link are all present. The officers already exist by
        // then, and tests run two frames before giving them orders.
        EXPECT_TRUE(Navigation::Of(engine).Bake()) << Navigation::Of(engine).bakeError();
    }

    // Both kinds of box feed the navigation bake, but only walkable ones get a collider. The wall
    // therefore shapes paths without stopping rays or bodies.
    static void Box(const char* name, Vector3 center, Vector3 size, bool walkable) {
        GameObject* o = At(name, center);
        auto* source = o->AddComponent<NavMeshSource>();
        source->size = size;
        source->walkable = walkable;
        if (walkable) o->AddComponent<BoxCollider>()->size = size;
    }

    void BuildDoor(float aiOpenDuration, bool locked) {
        GameObject* root = At("door", {10.0f, 0.0f, 5.0f});
        door = root->AddComponent<DoorMain>();
        door->doorAxis = DoorAxis::x;
        // The leaf sits at the root's origin and is a separate object, so the door can move it
        // while the root stays in the doorway.
        leaf = Child("leaf", root->transform());
        door->door = &leaf->transform();
        door->aiOpenDuration = aiOpenDuration;
        door->isLocked = locked;
        door->lookAtPoint = &Child("look", root->transform())->transform();
    }

    // One side's set: stack-up beside the door, approach further back, the room's inner points.
    PositionHolder* Holder(const char* name, float side) {
        // The side argument, -1 or 1, mirrors the x offsets about the wall at x = 10 while z is
        // the same for both. Point a, for instance, is at x = 8.7 on the negative side and 11.3 on
        // the positive side.
        GameObject* o = At(name, {10.0f + side * 1.5f, 0.0f, 5.0f});
        auto* h = o->AddComponent<PositionHolder>();
        auto point = [&](const char* n, float x, float z) {
            return platform::Ref<Transform>(&At(std::string(name) + " " + n, {10.0f + side * x, 0.0f, z})->transform());
        };
        // Points a and b flank the doorway 1 m to either side of z = 5. Their a1 and b1 partners
        // keep the same z but stand 2.2 m further from the wall, and c and d spread 2.5 m to
        // either side.
        h->aPosition = point("a", 1.3f, 4.0f);
        h->bPosition = point("b", 1.3f, 6.0f);
        h->a1Position = point("a1", 3.5f, 4.0f);
        h->b1Position = point("b1", 3.5f, 6.0f);
        h->cPosition = point("c", 3.0f, 2.5f);
        h->dPosition = point("d", 3.0f, 7.5f);
        h->door = door;
        return h;
    }

    Officer MakeOfficer(int index, Vector3 at) {
        // Activation waits until the batch goes out of scope, so the components wake with the
        // fields below already filled in. Without it they would wake as they are added, with those
        // references still null.
        ActivationBatch batch(engine);
        Officer o;
        o.root = At("swat" + std::to_string(index), at);
        o.root->tag = std::string(Tags::Swat);
        o.agent = o.root->AddComponent<NavMeshAgent>();
        o.agent->speed = 2.0f;
        o.anim = o.root->AddComponent<Animator>();
        o.anim->SetController(Controller());
        o.voice = o.root->AddComponent<AudioSource>();
        o.voice->playOnAwake = false;
        o.targeting = o.root->AddComponent<SwatAITargetingSystem>();
        o.ragdoll = Child("ragdoll", o.root->transform());
        auto* bones = o.ragdoll->AddComponent<RagdollBones>();
        // This first ragdoll bone pairs with the first entry of ai.bones below. It starts at
        // height 0 while the living spine is at 1, so a test can tell that the pose was copied on
        // death.
        bones->ragdollBones.emplace_back(&Child("ragdoll spine", o.ragdoll->transform())->transform());
        o.ragdoll->SetActive(false);
        GameObject* spine = Child("spine", o.root->transform(), {0.0f, 1.0f, 0.0f});
        GameObject* shout = Child("shout", o.root->transform());
        auto* shoutBox = shout->AddComponent<BoxCollider>();
        shoutBox->isTrigger = true;
        shoutBox->size = {0.0f, 1.0f, 0.0f};
        o.ai = o.root->AddComponent<SwatAI>();
        SwatAI& ai = *o.ai;
        ai.aITargetingSystem = o.targeting;
        ai.anim = o.anim;
        // Voice and gun share the source on the root, so the mixer's count for the root object
        // covers everything this officer plays.
        ai.swatAudioSource = o.voice;
        ai.gunAudioSource = o.voice;
        ai.ragDoll = o.ragdoll;
        ai.bones = {&spine->transform()};
        ai.weaponHolder = &weaponHolder->transform();
        ai.warnAudioCollider = shoutBox;
        ai.smoothSpeed = 8.0f;
        ai.flashGrenade = &Flashbang();
        ai.grenadeStartPoint = &Child("grenade start", o.root->transform(), {0.0f, 1.5f, 0.3f})->transform();
        ai.throwForce = 2.0f;
        // At 1.4 m the muzzle is level with the upper part of a standing 1.8 m suspect, so a flat
        // shot without scatter meets his capsule.
        ai.bulletTransform = &Child("muzzle", o.root->transform(), {0.2f, 1.4f, 0.5f})->transform();
        ai.Ar = Child("ar", o.root->transform());
        ai.shotGun = Child("shotgun", o.root->transform());
        ai.arBack = Child("ar back", o.root->transform());
        ai.shotgunBack = Child("shotgun back", o.root->transform());
        // With these two hidden, the officer starts with Ar in hand and the shotgun on his back.
        // The swap events trade these four objects in pairs, and exactly one of each weapon's pair
        // should be visible after a full swap.
        ai.shotGun->SetActive(false);
        ai.arBack->SetActive(false);
        ai.footStepClips = Clips("step", 2, 0.2f);
        return o;
    }

    void BuildManager(const Options& options) {
        const Vector3 starts[2] = {{4.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 6.0f}};
        // The officers are made before this function opens its own batch, so they wake before the
        // manager exists. Their links to it are filled in afterwards, which means nothing in their
        // waking may depend on them.
        for (int i = 0; i < 2; ++i)
            if (options.bothOfficers[i]) officers[i] = MakeOfficer(i, starts[i]);
        ActivationBatch batch(engine);
        GameObject* o = At("AIManager", {});
        GameObject* canvas = At("boxes", {});
        const char* names[4] = {"entrance box", "interaction box", "open box", "breach box"};
        for (int i = 0; i < 4; ++i) {
            boxes[i] = Child(names[i], canvas->transform());
            // Hidden from the start, so a visible box in a test means that the manager showed it.
            boxes[i]->SetActive(false);
        }
        bangButton = Child("bang", canvas->transform())->AddComponent<Button>();
        manager = o->AddComponent<AIManager>();
        AIManager& m = *manager;
        // Both entries are added even when an officer is absent, keeping index 0 and 1 in step
        // with swat0 and swat1; an absent one has a null root.
        for (Officer& officer : officers) {
            m.swats.emplace_back(officer.root);
            if (officer.ai) {
                officer.ai->aIManager = manager;
                officer.ai->button = bangButton;
            }
        }
        m.swat0 = officers[0].ai;
        m.swat1 = officers[1].ai;
        m.entranceInteractionBox = boxes[0];
        m.interactionBox = boxes[1];
        m.openEntranceInteractionBox = boxes[2];
        m.breachEntranceInteractionBox = boxes[3];
        m.player = &playerObject->transform();
        m.playerScrit = playerObject->GetComponent<Player>();
        // The shift binds tighter than the bitwise or, so this is 4096 | 1 = 4097: layer 12 for
        // the entrance and layer 0 for the floor. Drop the second bit and the ray could no longer
        // pick a point to walk to.
        m.mask = 1u << kEntranceLayer | 1u;
        m.maxDistance = 30.0f;
        m.timeAfterGetIn = 0.5f;
        m.warnAfterTime = 0.25f;
        m.audioColliderSize = 6.0f;
        m.stoppingDistanceNormal = 1.5f;
        m.noOfBangs = 3;
        // Every set has its own length, so a play's length tells which set it came from.
        m.followMeClips = Clips("followMe", 2, 0.30f);
        m.openAndClearClips = Clips("openAndClear", 2, 0.31f);
        m.openClearBangClips = Clips("openClearBang", 2, 0.32f);
        m.kickAndClearClips = Clips("kickAndClear", 2, 0.33f);
        m.kickClearBangClips = Clips("kickClearBang", 2, 0.34f);
        // Five clips are needed here, since a shotgun order without a flashbang uses index 4
        // directly.
        m.ShotClearBangClips = Clips("shotClearBang", 5, 0.35f);
        m.gotItClips = Clips("gotIt", 2, 0.36f);
        m.doorLockedClips = Clips("doorLocked", 2, 0.37f);
        m.goingInClips = Clips("goingIn", 2, 0.38f);
        m.goThereClips = Clips("goThere", 2, 0.39f);
        m.warnClips = Clips("warn", 2, 0.40f);
    }

    // Null for an officer who was left out, so callers must know which ones the world was built
    // with.
    SwatAI* ai(int i) const { return officers[i].ai; }
    RecordingMixer& mixer() { return *AudioSystem::Of(engine).recording(); }

    // As the boxes do when the command ray rests on the entrance from the player's side.
    void AimAtDoor(bool fromPositiveSide) {
        // Sets the three fields together, as an order needs them to describe one entrance. Use it
        // with command mode off: with the ray resting on the entrance, the next idle frame would
        // pick the side again from the player's position.
        manager->entryController = entrance;
        manager->door = door;
        manager->positionHolder = fromPositiveSide ? positiveSide : negativeSide;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }

    // Runs until the operation is over (or the bound passes); the frames it took, or -1.
    int RunOperation(float seconds) {
        // The fraction is dropped, so 10 s allows 320 frames and 0.1 s allows 3. A time shorter
        // than one frame runs nothing and gives -1.
        const int bound = static_cast<int>(seconds / kDt);
        for (int i = 0; i < bound; ++i) {
            engine.Step(kDt);
            // The flag is read after the step, so the smallest success is 1, and the result times
            // kDt is the simulated time taken.
            if (manager->clearOrderCompleted) return i + 1;
        }
        return -1;
    }
};

// Gives an officer a target without his sensor: a remembered, scored record of `who`.
inline void Target(Officer& o, GameObject& who) {
    // The record must be in memory before scoring, because EvaluateScore works on what the officer
    // remembers.
    o.targeting->memory().RefreshMemory(*o.root, who);
    o.targeting->EvaluateScore();
}

}  // namespace squad_test
