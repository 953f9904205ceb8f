/*
 * Turns a player asset into a validated description and that description into a live object tree.
 * Read fills a local prefab section by section, loads the animator controller and weapon profiles
 * it names, and hands the result over through FinishInto at the very end, together with the one
 * nested error all those loads share. Spawn is const and works from the stored description alone,
 * so a prefab has to be read first and can then be spawned more than once. Inside Spawn the order
 * matters: root components come first, then the chain of pivots in which each node is the parent
 * of the next, then the parts hung on them, and the HUD last because it wires itself to the
 * finished player.
 */
#include "content/PlayerPrefab.h"

#include <utility>

#include "content/ContentResolver.h"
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
#include "interaction/HandleInteraction.h"
#include "foundation/CheckPoints.h"
#include "player/Player.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::Vector3;

// Every editor value of the Player, keyed by the field's own name. Fields the asset leaves out
// keep the component's defaults (the movement speeds default to the game's standard ones).
void ReadPlayer(const AssetReader& p, Player& player) { Player::Fields().Read(p, player, &ContentResolver::Instance()); }
// Has the same shape as ReadPlayer because Read passes both as callbacks to Check, which pairs
// each with its own object of the asset.
void ReadInteraction(const AssetReader& o, HandleInteraction& handler) {
    HandleInteraction::Fields().Read(o, handler, &ContentResolver::Instance());
}

// Accepts a null parent, which makes the source a root object whose position is then in world
// space.
platform::AudioSource* Source(const std::string& name, platform::Transform* parent, Vector3 position,
                              float maxDistance, float spatialBlend) {
    platform::GameObject* object = Primitives::Node(name, parent, position);
    // Node leaves the layer alone, so a parented source takes its parent's here; a root source
    // keeps the layer a new object starts with.
    if (parent) object->layer = parent->gameObject().layer;
    platform::AudioSource* source = object->AddComponent<platform::AudioSource>();
    // Keeps the source silent when the player is activated; it sounds only when some code plays
    // it.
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
    // Puts the bottom of the box 0.1 below the root whatever the height: with height 3 the centre
    // is 1.5 - 0.1 = 1.4, so the box spans -0.1 to 2.9. That bottom is also where the default
    // capsule's foot lies.
    box->center = {0.0f, height * 0.5f - 0.1f, 0.0f};
    return box;
}

}  // namespace

// The table is a function-local static, built on the first call and shared by every later one.
// Height and centre have no entry, so the asset cannot change them through it.
const platform::FieldTable& PlayerPrefab::Mover::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Mover>("PlayerPrefab controller")
        .Float("radius", &Mover::radius, {.min = 0.05, .max = 2.0, .unit = "m"})
        .Float("stepOffset", &Mover::stepOffset, {.min = 0.0, .max = 2.0, .unit = "m"})
        .Float("slopeLimit", &Mover::slopeLimit, {.min = 0.0, .max = 90.0, .unit = "deg"})
        .Float("skinWidth", &Mover::skinWidth, {.min = 0.001, .max = 0.5, .unit = "m"});
    return table;
}

// Each plane is checked against its own range only. The ranges overlap, so near 5 with far 2
// passes here and is caught by the comparison in Read.
const platform::FieldTable& PlayerPrefab::Lens::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Lens>("PlayerPrefab camera")
        .Float("fieldOfView", &Lens::fieldOfView, {.min = 10.0, .max = 170.0, .unit = "deg"})
        .Float("nearClipPlane", &Lens::nearClipPlane, {.min = 0.001, .max = 10.0, .unit = "m"})
        .Float("farClipPlane", &Lens::farClipPlane, {.min = 1.0, .max = 100000.0, .unit = "m"});
    return table;
}

// The controller is left out because it names another asset; Read takes its name and loads it
// separately. The minimum size of 0.01 keeps the box from collapsing to zero scale.
const platform::FieldTable& PlayerPrefab::Legs::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Legs>("PlayerPrefab legs")
        .Vector3("position", &Legs::position, {.min = -3.0, .max = 3.0, .unit = "m"})
        .Vector3("size", &Legs::size, {.min = 0.01, .max = 3.0, .unit = "m"})
        .Color("color", &Legs::color);
    return table;
}

// Mass and radius have a lower limit above zero, as the radius becomes the object's scale and the
// mass goes to a rigid body. The two drags have no upper limit.
const platform::FieldTable& PlayerPrefab::Head::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Head>("PlayerPrefab head")
        .Float("mass", &Head::mass, {.min = 0.01, .max = 100.0, .unit = "kg"})
        .Float("radius", &Head::radius, {.min = 0.01, .max = 1.0, .unit = "m"})
        .Float("drag", &Head::drag, {.min = 0.0})
        .Float("angularDrag", &Head::angularDrag, {.min = 0.0});
    return table;
}

