// The player's timed stance moves (sprint pose, crouch, peeks, landing dip), the paced
// footsteps and the fade-in. Each interpolating phase sets the pose for t = timer / duration,
// adds the frame time and waits a frame, and ends at the first step whose timer is past the
// duration; the exact end pose is then set where the move calls for one.
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "player/Gun.h"
#include "player/Player.h"

using platform::NextFrame;
using platform::Sequence;
using platform::Vector3;
using platform::WaitSeconds;

namespace {

float Progress(float timer, float duration) {
    return duration > 0.0f ? platform::Mathf::Clamp01(timer / duration) : 1.0f;
}

// Curve time of the sprint pose: timer over duration, unclamped (the curve clamps itself).
float CurveTime(float timer, float duration) { return duration > 0.0f ? timer / duration : 1.0f; }

void SetPose(const platform::Ref<platform::Transform>& pivot, Vector3 position, Vector3 euler) {
    if (!pivot) return;
    pivot->localPosition = position;
    pivot->SetLocalEulerAngles(euler);
}

}  // namespace

Sequence Player::Run() {
    const platform::Ref<Gun> gun = currentGun;
    if (!gun || gun->weaponType == WeaponType::healing) co_return;
    float timer = 0.0f;
    runInterrupted = false;
    runPositionOffset = Vector3::zero();
    Vector3 startRotation = Vector3::zero();

    if (gun->hasEntryRunOffset) {
        const float duration = gun->entryRunAnimDuration;
        while (timer <= duration) {
            if (runInterrupted || !gun) co_return;
            const float c = CurveTime(timer, duration);
            const float p = platform::Mathf::Clamp01(runPositionCurve.Evaluate(c));
            const float r = platform::Mathf::Clamp01(runRotationCurve.Evaluate(c));
            runRotationOffset = Vector3::Lerp(startRotation, gun->runEntryRotationOffset, r);
            SetPose(runPivot, Vector3::Lerp(runPositionOffset, gun->runEntryPositionOffset, p), runRotationOffset);
            timer += platform::Time::deltaTime();
            co_await NextFrame{};
        }
        if (runInterrupted || !gun) co_return;
        SetPose(runPivot, gun->runEntryPositionOffset, gun->runEntryRotationOffset);
        runPositionOffset = gun->runEntryPositionOffset;
        startRotation = gun->runEntryRotationOffset;
    } else {
        runPositionOffset = Vector3::zero();
        runRotationOffset = Vector3::zero();
        startRotation = Vector3::zero();
    }
    timer = 0.0f;

    // The hold between the entry pose and the sprint pose; its timer must advance, or the
    // sprint pose would never be reached. The gun is looked at only once it is known to be
    // there: it may have gone while the hold waited.
    while (true) {
        if (runInterrupted || !gun) co_return;
        if (timer > gun->timeBetweenRun) break;
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    if (runInterrupted || !gun) co_return;

    timer = 0.0f;
    const float duration = gun->runAnimDuration;
    while (timer <= duration) {
        if (runInterrupted || !gun) co_return;
        const float c = CurveTime(timer, duration);
        const float p = platform::Mathf::Clamp01(runPositionCurve.Evaluate(c));
        const float r = platform::Mathf::Clamp01(runRotationCurve.Evaluate(c));
        runRotationOffset = Vector3::Lerp(startRotation, gun->runRotationOffset, r);
        SetPose(runPivot, Vector3::Lerp(runPositionOffset, gun->runPositionOffset, p), runRotationOffset);
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    if (runInterrupted || !gun) co_return;
    SetPose(runPivot, gun->runPositionOffset, gun->runRotationOffset);
    runPositionOffset = Vector3::zero();
}

Sequence Player::StopRun() {
    float timer = 0.0f;
    Vector3 start = runPivot ? runPivot->localEulerAngles() : Vector3::zero();
    // Angles read back in [0, 360); from 90 up they count as negative, so 100 comes back
    // through -260 while 80 comes back directly.
    if (start.x >= 90.0f) start.x -= 360.0f;
    if (start.y >= 90.0f) start.y -= 360.0f;
    if (start.z >= 90.0f) start.z -= 360.0f;
    rX = start.x;
    rY = start.y;
    rZ = start.z;
    const Vector3 startPosition = runPivot ? runPivot->localPosition : Vector3::zero();
    const float duration = currentGun ? currentGun->runBackAnimDuration : 0.0f;

    while (timer <= duration) {
        const float t = Progress(timer, duration);
        runRotationOffset = Vector3::Lerp(Vector3(rX, rY, rZ), Vector3::zero(), t);
        SetPose(runPivot, Vector3::Lerp(startPosition, Vector3::zero(), t), runRotationOffset);
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    if (runPivot) {
        runPivot->localPosition = Vector3::zero();
        runPivot->localRotation = platform::Quaternion::identity();
    }
}

Sequence Player::Crouch() {
    canCrouch = false;
    float timer = 0.0f;
    const bool goingDown = !isCrouching;
    while (timer <= crouchDuration) {
        const float t = Progress(timer, crouchDuration);
        if (viewRoot) viewRoot->localPosition = Vector3(0.0f, goingDown ? 1.6f - 0.7f * t : 0.9f + 0.7f * t, 0.0f);
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    if (viewRoot) viewRoot->localPosition = Vector3(0.0f, goingDown ? 0.9f : 1.6f, 0.0f);
    canCrouch = true;
}

namespace {

// One step of a peek move: the roll on the peek pivot, the side-step on the camera root.
void PeekStep(const platform::Ref<platform::Transform>& peekPivot, const platform::Ref<platform::Transform>& cameraRoot,
              Vector3& finalRotation, float roll, float sideStep) {
    finalRotation = Vector3(0.0f, 0.0f, roll);
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3(sideStep, 0.0f, 0.0f);
}

}  // namespace

Sequence Player::PeekLeft(float _peekAngle) {
    canPeek = false;
    peekingLeft = true;
    peekingRight = false;
    float timer = 0.0f;
    finalRotation = Vector3::zero();
    // Coming straight from a right peek, the side-step starts on the right.
    const float startSide = _peekAngle != 0.0f ? peekDistance : 0.0f;
    while (timer <= peekDuration) {
        const float t = Progress(timer, peekDuration);
        PeekStep(peekPivot, cameraRoot, finalRotation, platform::Mathf::Lerp(_peekAngle, peekAngle, t),
                 platform::Mathf::Lerp(startSide, -peekDistance, t));
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    canPeek = true;
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3(-peekDistance, 0.0f, 0.0f);
}

Sequence Player::PeekRight(float _peekAngle) {
    canPeek = false;
    peekingRight = true;
    peekingLeft = false;
    float timer = 0.0f;
    finalRotation = Vector3::zero();
    const float startSide = _peekAngle != 0.0f ? -peekDistance : 0.0f;
    while (timer <= peekDuration) {
        const float t = Progress(timer, peekDuration);
        PeekStep(peekPivot, cameraRoot, finalRotation, platform::Mathf::Lerp(_peekAngle, -peekAngle, t),
                 platform::Mathf::Lerp(startSide, peekDistance, t));
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    canPeek = true;
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3(peekDistance, 0.0f, 0.0f);
}

Sequence Player::PeekNormal(bool left) {
    canPeek = false;
    peekingLeft = false;
    peekingRight = false;
    float timer = 0.0f;
    finalRotation = Vector3::zero();
    const float startRoll = left ? peekAngle : -peekAngle;
    const float startSide = left ? -peekDistance : peekDistance;
    while (timer <= peekDuration) {
        const float t = Progress(timer, peekDuration);
        PeekStep(peekPivot, cameraRoot, finalRotation, platform::Mathf::Lerp(startRoll, 0.0f, t),
                 platform::Mathf::Lerp(startSide, 0.0f, t));
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    canPeek = true;
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3::zero();
}

Sequence Player::Falling() {
    float timer = 0.0f;
    while (timer <= fallDuration) {
        const float t = Progress(timer, fallDuration);
        if (fallPivot) fallPivot->localPosition = Vector3(0.0f, -0.6f * t, 0.0f);
        if (currentGun && currentGun->weaponPivot) currentGun->weaponPivot->localPosition = Vector3(0.0f, -0.03f * t, 0.0f);
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    timer = 0.0f;
    while (timer <= fallDuration) {
        const float t = Progress(timer, fallDuration);
        if (fallPivot) fallPivot->localPosition = Vector3(0.0f, -0.6f + 0.6f * t, 0.0f);
        if (currentGun && currentGun->weaponPivot)
            currentGun->weaponPivot->localPosition = Vector3(0.0f, -0.03f + 0.03f * t, 0.0f);
        timer += platform::Time::deltaTime();
        co_await NextFrame{};
    }
    if (fallPivot) fallPivot->localPosition = Vector3::zero();
    if (currentGun && currentGun->weaponPivot) currentGun->weaponPivot->localPosition = Vector3::zero();
    // Only a landing that dips lets the player jump again.
    isJumping = false;
}

void Player::PlayerFootSteps() {
    if (!Grounded() || !canPlayFootStepAudio) return;
    if (vertical == 0.0f && horizontal == 0.0f) return;
    if (isCrouching)
        StartSequence(PlayFootStepSound(crouchSound, timeBetweenCrouchSound));
    else if (movementStatus == PlayerMoveStatus::Running)
        StartSequence(PlayFootStepSound(runSound, timeBetweenRunSound));
    else
        StartSequence(PlayFootStepSound(walkSound, timeBetweenWalkSound));
}

Sequence Player::PlayFootStepSound(float volume, float delay) {
    canPlayFootStepAudio = false;
    co_await WaitSeconds{delay};
    if (Grounded() && (std::fabs(vertical) > 0.1f || std::fabs(horizontal) > 0.1f) && footStepAudioSource &&
        !footStepClips.empty()) {
        // The last clip of the set is never picked (with one clip, that clip).
        const int pick = platform::Random::Range(0, static_cast<int>(footStepClips.size()) - 1);
        footStepAudioSource->PlayOneShot(footStepClips[static_cast<size_t>(pick)], volume);
    }
    canPlayFootStepAudio = true;
}

platform::Color Player::MoveTowardsAlpha(platform::Color colour, float alpha, float maxDelta) {
    const float gap = alpha - colour.a;
    if (std::fabs(gap) <= maxDelta)
        colour.a = alpha;
    else
        colour.a += gap > 0.0f ? maxDelta : -maxDelta;
    return colour;
}

Sequence Player::C_FadeScreen(float targetAlpha, float pause) {
    m_CurrentFadeSpeed = 1.0f;
    co_await WaitSeconds{pause};
    while (image && image->color.a != targetAlpha) {
        const float dt = platform::Time::deltaTime();
        // The fade speeds up as it goes.
        image->color = MoveTowardsAlpha(image->color, targetAlpha, dt * m_FadeSpeed * m_CurrentFadeSpeed);
        m_CurrentFadeSpeed += dt;
        co_await NextFrame{};
    }
    if (image) image->SetEnabled(false);
}
