/*
 * Starts the player, drives its frame, and handles death, door-side triggers and the buttons for
 * stance and peeking. Update chooses between death, the under-door camera and normal play, and a
 * kick or an arrest suspends the last of these. In normal play, input comes first, then movement
 * and status, then firing, weapon and head motion, and vitals. Motions that last longer than a
 * frame are handed to StartSequence, while flags such as isCrouching, peekingLeft and shooting
 * carry the state between calls.
 */
#include "player/Player.h"

#include "foundation/Healing.h"
#include "foundation/StartUpInventory.h"
#include "foundation/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "player/Gun.h"

using platform::Vector3;

Player::Player() = default;
Player::~Player() = default;

// Callers use the strings, so these must stay as they are even where they differ from the method,
// as "UnHolster" does from UnHolsterWeapon.
const platform::MessageTable& Player::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("JumpMobile", &Player::JumpMobile)
                                                    .Add("CrouchMobile", &Player::CrouchMobile)
                                                    .Add("RunningTrue", &Player::RunningTrue)
                                                    .Add("PeekLeftMobile", &Player::PeekLeftMobile)
                                                    .Add("PeekRightMobile", &Player::PeekRightMobile)
                                                    .Add("AimMobile", &Player::AimMobile)
                                                    .Add("Warn", &Player::Warn)
                                                    .Add("WarnFalse", &Player::WarnFalse)
                                                    .Add("PlayAimSound", &Player::PlayAimSound)
                                                    .Add("StartShake", &Player::StartShake)
                                                    .Add("KickFalse", &Player::KickFalse)
                                                    .Add("TakeDamage", &Player::TakeDamage)
                                                    .Add("UnHolster", &Player::UnHolsterWeapon)
                                                    .Add("holsterFalse", &Player::holsterFalse)
                                                    .Add("ArrestFalse", &Player::ArrestFalse)
                                                    .Add("ShootMobile", &Player::ShootMobile)
                                                    .Add("StopShoot", &Player::StopShoot)
                                                    .Add("Shoot", &Player::Shoot)
                                                    .Add("MuzzleFlashSetFalse", &Player::MuzzleFlashSetFalse)
                                                    .Add("ResetShot", &Player::ResetShot)
                                                    .Add("ResetRecoil", &Player::ResetRecoil)
                                                    .Add("ResetSize", &Player::ResetSize)
                                                    .Add("PlayReloadAnim", &Player::PlayReloadAnim)
                                                    .Add("CanReloadTrue", &Player::CanReloadTrue)
                                                    .Add("StartReloadEnd", &Player::StartReloadEnd);
    return table;
}

void Player::Start() {
    characterController = GetComponent<platform::CharacterController>();
    // Read before any crouch can change the height; without a controller it stays 0.
    if (characterController) controllerHeight = characterController->height;
    FindCameraAndVignette();
    movementStatus = PlayerMoveStatus::NotMoving;

    StartUpEquipment();

    currentHealth = health;
    halfScreenWidth = static_cast<float>(platform::Screen::width() / 2);

    StartSequence(C_FadeScreen(0.0f, 2.0f));
}

void Player::Update() {
    if (!isAlive) {
        // DeathStep clears doOnce, so the fall is set off on the first dead frame and later frames
        // stop here.
        if (doOnce) DeathStep();
        return;
    }

    if (usingUDC) {
        UnderDoorCamera();
    } else {
        if (kicking) {
            // The kick animation owns the legs; the player neither moves nor looks meanwhile.
            if (legsAnim) {
                legsAnim->SetBool("walk", false);
                legsAnim->SetBool("run", false);
                legsAnim->SetBool("kick", true);
            }
        } else if (!arresting) {
            if (platform::Input::controlScheme() == platform::ControlScheme::Touch) {
                ReadTouches();
                // A finger id of -1 means no look finger is down, so the view holds still; the
                // desktop path looks every frame.
                if (rightFingerId != -1) LookAround();
            } else {
                Inputs();
                PlayerLook();
            }
            Movement();
            StatusUpdate();
            AutomaticFire();
            StatusTransitions();
            WeaponSway();
            WeaponBob();
            HeadBob();
            StaminaAndHealth();
            // Follows StaminaAndHealth so that the frame's changes are in: 104 becomes 100 and -3
            // becomes 0.
            health = platform::Mathf::Clamp(health, 0.0f, 100.0f);
            PlayerFootSteps();
            RecoilRotation();
            if (shooting) {
                // A shot kick throws the weapon out of the sprint pose every frame it runs.
                runInterrupted = true;
                StartSequence(StopRun());
            }
        }
        // Stands outside the kick and arrest tests, so the camera object goes off once usingUDC
        // clears, even if the player cannot move.
        if (udcCameraObject && udcCameraObject->activeSelf()) udcCameraObject->SetActive(false);
    }

    // Bleeding drains a living player only: the frame that finds health at 0 has already
    // clamped it, and a dead player's health stays at 0.
    if (bleeding && isAlive) {
        // A quarter of a point per second: bleeding alone takes 400 seconds to drain 100 health.
        // It also runs during a kick, an arrest or under-door viewing.
        health -= 0.25f * platform::Time::deltaTime();
        if (playerImage) playerImage->SetFillAmount(health / 100.0f);
    }
}

