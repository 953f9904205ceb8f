// Aiming, the weapon's sway and bob, and the head bob.
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Phase.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "player/Gun.h"
#include "player/FirstPersonMotion.h"
#include "player/Player.h"

using platform::Mathf;
using platform::NextFrame;
using platform::Phase;
using platform::Sequence;
using platform::Vector3;

// Touch toggle for the sights. It refuses while a move is running, because AimMotion holds canAim
// false until the pose has settled, so two moves never fight over aimPivot through this path.
void Player::AimMobile() {
    if (!canAim || reloading || !currentGun || currentGun->weaponType == WeaponType::grenade) return;
    // The move's first step runs now and sees the old flag: false means the sights go up.
    StartSequence(AimMotion());
    aiming = !aiming;
}

// AimMotion calls this by name 0.08 after a move begins, so it plays the clip of whichever gun is
// current at that moment, for raising and lowering alike.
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

// Plays one whole aim move over several frames. The branch is taken from aiming at the first step,
// so AimMobile and HolsterWeapon must start it before they flip the flag. Its own reference keeps
// the move on the gun it began with, and the reference is tested again after each wait because the
// gun may be gone by then.
Sequence Player::AimMotion() {
    const platform::Ref<Gun> gun = currentGun;
    if (!gun) co_return;
    canAim = false;
    Invoke("PlayAimSound", 0.08f);
    // Without an aimPivot the poses are skipped, but the timing, the scope switch and canAim still
    // run their course.
    const auto setPose = [this](Vector3 position, Vector3 euler) {
        if (!aimPivot) return;
        aimPivot->localPosition = position;
        aimPivot->SetLocalEulerAngles(euler);
    };

    if (!aiming) {
        Vector3 startRotation = Vector3::zero();
        aimEntryPositionOffset = Vector3::zero();
        // Some guns pass through a middle pose first: rest to entry pose, then entry pose to aimed
        // pose, each stage with its own duration.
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
            // The last frame of the loop can stop short of the end, so the exact pose is set here
            // and then kept as the start of the raise.
            setPose(gun->aimEntryPositionOffset, gun->aimEntryRotationOffset);
            aimEntryPositionOffset = gun->aimEntryPositionOffset;
            aimEntryRotationOffset = gun->aimEntryRotationOffset;
        } else {
            // The position start is already zero from above. The rotation has to be cleared too,
            // or the raise would begin from the angles an earlier move left behind.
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
        // Lowering reuses the entry fields as its start pose, the fully aimed one, and goes
        // straight to rest without passing through the middle pose.
        aimEntryPositionOffset = gun->aimPositionOffset;
        aimEntryRotationOffset = gun->aimRotationOffset;
        Phase lower{gun->aimBackAnimDuration};
        while (lower.Running()) {
            if (!gun) co_return;
            const float t = lower.Progress();
            setPose(Vector3::Lerp(aimEntryPositionOffset, Vector3::zero(), t),
                    Vector3::Lerp(aimEntryRotationOffset, Vector3::zero(), t));
            // With a duration of 0.4 the scope goes dark once the timer passes 0.2. The activeSelf
            // test makes the switch happen once, and a gun without a renderTexture skips it,
            // reticle included.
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

void Player::WeaponSway() { FirstPersonMotion::WeaponSway(*this, aiming); }

void Player::WeaponBob() { FirstPersonMotion::WeaponBob(*this, aiming); }

void Player::HeadBob() { FirstPersonMotion::HeadBob(*this); }
