// Touch input, look, movement and the movement status of the player.
#include <cfloat>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "player/FirstPersonMotion.h"
#include "player/Player.h"

using platform::Vector2;
using platform::Vector3;

bool Player::Grounded() const { return FirstPersonMotion::Grounded(*this); }

void Player::ReleaseLookFinger() { FirstPersonMotion::ReleaseLookFinger(*this); }

void Player::ReadTouches() { FirstPersonMotion::ReadTouches(*this, lookFingerStart_); }

void Player::LookAround() { FirstPersonMotion::LookAround(*this); }

// One step of movement: read the stick, decide on the sprint, update the legs, choose the speed,
// then plan and carry out the move. The speed has to be set before PlanWalk is called.
void Player::Movement() {
    FirstPersonMotion::ReadJoystick(*this);

    // The player sprints only pushing forward with the run request on, not shooting, peeking
    // or aiming, and with stamina left.
    const bool sprintAllowed = !shooting && !peekingRight && !peekingLeft && !aiming && vertical > 0.0f &&
                               running && stamina > 0.0f;
    isWalking = !sprintAllowed;

    // Equal values mean the legs are in the wrong state: shown while crouching (true and true) or
    // hidden while standing (false and false). SetActive is thus called only on a change.
    if (legs && legs->activeSelf() == isCrouching) legs->SetActive(!isCrouching);

    const bool grounded = Grounded();
    if (legsAnim) {
        if (grounded) {
            legsAnim->SetBool("kick", false);
            legsAnim->SetBool("jump", false);
            // This tests the run request, not sprintAllowed. Aiming with the run request on and
            // the stick forward gives running legs at walkSpeed.
            if (running && vertical > 0.0f) {
                // The legs show the sprint even when the speed stays at walking.
                legsAnim->SetBool("run", true);
                legsAnim->SetFloat("hInput", horizontal);
                legsAnim->SetFloat("vInput", vertical);
            } else if (isWalking && !isCrouching) {
                legsAnim->SetBool("walk", true);
                legsAnim->SetBool("run", false);
                legsAnim->SetFloat("hInput", horizontal);
                legsAnim->SetFloat("vInput", vertical);
            }
        } else {
            legsAnim->SetBool("jump", true);
        }
    }

    // Crouching wins over a permitted sprint.
    speed = isCrouching ? crouchSpeed : (isWalking ? walkSpeed : runSpeed);

    FirstPersonMotion::PlanWalk(*this);
    FirstPersonMotion::Drop(*this, grounded);
    // The jump is written after Drop and before MoveMover, so Drop can't overwrite it. A press
    // made in the air stays pending here until the player is grounded.
    if (grounded && jumpButtonPressed) {
        moveDirection.y = jumpSpeed;
        jumpButtonPressed = false;
    }
    FirstPersonMotion::MoveMover(*this);
}

void Player::StatusUpdate() {
    const bool grounded = Grounded();
    if (grounded) {
        // The limit is on the squared speed, so it stands for about 0.32 units per second.
        // Standing still is tested first: a motionless crouching player counts as NotMoving.
        if (characterController->velocity.sqrMagnitude() < 0.1f)
            movementStatus = PlayerMoveStatus::NotMoving;
        else if (isCrouching)
            movementStatus = PlayerMoveStatus::Crouching;
        else if (isWalking)
            movementStatus = PlayerMoveStatus::Walking;
        else
            movementStatus = PlayerMoveStatus::Running;
    } else {
        movementStatus = PlayerMoveStatus::NotGrounded;
    }
    previouslyGrounded = grounded;
}

// Acts once on each change of status. currentStatus is the status handled last and movementStatus
// the newest, so StatusUpdate belongs before this call.
void Player::StatusTransitions() {
    if (currentStatus == movementStatus) return;

    if (currentStatus == PlayerMoveStatus::Running) {
        // Makes a Run() still in progress quit at its next step; otherwise it and StopRun would
        // both pose runPivot.
        runInterrupted = true;
        StartSequence(StopRun());
    }
    if (currentStatus == PlayerMoveStatus::NotGrounded) {
        // A landing after more than 0.35 s in the air is heard and felt.
        if (fallingTimer > 3.5f) {
            if (footStepAudioSource && !landingClips.empty()) {
                // The last clip of the set is never picked.
                const int pick = platform::Random::Range(0, static_cast<int>(landingClips.size()) - 1);
                footStepAudioSource->PlayOneShot(landingClips[static_cast<size_t>(pick)], 1.0f);
            }
            StartSequence(Falling());
        }
        // Reset on every landing, short ones too, so separate hops don't add up.
        fallingTimer = 0.0f;
    }
    // During a reload the sprint pose is held back, yet currentStatus still becomes Running below,
    // so no later change would start it. The closing reload events start Run() themselves for this
    // reason.
    if (movementStatus == PlayerMoveStatus::Running && !reloading) StartSequence(Run());
    currentStatus = movementStatus;
}
