#include "content/PlayerPrefab.h"

#include <utility>

#include "content/LayerNames.h"
#include "content/PlaceholderSounds.h"
#include "content/Primitives.h"
#include "foundation/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/CameraShaker.h"
#include "platform/packages/ShakeParameters.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "player/Player.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::Vector3;

constexpr platform::AssetLimits kNonNegative{.min = 0.0};
constexpr platform::AssetLimits kVolume{.min = 0.0, .max = 1.0};
constexpr platform::AssetLimits kSpeed{.min = 0.0, .max = 50.0};

// Every editor value of the Player, keyed by the field's own name. Fields the asset leaves out
// keep the component's defaults (the movement speeds default to the game's standard ones).
void ReadPlayer(const AssetReader& p, Player& player) {
    // ungrouped
    platform::ShakeParameters::ReadOptional(p, "shakeParams", player.shakeParams);
    platform::ShakeParameters::ReadOptional(p, "grenadeShakeParams", player.grenadeShakeParams);
    platform::ShakeParameters::ReadOptional(p, "kickShake", player.kickShake);
    player.penetrationAmount = p.FloatOr("penetrationAmount", player.penetrationAmount, kNonNegative);
    player.penetrationDistance = p.FloatOr("penetrationDistance", player.penetrationDistance, kNonNegative);
    player.warnClips = PlaceholderSounds::ReadList(p, "warnClips", true);
    player.warnAudioSpread = p.FloatOr("warnAudioSpread", player.warnAudioSpread, kNonNegative);
    player.obstructionMask = LayerNames::ReadMask(p, "obstructionMask", player.obstructionMask);
    player.m_FadeSpeed = p.FloatOr("m_FadeSpeed", player.m_FadeSpeed, {.min = 0.001, .max = 100.0});

    // "PlayerMovement"
    player.walkSpeed = p.FloatOr("walkSpeed", player.walkSpeed, kSpeed);
    player.runSpeed = p.FloatOr("runSpeed", player.runSpeed, kSpeed);
    player.jumpSpeed = p.FloatOr("jumpSpeed", player.jumpSpeed, kSpeed);
    player.crouchSpeed = p.FloatOr("crouchSpeed", player.crouchSpeed, kSpeed);
    player.stickToGroundForce = p.FloatOr("stickToGroundForce", player.stickToGroundForce, kSpeed);
    player.gravityMultiplier = p.FloatOr("gravityMultiplier", player.gravityMultiplier, {.min = 0.0, .max = 10.0});
    player.footStepClips = PlaceholderSounds::ReadList(p, "footStepClips", true);
    player.landingClips = PlaceholderSounds::ReadList(p, "landingClips", true);
    player.timeBetweenWalkSound = p.FloatOr("timeBetweenWalkSound", player.timeBetweenWalkSound, kNonNegative);
    player.timeBetweenRunSound = p.FloatOr("timeBetweenRunSound", player.timeBetweenRunSound, kNonNegative);
    player.timeBetweenCrouchSound = p.FloatOr("timeBetweenCrouchSound", player.timeBetweenCrouchSound, kNonNegative);
    player.walkSound = p.FloatOr("walkSound", player.walkSound, kVolume);
    player.runSound = p.FloatOr("runSound", player.runSound, kVolume);
    player.crouchSound = p.FloatOr("crouchSound", player.crouchSound, kVolume);
    player.landingSound = p.FloatOr("landingSound", player.landingSound, kVolume);
    player.runPositionCurve = p.CurveOr("runPositionCurve", player.runPositionCurve);
    player.runRotationCurve = p.CurveOr("runRotationCurve", player.runRotationCurve);
    player.speedMultiplier = p.FloatOr("speedMultiplier", player.speedMultiplier, {.min = 0.0, .max = 10.0});
    player.isCrouching = p.BoolOr("isCrouching", player.isCrouching);
    player.crouchDuration = p.FloatOr("crouchDuration", player.crouchDuration, kNonNegative);

    // "Timers"
    player.camDuration = p.FloatOr("camDuration", player.camDuration, kNonNegative);
    player.weaponUpDuration = p.FloatOr("weaponUpDuration", player.weaponUpDuration, kNonNegative);
    player.fallDuration = p.FloatOr("fallDuration", player.fallDuration, kNonNegative);
    player.kickAnimDuration = p.FloatOr("kickAnimDuration", player.kickAnimDuration, kNonNegative);
    player.weaponUpPosition = p.Vector3Or("weaponUpPosition", player.weaponUpPosition);
    player.weaponUpRotation = p.Vector3Or("weaponUpRotation", player.weaponUpRotation);

    // "PeekVariables"
    player.peekDuration = p.FloatOr("peekDuration", player.peekDuration, kNonNegative);
    player.peekAngle = p.FloatOr("peekAngle", player.peekAngle, {.min = 0.0, .max = 89.0});
    player.peekDistance = p.FloatOr("peekDistance", player.peekDistance, {.min = 0.0, .max = 2.0});

    // "PlayerLook"
    player.xClamp = p.FloatOr("xClamp", player.xClamp, {.min = 0.0, .max = 90.0});
    player.xClampNegative = p.FloatOr("xClampNegative", player.xClampNegative, {.min = 0.0, .max = 90.0});
    player.sensitivity = p.FloatOr("sensitivity", player.sensitivity, kNonNegative);
    player.aimSensitivity = p.FloatOr("aimSensitivity", player.aimSensitivity, kNonNegative);
    player.sensitivityMultiplier = p.FloatOr("sensitivityMultiplier", player.sensitivityMultiplier, kNonNegative);

    // "HeadBob"
    player.walkHeadBobSpeed = p.FloatOr("walkHeadBobSpeed", player.walkHeadBobSpeed, kNonNegative);
    player.runHeadBobSpeed = p.FloatOr("runHeadBobSpeed", player.runHeadBobSpeed, kNonNegative);
    player.idleHeadBobSpeed = p.FloatOr("idleHeadBobSpeed", player.idleHeadBobSpeed, kNonNegative);
    player.crouchHeadBobSpeed = p.FloatOr("crouchHeadBobSpeed", player.crouchHeadBobSpeed, kNonNegative);
    player.idleHeadBobintensity = p.FloatOr("idleHeadBobintensity", player.idleHeadBobintensity, kNonNegative);
    player.walkHeadBobIntensity = p.FloatOr("walkHeadBobIntensity", player.walkHeadBobIntensity, kNonNegative);
    player.crouchHeadBobIntensity = p.FloatOr("crouchHeadBobIntensity", player.crouchHeadBobIntensity, kNonNegative);
    player.runHeadBobIntensity = p.FloatOr("runHeadBobIntensity", player.runHeadBobIntensity, kNonNegative);
    player.headBobSmooth = p.FloatOr("headBobSmooth", player.headBobSmooth, kNonNegative);
    player.headBobRotSmooth = p.FloatOr("headBobRotSmooth", player.headBobRotSmooth, kNonNegative);
    player.headBobX = p.CurveOr("headBobX", player.headBobX);
    player.headBobY = p.CurveOr("headBobY", player.headBobY);
    player.headJumpSwayClamp = p.FloatOr("headJumpSwayClamp", player.headJumpSwayClamp, kNonNegative);
    player.headJumpSwayReset = p.FloatOr("headJumpSwayReset", player.headJumpSwayReset, kNonNegative);
    player.headJumpSwaySmooth = p.FloatOr("headJumpSwaySmooth", player.headJumpSwaySmooth, kNonNegative);

    // "Weapon Variables"
    player.shootableMask = LayerNames::ReadMask(p, "shootableMask", player.shootableMask);

    // "Player Vitals" and "Stamina"
    player.health = p.FloatOr("health", player.health, {.min = 0.0, .max = 100.0});
    player.bloodDecreaseByTime = p.FloatOr("bloodDecreaseByTime", player.bloodDecreaseByTime, kNonNegative);
    player.staminaDepletionRate = p.FloatOr("staminaDepletionRate", player.staminaDepletionRate, kNonNegative);
    player.staminaRegenRate = p.FloatOr("staminaRegenRate", player.staminaRegenRate, kNonNegative);
    player.staminaRegenStartTime = p.FloatOr("staminaRegenStartTime", player.staminaRegenStartTime, kNonNegative);

    // "References" and "Effects"
    player.woodImpactSound = PlaceholderSounds::ReadOptional(p, "woodImpactSound");
    player.yClamp = p.FloatOr("yClamp", player.yClamp, {.min = 0.0, .max = 180.0});
    player.positive = p.BoolOr("positive", player.positive);
    player.arresting = p.BoolOr("arresting", player.arresting);
    player.bleeding = p.BoolOr("bleeding", player.bleeding);
}

