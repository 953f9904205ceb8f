/*
 * Turns a walker asset into checked values, then builds the scene objects from them. Load opens
 * the asset and passes it to Read, which fills a local prefab, loads the legs controller and the
 * weapon profiles from their own files, and ends in FinishInto with the first error those files
 * gave. Spawn needs only the stored values, a position and a heading. It wires a PlayerLobby to
 * its camera, weapons, legs, footstep source and HUD, and returns it.
 */
#include "content/WalkerPrefab.h"

#include <utility>

#include "content/ActionTable.h"
#include "content/ContentResolver.h"
#include "content/LayerNames.h"
#include "content/Primitives.h"
#include "lobby/PlayerLobby.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::Vector3;

// Handed to Check by Read. Unlike the reader for a Gun, it adds no rules across fields beyond what
// the field table itself checks.
void ReadWalker(const AssetReader& w, PlayerLobby& walker) {
    PlayerLobby::Fields().Read(w, walker, &ContentResolver::Instance());
}

// Takes the parent's layer at the time of the call, so the parent's layer must be set first.
// Callers add the RectTransform themselves.
platform::GameObject* UiNode(const std::string& name, platform::Transform& parent) {
    platform::GameObject* object = platform::GameObject::Create(name);
    object->layer = parent.gameObject().layer;
    object->transform().SetParent(&parent, false);
    return object;
}

}  // namespace

platform::AssetError WalkerPrefab::Read(const AssetReader& file, WalkerPrefab& out) {
    WalkerPrefab prefab;
    prefab.assetName = file.file();
    // The "Player" layer is looked up even when the asset names its own, because the fallback is
    // evaluated before the call.
    prefab.layer = LayerNames::ReadLayer(file, "layer", LayerNames::Require("Player"));
    PlayerPrefab::Mover::Fields().Read(file.Object("controller"), prefab.mover);
    PlayerPrefab::Lens::Fields().Read(file.Object("camera"), prefab.lens);
    platform::AssetError nested;
    const AssetReader legs = file.Object("legs");
    const std::string legsController = legs.String("controller");
    PlayerPrefab::Legs::Fields().Read(legs, prefab.legs);
    if (legs.ok()) prefab.legs.controller = platform::AnimatorController::LoadShared(legsController, nested);
    // The member's own default is the fallback: an asset without this key keeps 30.
    prefab.soundDistance = file.FloatOr("soundDistance", prefab.soundDistance, {.min = 1.0, .max = 1000.0});
    prefab.fadeColor = file.ColorOr("fadeColor", prefab.fadeColor);
    const AssetReader joystick = file.Object("joystick");
    prefab.joystickRadius = joystick.FloatOr("radius", prefab.joystickRadius, {.min = 1.0, .max = 2000.0});
    prefab.joystickDeadZone = joystick.FloatOr("deadZone", prefab.joystickDeadZone, {.min = 0.0, .max = 0.9});

    const AssetReader weapons = file.Array("weapons");
    // nested is assigned on each pass, so going on after a failure would let a later good profile
    // overwrite the error. An error from the legs controller skips the loop for the same reason.
    for (int i = 0; i < weapons.size() && file.ok() && nested.ok(); ++i) {
        WeaponProfile profile;
        nested = WeaponProfile::Load(weapons.At(i).AsString(), profile);
        prefab.weapons.push_back(std::move(profile));
    }
    prefab.walker_.Check(file.Object("walker"), &ReadWalker);
    return file.FinishInto(prefab, out, nested);
}

platform::AssetError WalkerPrefab::Load(std::string_view assetName, WalkerPrefab& out) {
    return Read(platform::Assets::Open(assetName), out);
}