const platform::FieldTable& PlayerPrefab::Sounds::Fields() {
    static const platform::FieldTable table = platform::FieldTable::Of<Sounds>("PlayerPrefab sounds")
        .Float("maxDistance", &Sounds::maxDistance, {.min = 1.0, .max = 1000.0, .unit = "m"});
    return table;
}

// Works on a local prefab so that out is touched only by FinishInto, once every section has had
// the chance to record its problems on the reader.
platform::AssetError PlayerPrefab::Read(const AssetReader& file, PlayerPrefab& out) {
    PlayerPrefab prefab;
    prefab.assetName = file.file();
    // The "Player" layer is looked up even if the asset names another, since the fallback argument
    // is evaluated before the call.
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Player"));
    // Height and centre are not editor values: crouching sets 1.1 and 1.8, centre 0.5 and 0.8.
    Mover::Fields().Read(file.Object("controller"), prefab.mover);
    const AssetReader camera = file.Object("camera");
    Lens::Fields().Read(camera, prefab.lens);
    // Compares the planes only when the section read cleanly, so a bad field does not draw a
    // second, misleading message. Equal planes are refused too.
    if (camera.ok() && prefab.lens.farClipPlane <= prefab.lens.nearClipPlane)
        camera.Fail("farClipPlane", "must be beyond nearClipPlane");

    // Other files this one names; the first of their errors is reported after this file's own.
    platform::AssetError nested;
    const AssetReader legs = file.Object("legs");
    const std::string legsController = legs.String("controller");
    Legs::Fields().Read(legs, prefab.legs);
    // Skipped when the legs section has an error, since the controller name may then be unusable.
    if (legs.ok()) prefab.legs.controller = platform::AnimatorController::LoadShared(legsController, nested);

    Head::Fields().Read(file.Object("head"), prefab.head);
    // An optional object: an asset without "sounds" keeps the default distance of 60.
    Sounds::Fields().Read(file.OptionalObject("sounds"), prefab.sounds);
    prefab.volumeHeight = file.FloatOr("volumeHeight", prefab.volumeHeight, {.min = 0.1, .max = 20.0});

    prefab.hud = PlayerHud::Read(file.Object("hud"));

    const AssetReader weapons = file.Array("weapons");
    // The ok test keeps a missing or mistyped array from being reported as an empty one as well.
    if (weapons.ok() && weapons.size() == 0) weapons.Fail("needs at least one weapon");
    for (int i = 0; i < weapons.size(); ++i) {
        const std::string name = weapons.At(i).AsString();
        // Tested after the name is read, so an entry of the wrong type stops the loop before
        // anything is loaded under its name. It also protects nested: the assignment below would
        // otherwise replace an earlier failure, the legs controller's included, with a later
        // success.
        if (!file.ok() || nested.failed()) break;
        WeaponProfile profile;
        nested = WeaponProfile::Load(name, profile);
        prefab.weapons.push_back(std::move(profile));
    }

    const std::string breaching = file.StringOr("breachingShotgun", "");
    // The same guard as in the loop, since this assignment would overwrite an earlier error as
    // well. An absent or empty name leaves the vector empty, which means no breaching shotgun.
    if (file.ok() && nested.ok() && !breaching.empty()) {
        WeaponProfile profile;
        nested = WeaponProfile::Load(breaching, profile);
        prefab.breachingShotgun.push_back(std::move(profile));
    }

    // There is no Player yet, so the values are checked now and kept in player_ until ApplyTo
    // writes them into a real one.
    prefab.player_.Check(file.Object("player"), &ReadPlayer);
    prefab.interaction_.Check(file.Object("interaction"), &ReadInteraction);
    return file.FinishInto(prefab, out, nested);
}