PlayerPrefab::Mover ReadMover(const AssetReader& m) {
    PlayerPrefab::Mover mover;
    // Height and centre are not editor values: crouching sets 1.1 and 1.8, centre 0.5 and 0.8.
    mover.radius = m.FloatOr("radius", mover.radius, {.min = 0.05, .max = 2.0});
    mover.stepOffset = m.FloatOr("stepOffset", mover.stepOffset, {.min = 0.0, .max = 2.0});
    mover.slopeLimit = m.FloatOr("slopeLimit", mover.slopeLimit, {.min = 0.0, .max = 90.0});
    mover.skinWidth = m.FloatOr("skinWidth", mover.skinWidth, {.min = 0.001, .max = 0.5});
    return mover;
}

PlayerPrefab::Lens ReadLens(const AssetReader& c) {
    PlayerPrefab::Lens lens;
    lens.fieldOfView = c.FloatOr("fieldOfView", lens.fieldOfView, {.min = 10.0, .max = 170.0});
    lens.nearClipPlane = c.FloatOr("nearClipPlane", lens.nearClipPlane, {.min = 0.001, .max = 10.0});
    lens.farClipPlane = c.FloatOr("farClipPlane", lens.farClipPlane, {.min = 1.0, .max = 100000.0});
    if (c.ok() && lens.farClipPlane <= lens.nearClipPlane) c.Fail("farClipPlane", "must be beyond nearClipPlane");
    return lens;
}

