#pragma once

#include <cfloat>
#include <cmath>

#include "foundation/PlayerMoveStatus.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "player/Gun.h"

// The motion a first-person body shares between the mission player and the lobby walker: the
// look finger and the look, the walk along the ground, gravity, weapon sway and bob, head bob,
// the paced footsteps and the fade-in. Each step works on the body's own fields, which both
// bodies name alike, so the two cannot drift apart; what differs between them (running,
// crouching, jumping, aiming, the legs) stays with each body.
class FirstPersonMotion {
public:
    template <class Body>
    static bool Grounded(const Body& body) {
        return body.characterController && body.characterController->isGrounded;
    }

    template <class Body>
    static void ReleaseLookFinger(Body& body) {
        body.rightFingerId = -1;
        body.lastMousePosition = body.currentMousePosition;
        body.swayX = 0.0f;
        body.swayY = 0.0f;
    }

    // fingerStart is where the look finger came down: the body keeps it between frames.
    template <class Body>
    static void ReadTouches(Body& body, platform::Vector2& fingerStart) {
        using platform::Input;
        using platform::TouchPhase;
        const int count = Input::touchCount();
        // Touches are not read while the body is frozen (a kick, an arrest), so the look finger
        // may have been lifted unseen. A finger that is gone, or whose id a new finger now
        // carries (it came down somewhere else), no longer steers: otherwise no finger could
        // ever steer again, or a finger on the joystick's half would.
        if (body.rightFingerId != -1) {
            bool carried = false;
            for (int i = 0; i < count; ++i) {
                const platform::Touch& touch = Input::GetTouch(i);
                if (touch.fingerId == body.rightFingerId && touch.phase != TouchPhase::Began &&
                    touch.startPosition.x == fingerStart.x && touch.startPosition.y == fingerStart.y)
                    carried = true;
            }
            if (!carried) ReleaseLookFinger(body);
        }

        const float dt = platform::Time::deltaTime();
        for (int i = 0; i < count; ++i) {
            const platform::Touch& touch = Input::GetTouch(i);
            switch (touch.phase) {
                case TouchPhase::Began:
                    // Only a finger that comes down on the right half, off the on-screen
                    // buttons, takes the look; the left half belongs to the joystick.
                    if (touch.position.x > body.halfScreenWidth && body.rightFingerId == -1 &&
                        !Input::IsTouchOverUI(touch.fingerId)) {
                        body.rightFingerId = touch.fingerId;
                        fingerStart = touch.startPosition;
                        body.lastMousePosition = body.currentMousePosition;
                        body.lookInput = platform::Vector2::zero();
                    }
                    break;
                case TouchPhase::Moved:
                    if (touch.fingerId == body.rightFingerId) {
                        body.currentMousePosition = platform::Vector3(touch.position.x, touch.position.y, 0.0f);
                        body.swayX = touch.deltaPosition.y;
                        body.swayY = touch.deltaPosition.x;
                        // Scaled factor by factor, left to right: folding the rate into one
                        // factor first rounds differently.
                        body.lookInput = touch.deltaPosition * body.sensitivity * dt * body.sensitivityMultiplier;
                    }
                    break;
                case TouchPhase::Stationary:
                    if (touch.fingerId == body.rightFingerId) body.lookInput = platform::Vector2::zero();
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    if (touch.fingerId == body.rightFingerId) ReleaseLookFinger(body);
                    break;
            }
        }
    }

    template <class Body>
    static void LookAround(Body& body) {
        body.xRotation = platform::Mathf::Clamp(body.xRotation - body.lookInput.y, -body.xClampNegative, body.xClamp);
        if (body.viewRoot) body.viewRoot->SetLocalEulerAngles(platform::Vector3(body.xRotation, 0.0f, 0.0f));
        body.transform().Rotate(platform::Vector3::up(), body.lookInput.x, platform::Space::Self);
    }