platform::AssetError PlayerPrefab::Load(std::string_view assetName, PlayerPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void PlayerPrefab::ApplyTo(Player& player) const { player_.ApplyTo(player); }

Player* PlayerPrefab::Spawn(Vector3 feet, float yaw, platform::PostProcessVolume* volume) const {
    platform::Engine* engine = platform::Engine::Current();
    // Needs a current engine, which is dereferenced at once. The batch lives until Spawn returns,
    // so it covers the whole construction, HUD included.
    platform::ActivationBatch batch(*engine);

    // The root stands where the capsule's foot would touch the ground, lifted by the skin gap.
    const float footOffset = mover.center.y - mover.height * 0.5f;
    platform::GameObject* root = platform::GameObject::Create("Player");
    root->tag = std::string(Tags::Player);
    root->layer = layer;
    // With the default capsule footOffset is 0.8 - 0.9 = -0.1, so the root goes 0.1 + 0.05 = 0.15
    // above feet and the capsule's bottom ends up 0.05 above the ground, exactly the skin width.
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
    // The asset's values go in before the references assigned below, so those built here have the
    // last word.
    ApplyTo(*player);
    player->characterController = controller;
    // After the Player, so the handler's look test follows the frame's look and move.
    HandleInteraction* handler = root->AddComponent<HandleInteraction>();
    interaction_.ApplyTo(*handler);
    player->handleInteraction = handler;
    player->postProcessVolume = volume;

    // Makes an unrotated child on the player's layer, which Node does not set by itself, and
    // returns its transform so that the next pivot can be hung under it.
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
    // From here down the pivots are children of the camera: they move the weapon within the view
    // but not the view itself, while all motion above the camera carries both.
    player->kickPivot = pivot("kickPivot", *cameraNode);
    player->runPivot = pivot("runPivot", *player->kickPivot);
    player->aimPivot = pivot("aimPivot", *player->runPivot);
    player->shootPivot = pivot("shootPivot", *player->aimPivot);
    player->bobPivot = pivot("bobPivot", *player->shootPivot);
    platform::Transform* holder = pivot("Weapons", *player->bobPivot);
    // Keeps the asset's order in allWeapons, so an index into that list matches the position in
    // the "weapons" array.
    for (const WeaponProfile& profile : weapons) player->allWeapons.push_back(profile.Build(*holder));
    // Runs at most once for a prefab filled by Read. The gun shares the holder with the others but
    // stays out of allWeapons.
    for (const WeaponProfile& profile : breachingShotgun) player->breachingShotgun = profile.Build(*holder);

    // The final false leaves out the collider, so the legs are only drawn and cannot get in the
    // way of the character's capsule.
    platform::GameObject* legsObject = Primitives::Box("Legs", &body, legs.position, {}, legs.size, legs.color, false);
    legsObject->layer = layer;
    platform::Animator* legsAnimator = legsObject->AddComponent<platform::Animator>();
    legsAnimator->SetController(legs.controller);
    player->legs = legsObject;
    player->legsAnim = legsAnimator;

    platform::GameObject* headObject = Primitives::Node("Head", &body, {0.0f, kEyeHeight, 0.0f});
    headObject->layer = layer;
    // The scale is the diameter: radius 0.12 gives 0.24, and the collider's local radius of 0.5
    // times 0.24 is 0.12 again. Changing one without the other would part the collider from the
    // configured radius.
    headObject->transform().localScale = Vector3::one() * (head.radius * 2.0f);
    Primitives::Draw(*headObject, Primitives::Sphere(), legs.color);
    headObject->AddComponent<platform::SphereCollider>()->radius = 0.5f;
    platform::Rigidbody* headBody = headObject->AddComponent<platform::Rigidbody>();
    headBody->mass = head.mass;
    headBody->drag = head.drag;
    headBody->angularDrag = head.angularDrag;
    // Kinematic and inactive, the head neither falls nor shows while the player lives; both have
    // to be undone before physics can drop it.
    headBody->isKinematic = true;
    headObject->SetActive(false);
    player->head = headBody;

    player->gunAudioSource = Source("GunAudio", &body, {0.0f, kEyeHeight, 0.3f}, sounds.maxDistance, 0.0f);
    player->footStepAudioSource = Source("FootStepAudio", &body, {}, sounds.maxDistance, 0.0f);
    player->warnAudioSource = Source("WarnAudio", &body, {0.0f, kEyeHeight, 0.0f}, sounds.maxDistance, 0.0f);
    // Unlike the sources on the body it has no parent, so it does not travel with the player, and
    // its spatial blend is 1 instead of 0.
    player->bulletImpactAudioSource = Source("BulletImpactAudio", nullptr, {}, sounds.maxDistance, 1.0f);
    player->audioCollider = SoundVolume("AudioCollider", Tags::AudioCollider, body, volumeHeight);
    player->warnAudioCollider = SoundVolume("WarnAudioCollider", Tags::WarnAudioCollider, body, volumeHeight);

    // The points suspects test their sight lines against: the legs, the chest and, under the
    // view, the head, so a crouch or a peek moves the top one with the eyes.
    CheckPoints* checkPoints = root->AddComponent<CheckPoints>();
    // Ordered from low to high. The top point is relative to the view: 1.6 + 0.05 = 1.65 above the
    // root when standing with a level view, and 0.95 once a crouch brings viewRoot to 0.9.
    checkPoints->points = {pivot("CheckPointLow", body, {0.0f, 0.4f, 0.0f}),
                           pivot("CheckPointMid", body, {0.0f, 1.1f, 0.0f}),
                           pivot("CheckPointTop", *player->viewRoot, {0.0f, 0.05f, 0.0f})};

    // Build receives nothing but the player, so the interaction handler whose prompt it wires has
    // to be in place by now.
    hud.Build(*player);
    return player;
}

}  // namespace content