platform::AudioSource* Source(const std::string& name, platform::Transform* parent, Vector3 position,
                              float maxDistance, float spatialBlend) {
    platform::GameObject* object = Primitives::Node(name, parent, position);
    if (parent) object->layer = parent->gameObject().layer;
    platform::AudioSource* source = object->AddComponent<platform::AudioSource>();
    source->playOnAwake = false;
    source->maxDistance = maxDistance;
    source->spatialBlend = spatialBlend;
    return source;
}

// A trigger box that a sound grows: zero wide and deep until a shot or a shout widens it.
platform::BoxCollider* SoundVolume(const std::string& name, std::string_view tag, platform::Transform& parent,
                                   float height) {
    platform::GameObject* object = Primitives::Node(name, &parent);
    object->tag = std::string(tag);
    // Out of every ray and probe: only the trigger events of suspects and civilians matter.
    object->layer = LayerNames::Require("Ignore Raycast");
    platform::BoxCollider* box = object->AddComponent<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.0f, height, 0.0f};
    box->center = {0.0f, height * 0.5f - 0.1f, 0.0f};
    return box;
}

}  // namespace

platform::AssetError PlayerPrefab::Read(const AssetReader& file, PlayerPrefab& out) {
    PlayerPrefab prefab;
    prefab.assetName = file.file();
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Player"));
    prefab.mover = ReadMover(file.Object("controller"));
    prefab.lens = ReadLens(file.Object("camera"));

    // Other files this one names; the first of their errors is reported after this file's own.
    platform::AssetError nested;
    const AssetReader legs = file.Object("legs");
    const std::string legsController = legs.String("controller");
    prefab.legs.position = legs.Vector3Or("position", prefab.legs.position, {.min = -3.0, .max = 3.0});
    prefab.legs.size = legs.Vector3Or("size", prefab.legs.size, {.min = 0.01, .max = 3.0});
    prefab.legs.color = legs.ColorOr("color", prefab.legs.color);
    if (legs.ok()) prefab.legs.controller = platform::AnimatorController::LoadShared(legsController, nested);

    const AssetReader head = file.Object("head");
    prefab.head.mass = head.FloatOr("mass", prefab.head.mass, {.min = 0.01, .max = 100.0});
    prefab.head.radius = head.FloatOr("radius", prefab.head.radius, {.min = 0.01, .max = 1.0});
    prefab.head.drag = head.FloatOr("drag", prefab.head.drag, kNonNegative);
    prefab.head.angularDrag = head.FloatOr("angularDrag", prefab.head.angularDrag, kNonNegative);

    const AssetReader sounds = file.OptionalObject("sounds");
    prefab.sounds.maxDistance = sounds.FloatOr("maxDistance", prefab.sounds.maxDistance, {.min = 1.0, .max = 1000.0});
    prefab.volumeHeight = file.FloatOr("volumeHeight", prefab.volumeHeight, {.min = 0.1, .max = 20.0});

    prefab.hud = PlayerHud::Read(file.Object("hud"));

    const AssetReader weapons = file.Array("weapons");
    if (weapons.ok() && weapons.size() == 0) weapons.Fail("needs at least one weapon");
    for (int i = 0; i < weapons.size(); ++i) {
        const std::string name = weapons.At(i).AsString();
        if (!file.ok() || nested.failed()) break;
        WeaponProfile profile;
        nested = WeaponProfile::Load(name, profile);
        prefab.weapons.push_back(std::move(profile));
    }

    // The Player's values are checked by reading them into a scratch component; Spawn reads
    // the same checked object again into the real one.
    const AssetReader player = file.Object("player");
    Player scratch;
    ReadPlayer(player, scratch);

    const platform::AssetError error = file.Finish();
    if (error.failed()) return error;
    if (nested.failed()) return nested;
    prefab.player_ = player;
    out = std::move(prefab);
    return {};
}

