/*
 * Runs the lobby walker: each frame it reads the look, moves the body, updates sway, bob and
 * footsteps, then finds the station at the centre of the view and presses its button on request.
 * The shared motion code takes the walker itself and works on its public fields, so those fields
 * carry state between the steps and from frame to frame. On a desktop, a cursor that is not locked
 * stops looking, walking and station presses together.
 */
#include "lobby/PlayerLobby.h"

#include "foundation/GameAction.h"
#include "foundation/StartUpInventory.h"
#include "foundation/Tags.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "player/FirstPersonMotion.h"

using platform::Input;
using Motion = FirstPersonMotion;

void PlayerLobby::Start() {
    characterController = GetComponent<platform::CharacterController>();
    if (characterController) controllerHeight = characterController->height;
    cam = platform::Camera::main();
    movementStatus = PlayerMoveStatus::NotMoving;
    HoldChosenWeapon();
    halfScreenWidth = static_cast<float>(platform::Screen::width() / 2);
    // Runs as a sequence beside Update, and nothing here waits for it, so the player can already
    // look and walk during the fade.
    StartSequence(Motion::FadeScreen(*this, 0.0f, 2.0f));
}

// Every weapon whose item is the chosen primary comes out, the last of them in hand. With none
// chosen the walker holds nothing: sway and bob need a weapon and pass over its absence.
void PlayerLobby::HoldChosenWeapon() {
    const StartUpInventory& loadout =
        startUpInventory ? *startUpInventory : gameObject().engine().Record<StartUpInventory>();
    for (const platform::Ref<platform::GameObject>& object : allWeapons) {
        const Gun* gun = object ? object->GetComponent<Gun>() : nullptr;
        // Objects without a Gun, and guns without weapon data, are passed over. Weapons that do
        // not match are left as the scene has them, not hidden.
        if (!gun || !gun->weapon || gun->weapon->itemName != loadout.primaryItem) continue;
        object->SetActive(true);
        currentWeapon = object;
    }
    currentGun = currentWeapon ? currentWeapon->GetComponent<Gun>() : nullptr;
}

void PlayerLobby::Update() {
    if (Input::controlScheme() == platform::ControlScheme::Touch) {
        // The finger state is read first, since the look is applied only while a look finger is
        // held; -1 means none.
        Motion::ReadTouches(*this, lookFingerStart_);
        if (rightFingerId != -1) Motion::LookAround(*this);
    } else {
        DesktopLook();
    }
    // The order matters from here on: StatusUpdate reads the velocity left by this frame's move,
    // and PressStationButton relies on the station that Stations has just found.
    Movement();
    StatusUpdate();
    Motion::WeaponSway(*this, false);
    Motion::WeaponBob(*this, false);
    Motion::HeadBob(*this);
    PlayerFootSteps();
    Stations();
    PressStationButton();
}

// A free cursor belongs to the screens (a panel, the advertisement): the body stays put.
bool PlayerLobby::CursorFree() const {
    // In the touch scheme this is false whatever the cursor's state, so the checks built on it
    // hold back the desktop player only.
    return Input::controlScheme() == platform::ControlScheme::Desktop &&
           platform::Cursor::lockState != platform::CursorLockMode::Locked;
}

void PlayerLobby::DesktopLook() {
    if (CursorFree()) {
        // The sway fields keep their values between frames, so without this the last captured
        // frame's mouse movement would remain in them while a panel is open.
        swayX = 0.0f;
        swayY = 0.0f;
        return;
    }
    Motion::MouseLook(*this, sensitivity, mouseX_, mouseY_);
}

