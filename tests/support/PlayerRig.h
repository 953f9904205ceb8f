/*
 * Constructing a Rig registers a Feed with the engine's input service, makes the floor, the
 * joystick and the body, and lets Build fill in the Player's fields before the first frame runs. A
 * test then queues input on the Feed, calls Step, and reads the outcome through the Rig's pointers
 * or its recording mixer. Queued input has no effect until a frame polls the Feed. The joystick
 * and the Player component must exist before Build, which uses both.
 */
#pragma once

// Built by hand, not from content::PlayerPrefab: the cases pin hand-picked values the tuned asset would move.
//
// A headless test world for the mission player: a floor, a player rig with its camera pivots,
// a primary and a secondary weapon, audio sources, bars and the fade image, and helpers that
// feed touches and keys between frames.

#include <memory>
#include <string>
#include <vector>

#include "content/ActionTable.h"
#include "foundation/StartUpInventory.h"
#include "foundation/Weapon.h"
#include "interaction/HandleInteraction.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/packages/CameraShaker.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Image.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "support/ExpectNear.h"

namespace player_test {

using namespace platform;
using test_support::ExpectNear;
using test_support::Signed;
using test_support::SignedEuler;

// The length of one Step. A sixtieth has no exact binary form, so repeated sums drift a little;
// expected timers have to be summed the same way, not multiplied out.
constexpr float kDt = 1.0f / 60.0f;
// A step that float sums exactly, so "the first step whose timer exceeds its duration" lands on
// a known frame.
constexpr float kExactDt = 1.0f / 64.0f;

// The timer values an interpolating phase sees, one per step of kDt, accumulated in float as the
// sequence does: 0, dt, 2 dt, ... up to the last one not past the duration.
inline std::vector<float> PhaseTimers(float duration) {
    std::vector<float> timers;
    // The comparison includes the duration itself. For 0.04 the list is 0, 0.0167 and 0.0333, as
    // the next sum, 0.05, is past it. A duration of zero still gives one entry, and a negative one
    // gives none.
    for (float timer = 0.0f; timer <= duration; timer += kDt) timers.push_back(timer);
    return timers;
}

inline GameObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform().SetPosition(position);
    // The position is the box's centre and the size its full extent, so a box 1 high at y -0.5 has
    // its top at y 0.
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

inline GameObject* Child(const std::string& name, Transform& parent, Vector3 localPosition = Vector3::zero()) {
    GameObject* o = GameObject::Create(name);
    // With false the child keeps its local values instead of its world pose, so it takes on the
    // parent's pose and the local position set next is the whole offset.
    o->transform().SetParent(&parent, false);
    o->transform().localPosition = localPosition;
    return o;
}

// An animator whose controller has the given bool and float parameters and one idle state,
// so that what the player sets can be read back.
inline Animator* AddAnimator(GameObject& object, std::initializer_list<const char*> bools,
                             std::initializer_list<const char*> floats = {}) {
    // A controller is built afresh on each call, so animators made here share no parameters or
    // states.
    auto controller = std::make_shared<AnimatorController>();
    for (const char* name : bools) {
        AnimatorController::Parameter p;
        p.name = name;
        p.type = AnimatorController::ParameterType::Bool;
        controller->parameters.push_back(p);
    }
    for (const char* name : floats) {
        AnimatorController::Parameter p;
        p.name = name;
        p.type = AnimatorController::ParameterType::Float;
        controller->parameters.push_back(p);
    }
    AnimatorController::Layer layer;
    layer.name = "Base";
    AnimatorController::State idle;
    idle.name = "idle";
    idle.loop = true;
    // The state is copied into the layer and the layer into the controller, so both must be filled
    // in before they are pushed; later changes to the locals would not reach the animator.
    layer.states.push_back(idle);
    controller->layers.push_back(layer);
    auto* animator = object.AddComponent<Animator>();
    animator->SetController(controller);
    return animator;
}

inline std::shared_ptr<const Weapon> WeaponRecord(const std::string& assetName, const std::string& itemName) {
    auto w = std::make_shared<Weapon>();
    w->name = assetName;
    w->itemName = itemName;
    // The record is made directly here, so its enable hook is called by hand, after both names are
    // set.
    w->OnEnable();
    return w;
}

// Input the test hands over between frames, delivered at the start of the next frame as a
// device would deliver it.
class Feed final : public InputSource {
public:
    // The service is kept for the control scheme calls; queued events go to the service passed to
    // Poll.
    explicit Feed(InputService& service) : service_(service) {}

