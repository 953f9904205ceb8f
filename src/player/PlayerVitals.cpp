// Health, stamina, bleeding and its vignette, damage, the door-kick camera and weapon moves,
// and the shout.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "foundation/Healing.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Phase.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using platform::Mathf;
using platform::NextFrame;
using platform::Phase;
using platform::Sequence;
using platform::Vector3;
using platform::WaitSeconds;

// Runs the player's vitals and the timed effects tied to them. Damage lowers health and, on the
// first hit, starts the bleeding darkening, which runs until bleeding is cleared and
// SetVignetteDefault fades it out. The per-frame stamina step and the label refresh read the same
// health and stamina fields that damage and healing write. A door kick chains sequences: the view
// swings level, then its return and the weapon's lowering start together. The shout widens a
// collider and narrows it again through a delayed call. UI images, labels, view and weapon pivots
// are each tested before use, so a player without them still works.
void Player::FindCameraAndVignette() {
    cam = platform::Camera::main();
    if (postProcessVolume && postProcessVolume->profile) {
        vignetteProfile_ = postProcessVolume->profile;
        vignette = &vignetteProfile_->vignette;
    }
}

// The fades write through here, so a missing vignette turns them into no-ops instead of a null
// access.
void Player::SetVignetteIntensity(float intensity) {
    if (vignette) vignette->intensity = intensity;
}

float Player::VignetteIntensity() const { return vignette ? vignette->intensity : 0.0f; }

// Health may drop below zero here: the floor is applied by VitalCap, and death is noticed by
// StaminaAndHealth.
void Player::TakeDamage(float damage) {
    platform::CameraShaker::ShakeAt(shakeParams, transform().position());
    health -= damage;
    if (playerImage) playerImage->SetFillAmount(health / 100.0f);
    // Only the first hit starts the darkening; later hits while bleeding leave the running
    // sequence alone, so two never write the intensity at once. The flag is set before the start
    // because the sequence's loop tests it and would otherwise end on its first pass.
    if (!bleeding) {
        bleeding = true;
        SetVignetteIntensity(0.3f);
        StartSequence(VignetteIncrease());
    }
}

Sequence Player::VignetteIncrease() {
    // The screen edges darken over ten seconds of bleeding and then stay as they are.
    Phase darken{10.0f};
    while (darken.Running() && bleeding) {
        // Starts from the 0.3 that TakeDamage has just set and climbs to 0.7, so halfway through,
        // after five seconds, the intensity is 0.3 + 0.4 * 0.5 = 0.5.
        SetVignetteIntensity(0.3f + 0.4f * darken.Progress());
        darken.Advance();
        co_await NextFrame{};
    }
}

// Fades from whatever intensity is showing, so a darkening interrupted halfway does not jump
// first. Bleeding must be cleared beforehand, or VignetteIncrease may still be writing the same
// value.
Sequence Player::SetVignetteDefault() {
    const float start = VignetteIntensity();
    Phase fade{0.6f};
    while (fade.Running()) {
        SetVignetteIntensity(start * (1.0f - fade.UnclampedProgress()));
        fade.Advance();
        co_await NextFrame{};
    }
    // Sets exact zero, since the last pass of the loop may stop a little short of it.
    SetVignetteIntensity(0.0f);
}

void Player::StaminaAndHealth() {
    const float dt = platform::Time::deltaTime();
    if (health <= 0.0f) isAlive = false;
    if (movementStatus == PlayerMoveStatus::Running) {
        if (stamina >= 0.0f) {
            stamina -= staminaDepletionRate * dt;
            if (playerStaminaImage) playerStaminaImage->SetFillAmount(stamina / 100.0f);
            // Every sprinting frame restarts the pause, so even a brief sprint makes regeneration
            // wait the full staminaRegenStartTime again.
            staminaTimer = 0.0f;
        }
    } else if (stamina <= 100.0f) {
        // Stamina comes back only after a pause without sprinting.
        staminaTimer += dt;
        if (staminaTimer >= staminaRegenStartTime) {
            stamina += staminaRegenRate * dt;
            if (playerStaminaImage) playerStaminaImage->SetFillAmount(stamina / 100.0f);
        }
    }
    // The steps above may overshoot either end by one frame's worth, and VitalImprove adds stamina
    // without a limit; this brings both back into 0 to 100.
    stamina = Mathf::Clamp(stamina, 0.0f, 100.0f);
}

void Player::VitalCap() { health = Mathf::Clamp(health, 0.0f, 100.0f); }

// Adds without a ceiling and leaves the limits to the others: 80 health plus a healing of 50 is
// 130 until VitalCap cuts it to 100, and stamina is cut by StaminaAndHealth.
void Player::VitalImprove(const Healing& healing) {
    health += static_cast<float>(healing.healthvalue);
    stamina += static_cast<float>(healing.staminaValue);
}

