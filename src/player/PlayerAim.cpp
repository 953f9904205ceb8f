// Aiming, the weapon's sway and bob, and the head bob.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Phase.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "player/Gun.h"
#include "player/Player.h"

using platform::Mathf;
using platform::NextFrame;
using platform::Phase;
using platform::Sequence;
using platform::Vector3;

void Player::AimMobile() {
    if (!canAim || reloading || !currentGun || currentGun->weaponType == WeaponType::grenade) return;
    // The move's first step runs now and sees the old flag: false means the sights go up.
    StartSequence(AimMotion());
    aiming = !aiming;
}

void Player::PlayAimSound() {
    if (gunAudioSource && currentGun && currentGun->aimAudioClip)
        gunAudioSource->PlayOneShot(currentGun->aimAudioClip, currentGun->aimAudioVolume);
}

namespace {

void SetScope(const Gun& gun, bool shown) {
    if (gun.renderTexture) gun.renderTexture->SetActive(shown);
    if (gun.reticle) gun.reticle->SetActive(shown);
}

}  // namespace

Sequence Player::AimMotion() {
    const platform::Ref<Gun> gun = currentGun;
    if (!gun) co_return;
    canAim = false;
    Invoke("PlayAimSound", 0.08f);
    const auto setPose = [this](Vector3 position, Vector3 euler) {
        if (!aimPivot) return;
        aimPivot->localPosition = position;
        aimPivot->SetLocalEulerAngles(euler);
    };

    if (!aiming) {
        Vector3 startRotation = Vector3::zero();
        aimEntryPositionOffset = Vector3::zero();
        if (gun->hasEntryAimOffset) {
            Phase entry{gun->entryAimAnimDuration};
            while (entry.Running()) {
                if (!gun) co_return;
                const float t = entry.Progress();
                setPose(Vector3::Lerp(aimEntryPositionOffset, gun->aimEntryPositionOffset, t),
                        Vector3::Lerp(startRotation, gun->aimEntryRotationOffset, t));
                entry.Advance();
                co_await NextFrame{};
            }
            if (!gun) co_return;
            setPose(gun->aimEntryPositionOffset, gun->aimEntryRotationOffset);
            aimEntryPositionOffset = gun->aimEntryPositionOffset;
            aimEntryRotationOffset = gun->aimEntryRotationOffset;
        } else {
            aimEntryRotationOffset = Vector3::zero();
        }
        Phase raise{gun->aimAnimDuration};
        while (raise.Running()) {
            if (!gun) co_return;
            const float t = raise.Progress();
            setPose(Vector3::Lerp(aimEntryPositionOffset, gun->aimPositionOffset, t),
                    Vector3::Lerp(aimEntryRotationOffset, gun->aimRotationOffset, t));
            // The scope picture comes up halfway into the move.
            if (raise.timer > raise.duration / 2.0f && gun->renderTexture && !gun->renderTexture->activeSelf())
                SetScope(*gun, true);
            raise.Advance();
            co_await NextFrame{};
        }
        if (!gun) co_return;
        setPose(gun->aimPositionOffset, gun->aimRotationOffset);
        startRotation = Vector3::zero();
        canAim = true;
    } else {
        aimEntryPositionOffset = gun->aimPositionOffset;
        aimEntryRotationOffset = gun->aimRotationOffset;
        Phase lower{gun->aimBackAnimDuration};
        while (lower.Running()) {
            if (!gun) co_return;
            const float t = lower.Progress();
            setPose(Vector3::Lerp(aimEntryPositionOffset, Vector3::zero(), t),
                    Vector3::Lerp(aimEntryRotationOffset, Vector3::zero(), t));
            if (lower.timer > lower.duration / 2.0f && gun->renderTexture && gun->renderTexture->activeSelf())
                SetScope(*gun, false);
            lower.Advance();
            co_await NextFrame{};
        }
        if (aimPivot) {
            aimPivot->localPosition = Vector3::zero();
            aimPivot->localRotation = platform::Quaternion::identity();
        }
        canAim = true;
    }
}

