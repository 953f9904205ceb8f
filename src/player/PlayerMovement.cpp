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
#include "player/Player.h"

using platform::Vector2;
using platform::Vector3;

bool Player::Grounded() const { return characterController && characterController->isGrounded; }

void Player::ReleaseLookFinger() {
    rightFingerId = -1;
    lastMousePosition = currentMousePosition;
    swayX = 0.0f;
    swayY = 0.0f;
}

void Player::ReadTouches() {
    const int count = platform::Input::touchCount();
    // Touches are not read while the player is frozen (a kick, an arrest), so the look finger
    // may have been lifted unseen. A finger that is gone, or whose id a new finger now carries
    // (it came down somewhere else), no longer steers: otherwise no finger could ever steer
    // again, or a finger on the joystick's half would.
    if (rightFingerId != -1) {
        bool carried = false;
        for (int i = 0; i < count; ++i) {
            const platform::Touch& touch = platform::Input::GetTouch(i);
            if (touch.fingerId == rightFingerId && touch.phase != platform::TouchPhase::Began &&
                touch.startPosition.x == lookFingerStart_.x && touch.startPosition.y == lookFingerStart_.y)
                carried = true;
        }
        if (!carried) ReleaseLookFinger();
    }

    const float dt = platform::Time::deltaTime();
    for (int i = 0; i < count; ++i) {
        const platform::Touch& touch = platform::Input::GetTouch(i);
        switch (touch.phase) {
            case platform::TouchPhase::Began:
                // Only a finger that comes down on the right half, off the on-screen buttons,
                // takes the look; the left half belongs to the joystick.
                if (touch.position.x > halfScreenWidth && rightFingerId == -1 &&
                    !platform::Input::IsTouchOverUI(touch.fingerId)) {
                    rightFingerId = touch.fingerId;
                    lookFingerStart_ = touch.startPosition;
                    lastMousePosition = currentMousePosition;
                    lookInput = Vector2::zero();
                }
                break;
            case platform::TouchPhase::Moved:
                if (touch.fingerId == rightFingerId) {
                    currentMousePosition = Vector3(touch.position.x, touch.position.y, 0.0f);
                    swayX = touch.deltaPosition.y;
                    swayY = touch.deltaPosition.x;
                    // Scaled factor by factor, left to right: folding the rate into one factor
                    // first rounds differently.
                    lookInput = touch.deltaPosition * sensitivity * dt * sensitivityMultiplier;
                }
                break;
            case platform::TouchPhase::Stationary:
                if (touch.fingerId == rightFingerId) lookInput = Vector2::zero();
                break;
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Canceled:
                if (touch.fingerId == rightFingerId) ReleaseLookFinger();
                break;
        }
    }
}

void Player::LookAround() {
    xRotation = platform::Mathf::Clamp(xRotation - lookInput.y, -xClampNegative, xClamp);
    if (viewRoot) viewRoot->SetLocalEulerAngles(Vector3(xRotation, 0.0f, 0.0f));
    transform().Rotate(Vector3::up(), lookInput.x, platform::Space::Self);
}

void Player::Movement() {
    const float dt = platform::Time::deltaTime();
    horizontal = joyStick ? joyStick->Horizontal() : 0.0f;
    vertical = joyStick ? joyStick->Vertical() : 0.0f;

    // The player sprints only pushing forward with the run request on, not shooting, peeking
    // or aiming, and with stamina left.
    const bool sprintAllowed = !shooting && !peekingRight && !peekingLeft && !aiming && vertical > 0.0f &&
                               running && stamina > 0.0f;
    isWalking = !sprintAllowed;

    if (legs && legs->activeSelf() == isCrouching) legs->SetActive(!isCrouching);

    const bool grounded = Grounded();
    if (legsAnim) {
        if (grounded) {
            legsAnim->SetBool("kick", false);
            legsAnim->SetBool("jump", false);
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

    speed = isCrouching ? crouchSpeed : (isWalking ? walkSpeed : runSpeed);

    inputVector = Vector2(horizontal, vertical);
    if (inputVector.sqrMagnitude() > 1.0f) inputVector = inputVector.normalized();

    const platform::Transform& body = transform();
    Vector3 desiredMove = body.forward() * inputVector.y + body.right() * inputVector.x;

    // Keep the move along the ground under the feet (the default layer only).
    if (characterController) {
        platform::RaycastHit hit;
        if (platform::Physics::SphereCast(body.position(), characterController->radius, Vector3::down(), hit,
                                          characterController->height / 2.0f, 1u)) {
            if (hit.normal.sqrMagnitude() >= FLT_EPSILON) desiredMove = Vector3::ProjectOnPlane(desiredMove, hit.normal);
            desiredMove = desiredMove.normalized();
        }
    }

    moveDirection.x = desiredMove.x * speed * speedMultiplier;
    moveDirection.z = desiredMove.z * speed * speedMultiplier;

    if (grounded) {
        moveDirection.y = -stickToGroundForce;
        if (jumpButtonPressed) {
            moveDirection.y = jumpSpeed;
            jumpButtonPressed = false;
        }
    } else {
        fallingTimer += dt * 10.0f;
        moveDirection += platform::Physics::gravity() * gravityMultiplier * dt;
    }

    if (characterController) characterController->Move(moveDirection * dt);
}

void Player::StatusUpdate() {
    const bool grounded = Grounded();
    if (grounded) {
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

void Player::StatusTransitions() {
    if (currentStatus == movementStatus) return;

    if (currentStatus == PlayerMoveStatus::Running) {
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
        fallingTimer = 0.0f;
    }
    if (movementStatus == PlayerMoveStatus::Running && !reloading) StartSequence(Run());
    currentStatus = movementStatus;
}