void PlayerLobby::Movement() {
    Motion::ReadJoystick(*this);
    // The input is zeroed after the joystick read, so that the read cannot put it back. The method
    // does not return here: Drop and MoveMover still run, so a body in the air keeps falling while
    // a panel is open.
    if (CursorFree()) {
        horizontal = 0.0f;
        vertical = 0.0f;
    }
    // Taken once before the move and used for both the legs and the drop; StatusUpdate asks again
    // after the move.
    const bool grounded = Motion::Grounded(*this);
    if (legsAnim && grounded) {
        legsAnim->SetBool("kick", false);
        legsAnim->SetBool("jump", false);
        // The run action reaches only the leg animation, and only when walking forward. The pace
        // is unaffected, as speed is set to walkSpeed just below.
        if (Input::GetAction(GameAction::Run) && vertical > 0.0f) {
            legsAnim->SetBool("run", true);
            legsAnim->SetFloat("hInput", horizontal);
            legsAnim->SetFloat("vInput", vertical);
        }
    }
    speed = walkSpeed;
    Motion::PlanWalk(*this);
    Motion::Drop(*this, grounded);
    Motion::MoveMover(*this);
}

void PlayerLobby::StatusUpdate() {
    // Being off the ground wins over any speed. The other limit is a squared speed, so 0.01 stands
    // for 0.1 m/s: at 0.05 m/s the square is 0.0025 and the body counts as not moving, at 2 m/s it
    // is 4 and the body is walking.
    if (!Motion::Grounded(*this))
        movementStatus = PlayerMoveStatus::NotGrounded;
    else if (characterController->velocity.sqrMagnitude() < 0.01f)
        movementStatus = PlayerMoveStatus::NotMoving;
    else
        movementStatus = PlayerMoveStatus::Walking;
}

// Started at rest too: the step itself sounds only if the body walks at the end of its wait.
void PlayerLobby::PlayerFootSteps() {
    // Runs every frame, so canPlayFootStepAudio is what keeps a new step sequence from starting on
    // each grounded frame.
    if (!Motion::Grounded(*this) || !canPlayFootStepAudio) return;
    StartSequence(Motion::FootStep(*this, walkSound, timeBetweenWalkSound));
}

void PlayerLobby::Stations() {
    // Falls back to the current main camera when the one taken in Start is empty or gone.
    platform::Camera* eye = cam ? cam.get() : platform::Camera::main();
    platform::RaycastHit hit;
    // Viewport coordinates run from 0 to 1, so (0.5, 0.5) is the centre of the view at any
    // resolution. Only colliders on the mask's layers and within interactionDistance are hit.
    if (eye && platform::Physics::Raycast(eye->ViewportPointToRay(platform::Vector2(0.5f, 0.5f)), hit,
                                          interactionDistance, mask)) {
        // Cleared before the tags are tested, so a hit on an object with neither tag leaves no
        // station to press.
        stationInView_ = nullptr;
        if (hit.collider->CompareTag(Tags::Positive)) {
            // The button is switched on only when it is off, while stationInView_ is set on every
            // hit, as it was cleared just above.
            if (customizeButton && !customizeButton->activeSelf()) customizeButton->SetActive(true);
            stationInView_ = customizeButton;
        } else if (hit.collider->CompareTag(Tags::Negative)) {
            if (mapSelectionButton && !mapSelectionButton->activeSelf()) mapSelectionButton->SetActive(true);
            stationInView_ = mapSelectionButton;
        }
        return;
    }
    stationInView_ = nullptr;
    if (customizeButton && customizeButton->activeSelf()) customizeButton->SetActive(false);
    if (mapSelectionButton && mapSelectionButton->activeSelf()) mapSelectionButton->SetActive(false);
}

// With the cursor captured no pointer can reach the revealed button, so the click presses it.
void PlayerLobby::PressStationButton() {
    // In the touch scheme the mouse is a finger, which presses the button itself.
    const bool click = Input::controlScheme() == platform::ControlScheme::Desktop && Input::GetMouseButtonDown(0);
    const bool pressed = click || Input::GetActionDown(GameAction::Interact);
    // With the cursor free, a click belongs to the open panel and must not also press the station
    // behind it.
    if (CursorFree() || !pressed || !stationInView_) return;
    // The button's own flag may be on while a parent is hidden, so the whole hierarchy is checked.
    if (!stationInView_->activeInHierarchy()) return;
    platform::Button* button = stationInView_->GetComponent<platform::Button>();
    // Invoking onClick directly goes around the button's own input handling, so interactable has
    // to be tested here.
    if (button && button->interactable) button->onClick.Invoke();
}