namespace {

// The figure a label shows for a vital: the whole part, 0 for a value that is not a number.
void ShowFigure(platform::Text* label, float value) {
    if (!label) return;
    // Converting a NaN or a float beyond int's range to int is undefined, so both are removed
    // first. The longest result, -1000000, is eight characters and fits the buffer. The cast drops
    // the fraction, so 99.9 shows as 99.
    const float shown = std::isfinite(value) ? std::clamp(value, -1.0e6f, 1.0e6f) : 0.0f;
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, static_cast<int>(shown));
    if (error != std::errc()) return;
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    const std::string_view figure(digits, static_cast<size_t>(end - digits));
    // A few characters stay within the string's own storage: assigning them never allocates.
    if (label->text != figure) label->text.assign(figure);
}

}  // namespace

void Player::UpdateUi() {
    ShowFigure(staminaText.get(), stamina);
    ShowFigure(healthText.get(), health);
}

void Player::LateUpdate() { UpdateUi(); }

// The door kick runs this and WeaponUp on its own component: they hold the player by Ref and
// end if it is gone.
Sequence Player::KickDoorCam() {
    const platform::Ref<Player> self(this);
    if (!viewRoot) co_return;
    // Kept for KickDoorCamReset, which swings back to this rotation after the view has been
    // levelled.
    cameraRotation = viewRoot->localRotation;
    // Angles read back in [0, 360): a view pitched up by 10 degrees swings through 350 of them.
    const Vector3 start = viewRoot->localEulerAngles();
    Phase swing{camDuration};
    while (swing.Running()) {
        if (viewRoot) viewRoot->SetLocalEulerAngles(Vector3::Lerp(start, Vector3::zero(), swing.Progress()));
        swing.Advance();
        co_await NextFrame{};
        // The player can be destroyed while the sequence is suspended, so this test has to come
        // before the loop touches a member again.
        if (!self) co_return;
    }
    Invoke("StartShake", 0.1f);
    // Both sequences begin with the same 0.55 second wait, so the view and the weapon start
    // returning together.
    StartSequence(KickDoorCamReset());
    StartSequence(WeaponDown());
}

Sequence Player::KickDoorCamReset() {
    co_await WaitSeconds{0.55f};
    const Vector3 end = cameraRotation.eulerAngles();
    Phase swing{camDuration};
    while (swing.Running()) {
        if (viewRoot) viewRoot->SetLocalEulerAngles(Vector3::Lerp(Vector3::zero(), end, swing.Progress()));
        swing.Advance();
        co_await NextFrame{};
    }
    kicking = false;
}

Sequence Player::WeaponUp() {
    const platform::Ref<Player> self(this);
    Phase move{weaponUpDuration};
    while (move.Running()) {
        const float t = move.Progress();
        if (kickPivot) {
            kickPivot->localPosition = Vector3::Lerp(Vector3::zero(), weaponUpPosition, t);
            kickPivot->SetLocalEulerAngles(Vector3::Lerp(Vector3::zero(), weaponUpRotation, t));
        }
        move.Advance();
        co_await NextFrame{};
        if (!self) co_return;
    }
}

Sequence Player::WeaponDown() {
    co_await WaitSeconds{0.55f};
    Phase move{weaponUpDuration};
    while (move.Running()) {
        const float t = move.Progress();
        if (kickPivot) {
            kickPivot->localPosition = Vector3::Lerp(weaponUpPosition, Vector3::zero(), t);
            kickPivot->SetLocalEulerAngles(Vector3::Lerp(weaponUpRotation, Vector3::zero(), t));
        }
        move.Advance();
        co_await NextFrame{};
    }
    // The loop writes its progress before advancing, so its last pose can fall short of rest; this
    // sets it exactly.
    if (kickPivot) {
        kickPivot->localPosition = Vector3::zero();
        kickPivot->localRotation = platform::Quaternion::identity();
    }
}

// KickDoorCam calls this by name through Invoke, so a rename must change that string too.
void Player::StartShake() { platform::CameraShaker::ShakeAt(kickShake, transform().position()); }

void Player::KickFalse() { kicking = false; }

void Player::Warn() {
    // One shout at a time: calls are ignored until WarnFalse clears the flag, which the Invoke
    // below arranges for the end of the clip. An empty slot in warnClips gives a delay of zero.
    if (warning || warnClips.empty()) return;
    warning = true;
    const int pick = platform::Random::Range(0, static_cast<int>(warnClips.size()));
    const platform::AudioClipPtr& clip = warnClips[static_cast<size_t>(pick)];
    if (warnAudioSource && clip) warnAudioSource->PlayOneShot(clip);
    // The shout reaches those inside this volume for as long as it sounds.
    if (warnAudioCollider) {
        const Vector3 size = warnAudioCollider->size;
        warnAudioCollider->size = Vector3(warnAudioSpread, size.y, warnAudioSpread);
    }
    Invoke("WarnFalse", clip ? clip->length() : 0.0f);
}

void Player::WarnFalse() {
    if (warnAudioCollider) warnAudioCollider->size = Vector3(0.0f, warnAudioCollider->size.y, 0.0f);
    warning = false;
}