    // The mouse look at the given rate; x and y receive the pitch and yaw of this frame.
    template <class Body>
    static void MouseLook(Body& body, float rate, float& x, float& y) {
        const float mouseX = platform::Input::GetAxis("Mouse X");
        const float mouseY = platform::Input::GetAxis("Mouse Y");
        body.swayX = mouseY;
        body.swayY = mouseX;
        const float dt = platform::Time::deltaTime();
        // Factor by factor, left to right, as the touch look does.
        x = mouseY * rate * dt * body.sensitivityMultiplier;
        y = mouseX * rate * dt * body.sensitivityMultiplier;
        body.xRotation = platform::Mathf::Clamp(body.xRotation - x, -body.xClampNegative, body.xClamp);
        if (body.viewRoot) body.viewRoot->SetLocalEulerAngles(platform::Vector3(body.xRotation, 0.0f, 0.0f));
        body.transform().SetRotation(body.transform().rotation() * platform::Quaternion::Euler(0.0f, y, 0.0f));
    }

    template <class Body>
    static void ReadJoystick(Body& body) {
        body.horizontal = body.joyStick ? body.joyStick->Horizontal() : 0.0f;
        body.vertical = body.joyStick ? body.joyStick->Vertical() : 0.0f;
    }

    // The horizontal part of moveDirection at the body's speed, along the ground under the feet.
    template <class Body>
    static void PlanWalk(Body& body) {
        using platform::Vector3;
        body.inputVector = platform::Vector2(body.horizontal, body.vertical);
        if (body.inputVector.sqrMagnitude() > 1.0f) body.inputVector = body.inputVector.normalized();

        const platform::Transform& frame = body.transform();
        Vector3 desiredMove = frame.forward() * body.inputVector.y + frame.right() * body.inputVector.x;

        // Keep the move along the ground under the feet (the default layer only).
        if (body.characterController) {
            platform::RaycastHit hit;
            if (platform::Physics::SphereCast(frame.position(), body.characterController->radius, Vector3::down(),
                                              hit, body.characterController->height / 2.0f, 1u)) {
                if (hit.normal.sqrMagnitude() >= FLT_EPSILON)
                    desiredMove = Vector3::ProjectOnPlane(desiredMove, hit.normal);
                desiredMove = desiredMove.normalized();
            }
        }

        body.moveDirection.x = desiredMove.x * body.speed * body.speedMultiplier;
        body.moveDirection.z = desiredMove.z * body.speed * body.speedMultiplier;
    }

    // The vertical part: pressed to the ground, or falling with the air time counted.
    template <class Body>
    static void Drop(Body& body, bool grounded) {
        const float dt = platform::Time::deltaTime();
        if (grounded) {
            body.moveDirection.y = -body.stickToGroundForce;
        } else {
            body.fallingTimer += dt * 10.0f;
            body.moveDirection += platform::Physics::gravity() * body.gravityMultiplier * dt;
        }
    }

    template <class Body>
    static void MoveMover(Body& body) {
        if (body.characterController) body.characterController->Move(body.moveDirection * platform::Time::deltaTime());
    }