// The walker's editor values in the order a prefab reads them. Sounds and the stations' mask
// are written by name; the loader's resolver turns them into clips and a mask.
const platform::FieldTable& PlayerLobby::Fields() {
    using P = PlayerLobby;
    // Bounds shared by several fields; those used once are written in place. This one sets a lower
    // limit only.
    constexpr platform::FieldBounds kNonNegative{.min = 0.0};
    constexpr platform::FieldBounds kSpeed{.min = 0.0, .max = 50.0, .unit = "m/s"};
    // Built on the first call and shared by every walker. Run-time state such as horizontal or
    // rightFingerId is not listed. The lower bound of m_FadeSpeed is 0.001, which keeps zero out
    // of its range.
    static const platform::FieldTable table = platform::FieldTable::Of<P>("PlayerLobby")
        .Group("PlayerMovement")
        .Float("walkSpeed", &P::walkSpeed, kSpeed)
        .Float("stickToGroundForce", &P::stickToGroundForce, kSpeed)
        .Float("gravityMultiplier", &P::gravityMultiplier, {.min = 0.0, .max = 10.0})
        .Float("speedMultiplier", &P::speedMultiplier, {.min = 0.0, .max = 10.0})
        .SoundList("footStepClips", &P::footStepClips, true)
        .Float("timeBetweenWalkSound", &P::timeBetweenWalkSound, {.min = 0.0, .unit = "s"})
        .Float("walkSound", &P::walkSound, {.min = 0.0, .max = 1.0, .unit = "0..1"})

        .Group("PlayerLook")
        .Float("xClamp", &P::xClamp, {.min = 0.0, .max = 90.0, .unit = "deg"})
        .Float("xClampNegative", &P::xClampNegative, {.min = 0.0, .max = 90.0, .unit = "deg"})
        .Float("sensitivity", &P::sensitivity, kNonNegative)
        .Float("sensitivityMultiplier", &P::sensitivityMultiplier, kNonNegative)

        .Group("References")
        .Float("interactionDistance", &P::interactionDistance, {.min = 0.0, .max = 1000.0, .unit = "m"})
        .LayerMask("mask", &P::mask)

        .Group("HeadBob")
        .Float("walkHeadBobSpeed", &P::walkHeadBobSpeed, kNonNegative)
        .Float("runHeadBobSpeed", &P::runHeadBobSpeed, kNonNegative)
        .Float("idleHeadBobSpeed", &P::idleHeadBobSpeed, kNonNegative)
        .Float("crouchHeadBobSpeed", &P::crouchHeadBobSpeed, kNonNegative)
        .Float("idleHeadBobintensity", &P::idleHeadBobintensity, kNonNegative)
        .Float("walkHeadBobIntensity", &P::walkHeadBobIntensity, kNonNegative)
        .Float("crouchHeadBobIntensity", &P::crouchHeadBobIntensity, kNonNegative)
        .Float("runHeadBobIntensity", &P::runHeadBobIntensity, kNonNegative)
        .Float("headBobSmooth", &P::headBobSmooth, kNonNegative)
        .Curve("headBobX", &P::headBobX)
        .Curve("headBobY", &P::headBobY)
        .Float("headJumpSwayClamp", &P::headJumpSwayClamp, kNonNegative)
        .Float("headJumpSwayReset", &P::headJumpSwayReset, kNonNegative)
        .Float("headJumpSwaySmooth", &P::headJumpSwaySmooth, kNonNegative)

        .Group("Effects")
        .Float("m_FadeSpeed", &P::m_FadeSpeed, {.min = 0.001, .max = 100.0});
    return table;
}