    void TouchDown(int id, Vector2 p) { events_.push_back({Kind::Down, id, p, KeyCode::None, false}); }
    void TouchMove(int id, Vector2 p) { events_.push_back({Kind::Move, id, p, KeyCode::None, false}); }
    void TouchUp(int id, Vector2 p) { events_.push_back({Kind::Up, id, p, KeyCode::None, false}); }
    void SetKey(KeyCode key, bool down) { events_.push_back({Kind::Key, 0, {}, key, down}); }
    // The event's fields are shared between kinds: a button's number travels in id, and for motion
    // the pixels travel in position.
    void SetMouseButton(int button, bool down) { events_.push_back({Kind::Button, button, {}, KeyCode::None, down}); }
    void AddMouseMotion(Vector2 pixels) { events_.push_back({Kind::Motion, 0, pixels, KeyCode::None, false}); }
    // A key pressed for exactly one frame.
    void Tap(KeyCode key) {
        SetKey(key, true);
        // The release is held apart from the events, because queued beside the press it would be
        // delivered in the same poll and the key would be down for no whole frame.
        pendingUp_.push_back(key);
    }
    ControlScheme controlScheme() const { return service_.controlScheme(); }
    // Takes effect at once, unlike the touches and keys, which wait for the next poll.
    void SetControlScheme(ControlScheme scheme) { service_.SetControlScheme(scheme); }

    void Poll(InputService& input) override {
        // Releases come before the new events. A key tapped before frame 1 goes down in poll 1 and
        // up in poll 2; tapped again between the two, poll 2 sends up and then down, so the second
        // press counts as a new one and ends in poll 3.
        for (KeyCode key : releaseNow_) input.SetKey(key, false);
        releaseNow_.clear();
        for (const Event& e : events_) {
            switch (e.kind) {
                case Kind::Down: input.TouchDown(e.id, e.position); break;
                case Kind::Move: input.TouchMove(e.id, e.position); break;
                case Kind::Up: input.TouchUp(e.id, e.position); break;
                case Kind::Key: input.SetKey(e.key, e.down); break;
                case Kind::Button: input.SetMouseButton(e.id, e.down); break;
                case Kind::Motion: input.AddMouseMotion(e.position); break;
            }
        }
        events_.clear();
        // Keys tapped before this poll become the ones to release in the next. The list was
        // emptied above, so the swap also leaves the pending list empty; otherwise old keys would
        // come round and be released again.
        releaseNow_.swap(pendingUp_);
    }

private:
    enum class Kind { Down, Move, Up, Key, Button, Motion };
    struct Event {
        Kind kind;
        int id;
        Vector2 position;
        KeyCode key;
        bool down;
    };
    InputService& service_;
    std::vector<Event> events_;
    std::vector<KeyCode> pendingUp_;
    std::vector<KeyCode> releaseNow_;
};

struct RigOptions {
    // Centre of the standing capsule; (0, 0.8, 0) puts the body's origin at the feet, where
    // the ground probe starts inside the floor; (0, 0, 0) puts it mid-body.
    Vector3 center{0.0f, 0.8f, 0.0f};
    ControlScheme scheme = ControlScheme::Touch;
    // False leaves the world at frame zero, for a case that must watch the first frames itself.
    bool settle = true;
};

struct Rig {
    Engine engine;
    // Refers to the source handed over to the engine's input service. It is initialised from the
    // engine, so it must stay declared after it.
    Feed& input;
    GameObject* floor = nullptr;
    GameObject* body = nullptr;
    Player* player = nullptr;
    CharacterController* mover = nullptr;
    FloatingJoystick* joystick = nullptr;
    Animator* legsAnim = nullptr;
    GameObject* legs = nullptr;
    GameObject* primary = nullptr;
    GameObject* secondary = nullptr;
    Gun* gun = nullptr;        // the primary's profile
    GameObject* scope = nullptr;
    GameObject* reticle = nullptr;
    GameObject* headObject = nullptr;
    GameObject* shout = nullptr;
    PostProcessVolume* volume = nullptr;
    Image* healthBar = nullptr;
    Image* staminaBar = nullptr;
    Image* fade = nullptr;
    StartUpInventory loadout;
    CameraShaker* shaker = nullptr;