// Needs a current Engine, which is dereferenced at once. The prefab is not changed, so it can
// spawn again; each call makes its own walker and its own HUD.
PlayerLobby* WalkerPrefab::Spawn(Vector3 feet, float yaw) const {
    // Lives until Spawn returns, so its scope covers the components added below and the values
    // assigned to them afterwards.
    platform::ActivationBatch batch(*platform::Engine::Current());
    // Height of the capsule's bottom relative to the root, negative when below it. With center.y 0
    // and height 2 it is -1, so a skinWidth of 0.08 puts the root 1.08 above feet and the
    // capsule's bottom 0.08 above it.
    const float footOffset = mover.center.y - mover.height * 0.5f;
    platform::GameObject* root = platform::GameObject::Create("Walker");
    root->layer = layer;
    root->transform().SetPositionAndRotation(feet + Vector3(0.0f, -footOffset + mover.skinWidth, 0.0f),
                                             platform::Quaternion::Euler(0.0f, yaw, 0.0f));
    auto* controller = root->AddComponent<platform::CharacterController>();
    controller->height = mover.height;
    controller->radius = mover.radius;
    controller->center = mover.center;
    controller->stepOffset = mover.stepOffset;
    controller->slopeLimit = mover.slopeLimit;
    controller->skinWidth = mover.skinWidth;
    PlayerLobby* walker = root->AddComponent<PlayerLobby>();
    // Runs before the object references are set, so the assignments below have the last word.
    walker_.ApplyTo(*walker);

    auto pivot = [&](const char* name, platform::Transform& parent, Vector3 position = {}) {
        platform::GameObject* node = Primitives::Node(name, &parent, position);
        node->layer = layer;
        return &node->transform();
    };
    platform::Transform& body = root->transform();
    walker->viewRoot = pivot("viewRoot", body, {0.0f, PlayerPrefab::kEyeHeight, 0.0f});
    walker->cameraHolder = pivot("cameraHolder", *walker->viewRoot);
    platform::Transform* cameraNode = pivot("worldCamera", *walker->cameraHolder);
    cameraNode->gameObject().tag = "MainCamera";
    auto* camera = cameraNode->gameObject().AddComponent<platform::Camera>();
    camera->fieldOfView = lens.fieldOfView;
    camera->nearClipPlane = lens.nearClipPlane;
    camera->farClipPlane = lens.farClipPlane;
    cameraNode->gameObject().AddComponent<platform::AudioListener>();
    walker->bobPivot = pivot("bobPivot", *cameraNode);
    platform::Transform* holder = pivot("Weapons", *walker->bobPivot);
    // Build copies the holder's layer, which pivot has already set, and returns the weapon
    // inactive. allWeapons keeps the order of the asset's array.
    for (const WeaponProfile& profile : weapons) walker->allWeapons.push_back(profile.Build(*holder));

    platform::GameObject* legsObject = Primitives::Box("Legs", &body, legs.position, {}, legs.size, legs.color, false);
    legsObject->layer = layer;
    auto* legsAnimator = legsObject->AddComponent<platform::Animator>();
    legsAnimator->SetController(legs.controller);
    walker->legsAnim = legsAnimator;

    platform::GameObject* feetObject = Primitives::Node("FootStepAudio", &body);
    feetObject->layer = layer;
    auto* feetSource = feetObject->AddComponent<platform::AudioSource>();
    feetSource->playOnAwake = false;
    feetSource->maxDistance = soundDistance;
    feetSource->spatialBlend = 0.0f;
    walker->footStepAudioSource = feetSource;

    // Created without a parent, so it does not move with the walker, which reaches it through
    // joyStick and image.
    platform::GameObject* hud = platform::GameObject::Create("WalkerHUD");
    hud->layer = LayerNames::Require("UI");
    auto* canvas = hud->AddComponent<platform::Canvas>();
    canvas->scaleMode = platform::Canvas::ScaleMode::ScaleWithScreenSize;
    // Above the lobby's screens, so the fade-in covers them too; it lets every touch through.
    canvas->sortingOrder = kHudSortingOrder;
    hud->AddComponent<platform::RectTransform>()->Stretch();
    // The joystick owns the left half; it has no graphic, so touches there are not UI.
    platform::GameObject* stick = UiNode("JoystickArea", hud->transform());
    auto* stickRect = stick->AddComponent<platform::RectTransform>();
    // Stretch comes first, then the right anchor is pulled back to the middle: on a canvas 1920
    // wide the area spans 0 to 960.
    stickRect->Stretch();
    stickRect->anchorMax = {0.5f, 1.0f};
    auto* joystick = stick->AddComponent<platform::FloatingJoystick>();
    joystick->radius = joystickRadius;
    joystick->deadZone = joystickDeadZone;
    ActionTable::BindJoystick(*joystick);
    walker->joyStick = joystick;
    platform::GameObject* fade = UiNode("Fade", hud->transform());
    fade->AddComponent<platform::RectTransform>()->Stretch();
    auto* fadeImage = fade->AddComponent<platform::Image>();
    fadeImage->color = fadeColor;
    fadeImage->raycastTarget = false;
    walker->image = fadeImage;
    return walker;
}

}  // namespace content