platform::AssetError PlayerPrefab::Load(std::string_view assetName, PlayerPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void PlayerPrefab::ApplyTo(Player& player) const { ReadPlayer(player_, player); }

Player* PlayerPrefab::Spawn(Vector3 feet, float yaw, platform::PostProcessVolume* volume) const {
    platform::Engine* engine = platform::Engine::Current();
    platform::ActivationBatch batch(*engine);

    // The root stands where the capsule's foot would touch the ground, lifted by the skin gap.
    const float footOffset = mover.center.y - mover.height * 0.5f;
    platform::GameObject* root = platform::GameObject::Create("Player");
    root->tag = std::string(Tags::Player);
    root->layer = layer;
    root->transform().SetPositionAndRotation(feet + Vector3(0.0f, -footOffset + mover.skinWidth, 0.0f),
                                             platform::Quaternion::Euler(0.0f, yaw, 0.0f));
    platform::CharacterController* controller = root->AddComponent<platform::CharacterController>();
    controller->height = mover.height;
    controller->radius = mover.radius;
    controller->center = mover.center;
    controller->stepOffset = mover.stepOffset;
    controller->slopeLimit = mover.slopeLimit;
    controller->skinWidth = mover.skinWidth;
    Player* player = root->AddComponent<Player>();
    ApplyTo(*player);
    player->characterController = controller;
    player->postProcessVolume = volume;

    auto pivot = [&](const char* name, platform::Transform& parent, Vector3 position = {}) {
        platform::GameObject* node = Primitives::Node(name, &parent, position);
        node->layer = layer;
        return &node->transform();
    };
    platform::Transform& body = root->transform();
    player->viewRoot = pivot("viewRoot", body, {0.0f, kEyeHeight, 0.0f});
    player->cameraRoot = pivot("cameraRoot", *player->viewRoot);
    player->peekPivot = pivot("peekPivot", *player->cameraRoot);
    player->cameraHolder = pivot("cameraHolder", *player->peekPivot);
    player->fallPivot = pivot("fallPivot", *player->cameraHolder);
    player->recoilPivot = pivot("recoilPivot", *player->fallPivot);
    player->zRotPivot = pivot("zRotPivot", *player->recoilPivot);
    platform::Transform* cameraNode = pivot("worldCamera", *player->zRotPivot);
    cameraNode->gameObject().tag = "MainCamera";
    platform::Camera* camera = cameraNode->gameObject().AddComponent<platform::Camera>();
    camera->fieldOfView = lens.fieldOfView;
    camera->nearClipPlane = lens.nearClipPlane;
    camera->farClipPlane = lens.farClipPlane;
    cameraNode->gameObject().AddComponent<platform::AudioListener>();
    cameraNode->gameObject().AddComponent<platform::CameraShaker>();
    player->worldCamera = cameraNode;
    player->kickPivot = pivot("kickPivot", *cameraNode);
    player->runPivot = pivot("runPivot", *player->kickPivot);
    player->aimPivot = pivot("aimPivot", *player->runPivot);
    player->shootPivot = pivot("shootPivot", *player->aimPivot);
    player->bobPivot = pivot("bobPivot", *player->shootPivot);
    platform::Transform* holder = pivot("Weapons", *player->bobPivot);
    for (const WeaponProfile& profile : weapons) player->allWeapons.push_back(profile.Build(*holder));

    platform::GameObject* legsObject = Primitives::Box("Legs", &body, legs.position, {}, legs.size, legs.color, false);
    legsObject->layer = layer;
    platform::Animator* legsAnimator = legsObject->AddComponent<platform::Animator>();
    legsAnimator->SetController(legs.controller);
    player->legs = legsObject;
    player->legsAnim = legsAnimator;

    platform::GameObject* headObject = Primitives::Node("Head", &body, {0.0f, kEyeHeight, 0.0f});
    headObject->layer = layer;
    headObject->transform().localScale = Vector3::one() * (head.radius * 2.0f);
    Primitives::Draw(*headObject, Primitives::Sphere(), legs.color);
    headObject->AddComponent<platform::SphereCollider>()->radius = 0.5f;
    platform::Rigidbody* headBody = headObject->AddComponent<platform::Rigidbody>();
    headBody->mass = head.mass;
    headBody->drag = head.drag;
    headBody->angularDrag = head.angularDrag;
    headBody->isKinematic = true;
    headObject->SetActive(false);
    player->head = headBody;

    player->gunAudioSource = Source("GunAudio", &body, {0.0f, kEyeHeight, 0.3f}, sounds.maxDistance, 0.0f);
    player->footStepAudioSource = Source("FootStepAudio", &body, {}, sounds.maxDistance, 0.0f);
    player->warnAudioSource = Source("WarnAudio", &body, {0.0f, kEyeHeight, 0.0f}, sounds.maxDistance, 0.0f);
    player->bulletImpactAudioSource = Source("BulletImpactAudio", nullptr, {}, sounds.maxDistance, 1.0f);
    player->audioCollider = SoundVolume("AudioCollider", Tags::AudioCollider, body, volumeHeight);
    player->warnAudioCollider = SoundVolume("WarnAudioCollider", Tags::WarnAudioCollider, body, volumeHeight);

    hud.Build(*player);
    return player;
}

}  // namespace content