    explicit Rig(RigOptions options = {})
        : input(*InputService::Of(engine).AddSource(std::make_unique<Feed>(InputService::Of(engine)))) {
        // A fixed seed, set before the world is built, makes random choices repeat from run to
        // run.
        Random::InitState(7);
        loadout.secondaryItem = "glock";
        input.SetControlScheme(options.scheme);
        content::ActionTable::Install(InputService::Of(engine).actions());   // the game's default keys
        PhysicsWorld::Of(engine);
        AudioSystem::Of(engine);
        // The top face lies at y 0, and the floor reaches 30 units from the origin along x and z.
        floor = Box("floor", {0, -0.5f, 0}, {60, 1, 60});

        GameObject* stick = GameObject::Create("joystick");
        joystick = stick->AddComponent<FloatingJoystick>();
        content::ActionTable::BindJoystick(*joystick);

        body = GameObject::Create("player");
        body->tag = "Player";
        body->layer = 8;
        {
            // The batch covers adding the components and the whole of Build, and closes before the
            // settling frames, so no frame sees a half-wired player.
            ActivationBatch batch(engine);
            mover = body->AddComponent<CharacterController>();
            mover->height = 1.8f;
            mover->radius = 0.4f;
            mover->center = options.center;
            mover->skinWidth = 0.02f;
            player = body->AddComponent<Player>();
            // The interaction handler the prefab puts beside the player; with no camera in the rig
            // its look test finds nothing, so the interaction button shouts.
            player->handleInteraction = body->AddComponent<HandleInteraction>();
            player->handleInteraction->interactionDistance = 3.0f;
            // Bits 0 and 11 give 1 + 2048 = 2049. Layer 0 is what Box uses by default, so the
            // floor is in the mask; the body's layer, 8, is not.
            player->handleInteraction->mask = 1u << 0 | 1u << 11;
            Build(options);
        }
        if (options.settle) Settle();
    }