void Player::UnderDoorCamera() {
    if (udcCameraObject && !udcCameraObject->activeSelf()) udcCameraObject->SetActive(true);
    const float dt = platform::Time::deltaTime();
    bool steering = false;
    if (platform::Input::controlScheme() == platform::ControlScheme::Touch) {
        ReadTouches();
        steering = rightFingerId != -1;
    } else {
        // On the desktop the mouse stands in for the look finger, and always steers.
        lookInput = platform::Vector2(platform::Input::GetAxis("Mouse X"), platform::Input::GetAxis("Mouse Y")) *
                    sensitivity * dt * sensitivityMultiplier;
        steering = true;
    }
    if (!steering) return;
    // The look input is already scaled once; the under-door camera scales it again.
    udcY = lookInput.x * sensitivity * dt * sensitivityMultiplier;
    // Writes the current pitch back without adding lookInput.y, so this method turns the view
    // sideways only.
    if (viewRoot) viewRoot->SetLocalEulerAngles(Vector3(xRotation, 0.0f, 0.0f));
    // The clamped total is what gets stored. With yClamp 60, 58 plus a turn of 5 gives 60, and
    // turning back takes effect at once instead of first working off the excess.
    udcYRotation = platform::Mathf::Clamp(udcYRotation + udcY, -yClamp, yClamp);
    if (udcCameraObject) udcCameraObject->transform().SetLocalEulerAngles(Vector3(0.0f, udcYRotation, 0.0f));
}

// Leaving a trigger changes nothing, so the last side entered stands until a trigger with the
// other tag is entered.
void Player::OnTriggerEnter(platform::Collider& other) {
    if (other.CompareTag(Tags::Positive))
        positive = true;
    else if (other.CompareTag(Tags::Negative))
        positive = false;
}

void Player::JumpMobile() {
    // A press during a jump or a crouch is dropped, not kept for later.
    if (isJumping || isCrouching) return;
    isJumping = true;
    jumpButtonPressed = true;
}

void Player::CrouchMobile() {
    if (!canCrouch) return;
    if (characterController) {
        // isCrouching still holds the old stance here, so true means standing up. Half the height
        // below the centre puts the lower end at -0.1 standing and -0.05 crouched, so the feet
        // barely shift.
        characterController->height = isCrouching ? 1.8f : 1.1f;
        characterController->center = isCrouching ? Vector3(0.0f, 0.8f, 0.0f) : Vector3(0.0f, 0.5f, 0.0f);
    }
    // The sequence's first step runs now and still sees the stance before the toggle.
    StartSequence(Crouch());
    isCrouching = !isCrouching;
}

// Flips the request, so a second call ends the run.
void Player::RunningTrue() { running = !running; }

// Pressing the side already peeked to returns upright. Coming from the other side, the motion
// starts at that side's angle: with peekAngle 15 it starts at -15, and from upright at 0.
void Player::PeekLeftMobile() {
    if (!canPeek) return;
    if (peekingLeft)
        peekSequence = StartSequence(PeekNormal(true));
    else
        peekSequence = StartSequence(PeekLeft(peekingRight ? -peekAngle : 0.0f));
}

void Player::PeekRightMobile() {
    if (!canPeek) return;
    if (peekingRight)
        peekSequence = StartSequence(PeekNormal(false));
    else
        peekSequence = StartSequence(PeekRight(peekingLeft ? peekAngle : 0.0f));
}

void Player::DeathStep() {
    // Cleared before the return for a missing head, so the step is not repeated each frame.
    doOnce = false;
    if (legs) legs->SetActive(false);
    if (characterController) characterController->SetEnabled(false);
    if (currentWeapon) currentWeapon->SetActive(false);
    if (!head) return;
    // Keeping the world pose avoids a jump in the view; from then on the camera tumbles with the
    // head.
    if (worldCamera) worldCamera->SetParent(&head->transform(), true);
    head->gameObject().SetActive(true);
    // A kinematic body ignores forces, so this has to come before the push and the torque.
    head->isKinematic = false;
    // Carries on the last movement at half strength, up to a length of 10: a move of length 30
    // gives 15, cut to 10.
    head->AddForce(Vector3::ClampMagnitude(moveDirection * 0.5f, 10.0f), platform::ForceMode::Force);
    // Subtracting 0.5 centres the torque on zero, so the head can roll either way: 0.9 gives 14
    // and 0.1 gives -14.
    const float tx = (platform::Random::value() - 0.5f) * 35.0f;
    const float ty = (platform::Random::value() - 0.5f) * 35.0f;
    const float tz = (platform::Random::value() - 0.5f) * 35.0f;
    head->AddRelativeTorque(Vector3(tx, ty, tz), platform::ForceMode::Force);
}