    template <class Body>
    static void WeaponSway(Body& body, bool aiming) {
        using platform::Mathf;
        using platform::Vector3;
        Gun* gun = body.currentGun.get();
        if (!gun) return;
        const float dt = platform::Time::deltaTime();
        const float lx = aiming ? gun->aimSwayClampX : gun->swayClampX;
        const float ly = aiming ? gun->aimSwayClampY : gun->swayClampY;
        const float mx = aiming ? gun->aimMovementSwayClampX : gun->movementSwayClampX;
        const float mz = aiming ? gun->aimMovementSwayClampZ : gun->movementSwayClampZ;

        // The weapon lags behind the look...
        gun->targetWeaponRotation.y = Mathf::Clamp(gun->swayAmount * body.swayY * dt, -ly, ly);
        gun->targetWeaponRotation.x = Mathf::Clamp(-(gun->swayAmount * body.swayX * dt), -lx, lx);
        gun->targetWeaponRotation = Vector3::SmoothDamp(gun->targetWeaponRotation, Vector3::zero(),
                                                        gun->targetWeaponRotationVelocity, gun->swayResetSmooth, dt);
        gun->newWeaponRotation = Vector3::SmoothDamp(gun->newWeaponRotation, gun->targetWeaponRotation,
                                                     gun->newWeaponRotationVelocity, gun->swaySmooth, dt);

        // ...tilts against the walk...
        const float m = -gun->movementSwayAmount;
        gun->targetWeaponMoveRotation.z = Mathf::Clamp(body.horizontal * m, -mz, mz);
        gun->targetWeaponMoveRotation.x = Mathf::Clamp(body.vertical * m, -mx, mx);
        gun->targetWeaponMoveRotation =
            Vector3::SmoothDamp(gun->targetWeaponMoveRotation, Vector3::zero(), gun->targetWeaponMoveRotationVelocity,
                                gun->swayResetSmooth, dt);
        gun->newWeaponMoveRotation = Vector3::SmoothDamp(gun->newWeaponMoveRotation, gun->targetWeaponMoveRotation,
                                                         gun->newWeaponMoveRotationVelocity, gun->swaySmooth, dt);

        // ...and tips down in the air.
        const float f = body.movementStatus == PlayerMoveStatus::NotGrounded ? -body.fallingTimer : 0.0f;
        gun->targetWeaponJumpRotation.x = Mathf::Clamp(f * dt * 1000.0f, -gun->jumpSwayClampX, gun->jumpSwayClampX);
        gun->targetWeaponJumpRotation =
            Vector3::SmoothDamp(gun->targetWeaponJumpRotation, Vector3::zero(), gun->targetWeaponJumpRotationVelocity,
                                gun->jumpSwayResetSmooth, dt);
        gun->newWeaponJumpRotation = Vector3::SmoothDamp(gun->newWeaponJumpRotation, gun->targetWeaponJumpRotation,
                                                         gun->newWeaponJumpRotationVelocity, gun->jumpSwaySmooth, dt);

        if (body.currentWeapon)
            body.currentWeapon->transform().SetLocalEulerAngles(gun->newWeaponRotation + gun->newWeaponMoveRotation +
                                                                gun->newWeaponJumpRotation);
    }

    template <class Body>
    static void WeaponBob(Body& body, bool aiming) {
        const Gun* gun = body.currentGun.get();
        if (!gun) return;
        const float dt = platform::Time::deltaTime();
        switch (body.movementStatus) {
            case PlayerMoveStatus::Walking:
                body.bobMultiplier = gun->walkBobSpeed;
                body.bobIntensity = gun->walkIntensity;
                break;
            case PlayerMoveStatus::Crouching:
                body.bobMultiplier = gun->crouchBobSpeed;
                body.bobIntensity = gun->crouchIntensity;
                break;
            case PlayerMoveStatus::Running:
            case PlayerMoveStatus::Reloading:
                body.bobMultiplier = gun->runBobSpeed;
                body.bobIntensity = gun->runIntensity;
                break;
            case PlayerMoveStatus::NotMoving:
            case PlayerMoveStatus::NotGrounded:
            case PlayerMoveStatus::Landing:
                body.bobMultiplier = gun->idleBobSpeed;
                body.bobIntensity = gun->idleintensity;
                break;
        }
        // On the sights the weapon all but stops bobbing.
        if (aiming) {
            body.bobMultiplier = 1.0f;
            body.bobIntensity = 0.001f;
        }
        body.currentTimeX += body.bobMultiplier / 10.0f * dt;
        body.currentTimeY += body.bobMultiplier * 2.0f / 10.0f * dt;
        body.xPos = gun->bobX.Evaluate(body.currentTimeX) * body.bobIntensity;
        body.yPos = gun->bobY.Evaluate(body.currentTimeY) * body.bobIntensity * 2.0f;
        if (body.bobPivot)
            body.bobPivot->localPosition = platform::Vector3::SmoothDamp(
                body.bobPivot->localPosition, platform::Vector3(body.xPos, body.yPos, 0.0f), body.bobVelocity,
                gun->bobSmooth, dt);
    }