    void Build(const RigOptions&) {
        Player& p = *player;
        p.joyStick = joystick;
        // The player keeps the address of the rig's own record, so a test can change the loadout
        // through the rig, and the rig must stay where it was built.
        p.startUpInventory = &loadout;
        Transform& b = body->transform();
        // The pivots form one chain down to the fall pivot, where it splits into the camera and
        // the weapon chain. Moving the view root, peek pivot or fall pivot therefore carries both
        // the camera and the guns.
        GameObject* viewRoot = Child("viewRoot", b, {0, 1.6f, 0});
        GameObject* cameraRoot = Child("cameraRoot", viewRoot->transform());
        GameObject* peekPivot = Child("peekPivot", cameraRoot->transform());
        GameObject* cameraHolder = Child("cameraHolder", peekPivot->transform());
        GameObject* fallPivot = Child("fallPivot", cameraHolder->transform());
        GameObject* camera = Child("worldCamera", fallPivot->transform());
        shaker = camera->AddComponent<CameraShaker>();
        // A sibling of the camera, not its child or parent: kick, run, aim, shoot, recoil and bob
        // offsets move the guns and leave the camera still.
        GameObject* kickPivot = Child("kickPivot", fallPivot->transform());
        GameObject* runPivot = Child("runPivot", kickPivot->transform());
        GameObject* aimPivot = Child("aimPivot", runPivot->transform());
        GameObject* shootPivot = Child("shootPivot", aimPivot->transform());
        GameObject* recoilPivot = Child("recoilPivot", shootPivot->transform());
        GameObject* bobPivot = Child("bobPivot", recoilPivot->transform());
        p.viewRoot = &viewRoot->transform();
        p.cameraRoot = &cameraRoot->transform();
        p.peekPivot = &peekPivot->transform();
        p.cameraHolder = &cameraHolder->transform();
        p.fallPivot = &fallPivot->transform();
        p.worldCamera = &camera->transform();
        p.kickPivot = &kickPivot->transform();
        p.runPivot = &runPivot->transform();
        p.aimPivot = &aimPivot->transform();
        p.shootPivot = &shootPivot->transform();
        p.recoilPivot = &recoilPivot->transform();
        p.bobPivot = &bobPivot->transform();

        primary = MakeGun("m4", "M4", bobPivot->transform());
        secondary = MakeGun("glock", "Glock Pistol", bobPivot->transform());
        gun = primary->GetComponent<Gun>();
        scope = Child("scope", primary->transform());
        scope->SetActive(false);
        reticle = Child("reticle", primary->transform());
        reticle->SetActive(false);
        gun->renderTexture = scope;
        gun->reticle = reticle;
        // The secondary is at index 0 and the primary at index 1, the reverse of the order they
        // are made in.
        p.allWeapons = {secondary, primary};

        // Under the body, not the view root, so the legs turn with the body but do not follow the
        // view's own pitch or peek.
        legs = Child("legs", b);
        legsAnim = AddAnimator(*legs, {"walk", "run", "kick", "jump"}, {"hInput", "vInput"});
        p.legs = legs;
        p.legsAnim = legsAnim;

        p.gunAudioSource = Child("gunAudio", b)->AddComponent<AudioSource>();
        p.footStepAudioSource = Child("footAudio", b)->AddComponent<AudioSource>();
        p.warnAudioSource = Child("warnAudio", b)->AddComponent<AudioSource>();
        shout = Child("warnAudioCollider", b);
        shout->tag = "warnAudioCollider";
        auto* shoutBox = shout->AddComponent<BoxCollider>();
        shoutBox->isTrigger = true;
        // No width or depth, just a height of 2, so the trigger covers no floor area until its
        // size is changed.
        shoutBox->size = {0, 2, 0};
        p.warnAudioCollider = shoutBox;

        headObject = Child("head", viewRoot->transform());
        auto* head = headObject->AddComponent<Rigidbody>();
        // Kinematic, so gravity and contacts do not move the head while it hangs under the view
        // root.
        head->isKinematic = true;
        headObject->SetActive(false);
        p.head = head;

        volume = Child("postProcess", b)->AddComponent<PostProcessVolume>();
        p.postProcessVolume = volume;
        GameObject* hud = GameObject::Create("hud");
        healthBar = Child("health", hud->transform())->AddComponent<Image>();
        staminaBar = Child("stamina", hud->transform())->AddComponent<Image>();
        fade = Child("fade", hud->transform())->AddComponent<Image>();
        // The fade starts as full black, so a case can see it clear from the first frame on.
        fade->color = Color::black();
        // HUD pictures must not swallow touches (the fade covers the whole screen).
        healthBar->raycastTarget = false;
        staminaBar->raycastTarget = false;
        fade->raycastTarget = false;
        p.playerImage = healthBar;
        p.playerStaminaImage = staminaBar;
        p.image = fade;
        p.m_FadeSpeed = 0.5f;

        // The values the scene gives the player (speeds stay at their defaults).
        p.footStepClips = {AudioClip::Placeholder("step1", 0.2f), AudioClip::Placeholder("step2", 0.2f)};
        p.landingClips = {AudioClip::Placeholder("land1", 0.3f), AudioClip::Placeholder("land2", 0.3f)};
        p.warnClips = {AudioClip::Placeholder("warn", 1.0f)};
        p.warnAudioSpread = 12.0f;
        // Walking, running and crouching get different intervals and different volumes, so a
        // recorded step shows which gait made it. At 60 frames a second the intervals are about
        // 30, 18 and 42 frames.
        p.timeBetweenWalkSound = 0.5f;
        p.timeBetweenRunSound = 0.3f;
        p.timeBetweenCrouchSound = 0.7f;
        p.walkSound = 0.4f;
        p.runSound = 0.8f;
        p.crouchSound = 0.2f;
        // Linear from 0 to 1, the curves return their input, so expected offsets can be worked out
        // as plain proportions: halfway in gives half the offset.
        p.runPositionCurve = AnimationCurve::Linear(0, 0, 1, 1);
        p.runRotationCurve = AnimationCurve::Linear(0, 0, 1, 1);
        // A quarter second is 15 steps of kDt, where rounding decides whether the last one falls
        // inside. With kExactDt it is exactly 16 steps, and the 17th is the first past it.
        p.crouchDuration = 0.25f;
        p.peekDuration = 0.2f;
        p.peekAngle = 15.0f;
        p.peekDistance = 0.4f;
        p.fallDuration = 0.1f;
        p.camDuration = 0.2f;
        p.weaponUpDuration = 0.15f;
        p.weaponUpPosition = {0, 0.1f, 0};
        p.weaponUpRotation = {-20, 0, 0};
        // The two pitch limits differ, so a case that reaches one can tell it from the other.
        p.xClamp = 80.0f;
        p.xClampNegative = 70.0f;
        p.sensitivity = 1.0f;
        p.aimSensitivity = 0.5f;
        p.staminaDepletionRate = 10.0f;
        p.staminaRegenRate = 20.0f;
        p.staminaRegenStartTime = 1.0f;
        p.yClamp = 40.0f;
    }