void Player::WeaponSway() {
    Gun* gun = currentGun.get();
    if (!gun) return;
    const float dt = platform::Time::deltaTime();
    const float lx = aiming ? gun->aimSwayClampX : gun->swayClampX;
    const float ly = aiming ? gun->aimSwayClampY : gun->swayClampY;
    const float mx = aiming ? gun->aimMovementSwayClampX : gun->movementSwayClampX;
    const float mz = aiming ? gun->aimMovementSwayClampZ : gun->movementSwayClampZ;

    // The weapon lags behind the look...
    gun->targetWeaponRotation.y = Mathf::Clamp(gun->swayAmount * swayY * dt, -ly, ly);
    gun->targetWeaponRotation.x = Mathf::Clamp(-(gun->swayAmount * swayX * dt), -lx, lx);
    gun->targetWeaponRotation = Vector3::SmoothDamp(gun->targetWeaponRotation, Vector3::zero(),
                                                    gun->targetWeaponRotationVelocity, gun->swayResetSmooth, dt);
    gun->newWeaponRotation = Vector3::SmoothDamp(gun->newWeaponRotation, gun->targetWeaponRotation,
                                                 gun->newWeaponRotationVelocity, gun->swaySmooth, dt);

    // ...tilts against the walk...
    const float m = -gun->movementSwayAmount;
    gun->targetWeaponMoveRotation.z = Mathf::Clamp(horizontal * m, -mz, mz);
    gun->targetWeaponMoveRotation.x = Mathf::Clamp(vertical * m, -mx, mx);
    gun->targetWeaponMoveRotation = Vector3::SmoothDamp(gun->targetWeaponMoveRotation, Vector3::zero(),
                                                        gun->targetWeaponMoveRotationVelocity, gun->swayResetSmooth, dt);
    gun->newWeaponMoveRotation = Vector3::SmoothDamp(gun->newWeaponMoveRotation, gun->targetWeaponMoveRotation,
                                                     gun->newWeaponMoveRotationVelocity, gun->swaySmooth, dt);

    // ...and tips down in the air.
    const float f = movementStatus == PlayerMoveStatus::NotGrounded ? -fallingTimer : 0.0f;
    gun->targetWeaponJumpRotation.x = Mathf::Clamp(f * dt * 1000.0f, -gun->jumpSwayClampX, gun->jumpSwayClampX);
    gun->targetWeaponJumpRotation = Vector3::SmoothDamp(gun->targetWeaponJumpRotation, Vector3::zero(),
                                                        gun->targetWeaponJumpRotationVelocity, gun->jumpSwayResetSmooth, dt);
    gun->newWeaponJumpRotation = Vector3::SmoothDamp(gun->newWeaponJumpRotation, gun->targetWeaponJumpRotation,
                                                     gun->newWeaponJumpRotationVelocity, gun->jumpSwaySmooth, dt);

    if (currentWeapon)
        currentWeapon->transform().SetLocalEulerAngles(gun->newWeaponRotation + gun->newWeaponMoveRotation +
                                                       gun->newWeaponJumpRotation);
}

void Player::WeaponBob() {
    const Gun* gun = currentGun.get();
    if (!gun) return;
    const float dt = platform::Time::deltaTime();
    switch (movementStatus) {
        case PlayerMoveStatus::Walking:
            bobMultiplier = gun->walkBobSpeed;
            bobIntensity = gun->walkIntensity;
            break;
        case PlayerMoveStatus::Crouching:
            bobMultiplier = gun->crouchBobSpeed;
            bobIntensity = gun->crouchIntensity;
            break;
        case PlayerMoveStatus::Running:
        case PlayerMoveStatus::Reloading:
            bobMultiplier = gun->runBobSpeed;
            bobIntensity = gun->runIntensity;
            break;
        case PlayerMoveStatus::NotMoving:
        case PlayerMoveStatus::NotGrounded:
        case PlayerMoveStatus::Landing:
            bobMultiplier = gun->idleBobSpeed;
            bobIntensity = gun->idleintensity;
            break;
    }
    // On the sights the weapon all but stops bobbing.
    if (aiming) {
        bobMultiplier = 1.0f;
        bobIntensity = 0.001f;
    }
    currentTimeX += bobMultiplier / 10.0f * dt;
    currentTimeY += bobMultiplier * 2.0f / 10.0f * dt;
    xPos = gun->bobX.Evaluate(currentTimeX) * bobIntensity;
    yPos = gun->bobY.Evaluate(currentTimeY) * bobIntensity * 2.0f;
    if (bobPivot)
        bobPivot->localPosition =
            Vector3::SmoothDamp(bobPivot->localPosition, Vector3(xPos, yPos, 0.0f), bobVelocity, gun->bobSmooth, dt);
}

void Player::HeadBob() {
    const float dt = platform::Time::deltaTime();
    switch (movementStatus) {
        case PlayerMoveStatus::Crouching:
            headbobMultiplier = crouchHeadBobSpeed;
            headbobIntensity = crouchHeadBobIntensity;
            break;
        case PlayerMoveStatus::Walking:
            headbobMultiplier = walkHeadBobSpeed;
            headbobIntensity = walkHeadBobIntensity;
            break;
        case PlayerMoveStatus::Running:
        case PlayerMoveStatus::Reloading:
            headbobMultiplier = runHeadBobSpeed;
            headbobIntensity = runHeadBobIntensity;
            break;
        case PlayerMoveStatus::NotMoving:
        case PlayerMoveStatus::NotGrounded:
        case PlayerMoveStatus::Landing:
            headbobMultiplier = idleHeadBobSpeed;
            headbobIntensity = idleHeadBobintensity;
            break;
    }
    hCurrentTimeX += headbobMultiplier / 10.0f * dt;
    hCurrentTimeY += headbobMultiplier * 2.0f / 10.0f * dt;
    hXPos = headBobX.Evaluate(hCurrentTimeX) * headbobIntensity;
    hYPos = headBobY.Evaluate(hCurrentTimeY) * headbobIntensity * 2.0f;
    if (!cameraHolder) return;
    cameraHolder->localPosition =
        Vector3::SmoothDamp(cameraHolder->localPosition, Vector3(hXPos, hYPos, 0.0f), headbobVelocity, headBobSmooth, dt);

    // The view tips down while in the air.
    const float f = movementStatus == PlayerMoveStatus::NotGrounded ? -fallingTimer : 0.0f;
    targetHeadJumpRotation.x = Mathf::Clamp(f * dt * 1000.0f, -headJumpSwayClamp, headJumpSwayClamp);
    targetHeadJumpRotation = Vector3::SmoothDamp(targetHeadJumpRotation, Vector3::zero(), targetHeadJumpRotationVelocity,
                                                 headJumpSwayReset, dt);
    newHeadJumpRotation = Vector3::SmoothDamp(newHeadJumpRotation, targetHeadJumpRotation, newHeadJumpRotationVelocity,
                                              headJumpSwaySmooth, dt);
    cameraHolder->SetLocalEulerAngles(newHeadJumpRotation);
}