    template <class Body>
    static void HeadBob(Body& body) {
        using platform::Vector3;
        const float dt = platform::Time::deltaTime();
        switch (body.movementStatus) {
            case PlayerMoveStatus::Crouching:
                body.headbobMultiplier = body.crouchHeadBobSpeed;
                body.headbobIntensity = body.crouchHeadBobIntensity;
                break;
            case PlayerMoveStatus::Walking:
                body.headbobMultiplier = body.walkHeadBobSpeed;
                body.headbobIntensity = body.walkHeadBobIntensity;
                break;
            case PlayerMoveStatus::Running:
            case PlayerMoveStatus::Reloading:
                body.headbobMultiplier = body.runHeadBobSpeed;
                body.headbobIntensity = body.runHeadBobIntensity;
                break;
            case PlayerMoveStatus::NotMoving:
            case PlayerMoveStatus::NotGrounded:
            case PlayerMoveStatus::Landing:
                body.headbobMultiplier = body.idleHeadBobSpeed;
                body.headbobIntensity = body.idleHeadBobintensity;
                break;
        }
        body.hCurrentTimeX += body.headbobMultiplier / 10.0f * dt;
        body.hCurrentTimeY += body.headbobMultiplier * 2.0f / 10.0f * dt;
        body.hXPos = body.headBobX.Evaluate(body.hCurrentTimeX) * body.headbobIntensity;
        body.hYPos = body.headBobY.Evaluate(body.hCurrentTimeY) * body.headbobIntensity * 2.0f;
        if (!body.cameraHolder) return;
        body.cameraHolder->localPosition = Vector3::SmoothDamp(
            body.cameraHolder->localPosition, Vector3(body.hXPos, body.hYPos, 0.0f), body.headbobVelocity,
            body.headBobSmooth, dt);

        // The view tips down while in the air.
        const float f = body.movementStatus == PlayerMoveStatus::NotGrounded ? -body.fallingTimer : 0.0f;
        body.targetHeadJumpRotation.x =
            platform::Mathf::Clamp(f * dt * 1000.0f, -body.headJumpSwayClamp, body.headJumpSwayClamp);
        body.targetHeadJumpRotation = Vector3::SmoothDamp(body.targetHeadJumpRotation, Vector3::zero(),
                                                          body.targetHeadJumpRotationVelocity, body.headJumpSwayReset, dt);
        body.newHeadJumpRotation = Vector3::SmoothDamp(body.newHeadJumpRotation, body.targetHeadJumpRotation,
                                                       body.newHeadJumpRotationVelocity, body.headJumpSwaySmooth, dt);
        body.cameraHolder->SetLocalEulerAngles(body.newHeadJumpRotation);
    }

    // One footstep after the delay, if the body is still on the ground and walking. The body
    // starts it (so it stops with the body) and never runs two at once.
    template <class Body>
    static platform::Sequence FootStep(Body& body, float volume, float delay) {
        body.canPlayFootStepAudio = false;
        co_await platform::WaitSeconds{delay};
        if (Grounded(body) && (std::fabs(body.vertical) > 0.1f || std::fabs(body.horizontal) > 0.1f) &&
            body.footStepAudioSource && !body.footStepClips.empty()) {
            // The last clip of the set is never picked (with one clip, that clip).
            const int pick = platform::Random::Range(0, static_cast<int>(body.footStepClips.size()) - 1);
            body.footStepAudioSource->PlayOneShot(body.footStepClips[static_cast<size_t>(pick)], volume);
        }
        body.canPlayFootStepAudio = true;
    }

    static platform::Color MoveTowardsAlpha(platform::Color colour, float alpha, float maxDelta) {
        const float gap = alpha - colour.a;
        if (std::fabs(gap) <= maxDelta)
            colour.a = alpha;
        else
            colour.a += gap > 0.0f ? maxDelta : -maxDelta;
        return colour;
    }

    // The full-screen image fades to the target after the pause, speeding up as it goes, and
    // is switched off at the end.
    template <class Body>
    static platform::Sequence FadeScreen(Body& body, float targetAlpha, float pause) {
        body.m_CurrentFadeSpeed = 1.0f;
        co_await platform::WaitSeconds{pause};
        while (body.image && body.image->color.a != targetAlpha) {
            const float dt = platform::Time::deltaTime();
            body.image->color =
                MoveTowardsAlpha(body.image->color, targetAlpha, dt * body.m_FadeSpeed * body.m_CurrentFadeSpeed);
            body.m_CurrentFadeSpeed += dt;
            co_await platform::NextFrame{};
        }
        if (body.image) body.image->SetEnabled(false);
    }
};