    GameObject* MakeGun(const std::string& asset, const std::string& itemName, Transform& parent) {
        GameObject* o = Child(asset, parent);
        // Switched off before the Gun is added and its values set. Nothing in the rig switches it
        // on again; that is left to the player's own weapon handling.
        o->SetActive(false);
        Gun* g = o->AddComponent<Gun>();
        g->weapon = WeaponRecord(asset, itemName);
        g->realisticReload = true;
        g->magazineSize = 30;
        g->noOfmags = 3;
        g->aimPositionOffset = {0, -0.05f, 0.1f};
        g->aimRotationOffset = {0, 0, 5};
        // The entry pose is no midpoint of the aim pose: its roll is 20 degrees against a final 5,
        // so the two phases are easy to tell apart. The run entry further down is exactly half the
        // run pose.
        g->aimEntryPositionOffset = {0.02f, -0.02f, 0.05f};
        g->aimEntryRotationOffset = {0, 0, 20};
        g->entryAimAnimDuration = 0.1f;
        g->aimAnimDuration = 0.2f;
        g->aimBackAnimDuration = 0.2f;
        g->runPositionOffset = {0.1f, -0.1f, 0};
        g->runRotationOffset = {10, 40, 0};
        g->runEntryPositionOffset = {0.05f, -0.05f, 0};
        g->runEntryRotationOffset = {5, 20, 0};
        g->entryRunAnimDuration = 0.1f;
        g->runAnimDuration = 0.2f;
        g->runBackAnimDuration = 0.2f;
        g->timeBetweenRun = 0.1f;
        g->swayAmount = 2.0f;
        g->swaySmooth = 0.05f;
        g->swayResetSmooth = 0.1f;
        g->swayClampX = 4.0f;
        g->swayClampY = 6.0f;
        // The aimed limits are a quarter of the hip ones, 1 against 4 and 1.5 against 6, so a
        // large input shows which pair was applied.
        g->aimSwayClampX = 1.0f;
        g->aimSwayClampY = 1.5f;
        g->movementSwayAmount = 3.0f;
        g->movementSwayClampX = 2.0f;
        g->movementSwayClampZ = 2.5f;
        g->aimMovementSwayClampX = 0.5f;
        g->aimMovementSwayClampZ = 0.5f;
        g->jumpSwayClampX = 10.0f;
        g->jumpSwaySmooth = 0.1f;
        g->jumpSwayResetSmooth = 0.2f;
        g->walkBobSpeed = 10;
        g->runBobSpeed = 16;
        g->idleBobSpeed = 2;
        g->crouchBobSpeed = 6;
        // Intensity doubles from idle to crouch to walk to run (0.005, 0.01, 0.02, 0.04), and the
        // speeds above rise in the same order.
        g->walkIntensity = 0.02f;
        g->runIntensity = 0.04f;
        g->idleintensity = 0.005f;
        g->crouchIntensity = 0.01f;
        g->bobSmooth = 0.05f;
        g->bobX = AnimationCurve::Linear(0, 0, 1, 1);
        g->bobY = AnimationCurve::Linear(0, 0, 1, 1);
        // Looping is set after the curves are assigned, since assigning replaces the whole curve.
        // The result is a sawtooth: an input of 1.25 reads as 0.25.
        g->bobX.SetLooping(true);
        g->bobY.SetLooping(true);
        g->aimAudioClip = AudioClip::Placeholder("aim", 0.1f);
        g->aimAudioVolume = 0.6f;
        GameObject* pivot = Child("weaponPivot", o->transform());
        g->weaponPivot = &pivot->transform();
        return o;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Steps until a condition holds (at most a limit of frames); the frames it took.
    template <class F>
    int StepUntil(F done, int limit = 2000) {
        int n = 0;
        // The condition is tested before stepping, so one that already holds returns 0. A return
        // equal to the limit usually means it was not met; a case that must know should test the
        // condition again. The default limit is about 33 seconds of game time.
        while (!done() && n < limit) {
            Step();
            ++n;
        }
        return n;
    }
    // Twenty frames, a third of a second, for the body to come to rest on the floor.
    void Settle() { Step(20); }

    // The pointer is used unchecked, so this needs an audio system that plays into a recording
    // mixer.
    RecordingMixer& mixer() { return *AudioSystem::Of(engine).recording(); }
    // The body's origin in the world, not the capsule's centre, which by default is 0.8 higher.
    Vector3 position() const { return body->transform().position(); }
};

}  // namespace player_test
