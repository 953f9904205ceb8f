// The player's timed stance moves (sprint pose, crouch, peeks, landing dip), the paced
// footsteps and the fade-in. Each interpolating phase (platform::Phase) sets the pose for its
// progress, adds the frame time and waits a frame, and ends at the first step whose timer is
// past the duration; the exact end pose is then set where the move calls for one.
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Phase.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Image.h"
#include "player/Gun.h"
#include "player/FirstPersonMotion.h"
#include "player/Player.h"

using platform::NextFrame;
using platform::Phase;
using platform::Sequence;
using platform::Vector3;
using platform::WaitSeconds;

namespace {

// Sets position and rotation together; a missing pivot is skipped, so the sequences needn't test
// for it.
void SetPose(const platform::Ref<platform::Transform>& pivot, Vector3 position, Vector3 euler) {
    if (!pivot) return;
    pivot->localPosition = position;
    pivot->SetLocalEulerAngles(euler);
}

}  // namespace

// Moves the weapon into its sprint pose: an optional entry pose, a hold, then the sprint pose.
// runInterrupted is tested after every wait, so StopRun can take over the pivot from wherever it
// was left. The syringe has no sprint pose.
Sequence Player::Run() {
    // The sequence keeps to the gun it began with. Reading currentGun at each step would mix the
    // offsets of two guns if the item changed on the way.
    const platform::Ref<Gun> gun = currentGun;
    if (!gun || gun->weaponType == WeaponType::healing) co_return;
    // Clears the stop request left by the previous sprint, which would end this one at its first
    // step.
    runInterrupted = false;
    runPositionOffset = Vector3::zero();
    Vector3 startRotation = Vector3::zero();

    if (gun->hasEntryRunOffset) {
        // The curves take the phase's own time and clamp themselves.
        Phase entry{gun->entryRunAnimDuration};
        while (entry.Running()) {
            if (runInterrupted || !gun) co_return;
            const float c = entry.UnclampedProgress();
            const float p = platform::Mathf::Clamp01(runPositionCurve.Evaluate(c));
            const float r = platform::Mathf::Clamp01(runRotationCurve.Evaluate(c));
            runRotationOffset = Vector3::Lerp(startRotation, gun->runEntryRotationOffset, r);
            SetPose(runPivot, Vector3::Lerp(runPositionOffset, gun->runEntryPositionOffset, p), runRotationOffset);
            entry.Advance();
            co_await NextFrame{};
        }
        if (runInterrupted || !gun) co_return;
        SetPose(runPivot, gun->runEntryPositionOffset, gun->runEntryRotationOffset);
        // The sprint phase blends from these two values, so it continues where the entry ended.
        // Without an entry it starts from zero.
        runPositionOffset = gun->runEntryPositionOffset;
        startRotation = gun->runEntryRotationOffset;
    } else {
        runPositionOffset = Vector3::zero();
        runRotationOffset = Vector3::zero();
        startRotation = Vector3::zero();
    }

    // The hold between the entry pose and the sprint pose; its timer must advance, or the
    // sprint pose would never be reached. The gun is checked before each step: it may have
    // gone while the hold waited.
    Phase hold{gun->timeBetweenRun};
    while (true) {
        if (runInterrupted || !gun) co_return;
        if (!hold.Running()) break;
        hold.Advance();
        co_await NextFrame{};
    }
    if (runInterrupted || !gun) co_return;

    Phase sprint{gun->runAnimDuration};
    while (sprint.Running()) {
        if (runInterrupted || !gun) co_return;
        const float c = sprint.UnclampedProgress();
        const float p = platform::Mathf::Clamp01(runPositionCurve.Evaluate(c));
        const float r = platform::Mathf::Clamp01(runRotationCurve.Evaluate(c));
        runRotationOffset = Vector3::Lerp(startRotation, gun->runRotationOffset, r);
        SetPose(runPivot, Vector3::Lerp(runPositionOffset, gun->runPositionOffset, p), runRotationOffset);
        sprint.Advance();
        co_await NextFrame{};
    }
    if (runInterrupted || !gun) co_return;
    // The last frame may fall short of the end, so the exact sprint pose is set once more. It then
    // stays on the pivot until StopRun takes it back.
    SetPose(runPivot, gun->runPositionOffset, gun->runRotationOffset);
    runPositionOffset = Vector3::zero();
}

// Brings the weapon back from wherever the pivot is now, so it also works when Run() was stopped
// halfway.
Sequence Player::StopRun() {
    Vector3 start = runPivot ? runPivot->localEulerAngles() : Vector3::zero();
    // Angles read back in [0, 360); from 90 up they count as negative, so 100 comes back
    // through -260 while 80 comes back directly.
    if (start.x >= 90.0f) start.x -= 360.0f;
    // A slight negative tilt reads back as a large angle: -10 is returned as 350. Subtracting 360
    // makes it -10 again, so the blend covers 10 degrees and not 350.
    if (start.y >= 90.0f) start.y -= 360.0f;
    if (start.z >= 90.0f) start.z -= 360.0f;
    rX = start.x;
    rY = start.y;
    rZ = start.z;
    const Vector3 startPosition = runPivot ? runPivot->localPosition : Vector3::zero();
    Phase back{currentGun ? currentGun->runBackAnimDuration : 0.0f};
    while (back.Running()) {
        const float t = back.Progress();
        runRotationOffset = Vector3::Lerp(Vector3(rX, rY, rZ), Vector3::zero(), t);
        SetPose(runPivot, Vector3::Lerp(startPosition, Vector3::zero(), t), runRotationOffset);
        back.Advance();
        co_await NextFrame{};
    }
    // Ends exactly at rest, so no remainder of the blend carries over into the next sprint.
    if (runPivot) {
        runPivot->localPosition = Vector3::zero();
        runPivot->localRotation = platform::Quaternion::identity();
    }
}

// Moves the view between standing height 1.6 and crouching height 0.9. canCrouch is down during
// the move, and the sequence doesn't change isCrouching itself.
Sequence Player::Crouch() {
    canCrouch = false;
    // The direction is read once at the start, so a change of isCrouching during the move doesn't
    // turn it round.
    const bool goingDown = !isCrouching;
    Phase move{crouchDuration};
    while (move.Running()) {
        const float t = move.Progress();
        // Halfway, at t = 0.5, both directions pass through the same height: 1.6 - 0.35 and 0.9 +
        // 0.35 are both 1.25.
        if (viewRoot) viewRoot->localPosition = Vector3(0.0f, goingDown ? 1.6f - 0.7f * t : 0.9f + 0.7f * t, 0.0f);
        move.Advance();
        co_await NextFrame{};
    }
    if (viewRoot) viewRoot->localPosition = Vector3(0.0f, goingDown ? 0.9f : 1.6f, 0.0f);
    canCrouch = true;
}

namespace {

// One step of a peek move: the roll on the peek pivot, the side-step on the camera root.
void PeekStep(const platform::Ref<platform::Transform>& peekPivot, const platform::Ref<platform::Transform>& cameraRoot,
              Vector3& finalRotation, float roll, float sideStep) {
    // finalRotation is the caller's variable, so the roll of the last step is still there when the
    // sequence sets its end pose.
    finalRotation = Vector3(0.0f, 0.0f, roll);
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3(sideStep, 0.0f, 0.0f);
}

}  // namespace

// Leans left from the roll passed in, where 0 means upright. Both peek flags change at once,
// before the move, so Movement stops the sprint right away.
Sequence Player::PeekLeft(float _peekAngle) {
    canPeek = false;
    peekingLeft = true;
    peekingRight = false;
    finalRotation = Vector3::zero();
    // Coming straight from a right peek, the side-step starts on the right.
    const float startSide = _peekAngle != 0.0f ? peekDistance : 0.0f;
    Phase move{peekDuration};
    while (move.Running()) {
        const float t = move.Progress();
        // From a right peek with a peekAngle of 15 and a peekDistance of 0.3, the roll runs from
        // -15 to 15 and the side-step from 0.3 to -0.3. At t = 0.5 the view is upright and
        // centred.
        PeekStep(peekPivot, cameraRoot, finalRotation, platform::Mathf::Lerp(_peekAngle, peekAngle, t),
                 platform::Mathf::Lerp(startSide, -peekDistance, t));
        move.Advance();
        co_await NextFrame{};
    }
    canPeek = true;
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3(-peekDistance, 0.0f, 0.0f);
}

// The mirror image of PeekLeft: the roll ends at -peekAngle and the side-step at +peekDistance.
Sequence Player::PeekRight(float _peekAngle) {
    canPeek = false;
    peekingRight = true;
    peekingLeft = false;
    finalRotation = Vector3::zero();
    const float startSide = _peekAngle != 0.0f ? -peekDistance : 0.0f;
    Phase move{peekDuration};
    while (move.Running()) {
        const float t = move.Progress();
        PeekStep(peekPivot, cameraRoot, finalRotation, platform::Mathf::Lerp(_peekAngle, -peekAngle, t),
                 platform::Mathf::Lerp(startSide, peekDistance, t));
        move.Advance();
        co_await NextFrame{};
    }
    canPeek = true;
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3(peekDistance, 0.0f, 0.0f);
}

// Returns to the upright view. The side comes as a parameter because both flags are cleared here
// at the start, which also lets a sprint begin before the view is centred.
Sequence Player::PeekNormal(bool left) {
    canPeek = false;
    peekingLeft = false;
    peekingRight = false;
    finalRotation = Vector3::zero();
    // The start is the full pose of that side, not the pose reached so far.
    const float startRoll = left ? peekAngle : -peekAngle;
    const float startSide = left ? -peekDistance : peekDistance;
    Phase move{peekDuration};
    while (move.Running()) {
        const float t = move.Progress();
        PeekStep(peekPivot, cameraRoot, finalRotation, platform::Mathf::Lerp(startRoll, 0.0f, t),
                 platform::Mathf::Lerp(startSide, 0.0f, t));
        move.Advance();
        co_await NextFrame{};
    }
    canPeek = true;
    if (peekPivot) peekPivot->SetLocalEulerAngles(finalRotation);
    if (cameraRoot) cameraRoot->localPosition = Vector3::zero();
}

// The landing dip: the view sinks by 0.6 and the weapon by 0.03, then both rise again. Each half
// takes fallDuration, so the whole lasts twice that.
Sequence Player::Falling() {
    Phase dip{fallDuration};
    while (dip.Running()) {
        const float t = dip.Progress();
        if (fallPivot) fallPivot->localPosition = Vector3(0.0f, -0.6f * t, 0.0f);
        if (currentGun && currentGun->weaponPivot) currentGun->weaponPivot->localPosition = Vector3(0.0f, -0.03f * t, 0.0f);
        dip.Advance();
        co_await NextFrame{};
    }
    Phase rise{fallDuration};
    while (rise.Running()) {
        const float t = rise.Progress();
        // Starts where the dip ended: -0.6 at t = 0, -0.3 halfway and 0 at t = 1.
        if (fallPivot) fallPivot->localPosition = Vector3(0.0f, -0.6f + 0.6f * t, 0.0f);
        if (currentGun && currentGun->weaponPivot)
            currentGun->weaponPivot->localPosition = Vector3(0.0f, -0.03f + 0.03f * t, 0.0f);
        rise.Advance();
        co_await NextFrame{};
    }
    if (fallPivot) fallPivot->localPosition = Vector3::zero();
    if (currentGun && currentGun->weaponPivot) currentGun->weaponPivot->localPosition = Vector3::zero();
    // Only a landing that dips lets the player jump again.
    isJumping = false;
}

void Player::PlayerFootSteps() {
    // canPlayFootStepAudio spaces the steps, so this can be called again and again without piling
    // up sounds.
    if (!Grounded() || !canPlayFootStepAudio) return;
    // Goes by the stick, not by the speed: a player who is carried along or still sliding makes no
    // steps.
    if (vertical == 0.0f && horizontal == 0.0f) return;
    // Crouching is tested first, so it sets the sound and the pace whatever movementStatus says.
    // Anything that is neither crouching nor Running uses the walking values.
    if (isCrouching)
        StartSequence(PlayFootStepSound(crouchSound, timeBetweenCrouchSound));
    else if (movementStatus == PlayerMoveStatus::Running)
        StartSequence(PlayFootStepSound(runSound, timeBetweenRunSound));
    else
        StartSequence(PlayFootStepSound(walkSound, timeBetweenWalkSound));
}

Sequence Player::PlayFootStepSound(float volume, float delay) { return FirstPersonMotion::FootStep(*this, volume, delay); }

platform::Color Player::MoveTowardsAlpha(platform::Color colour, float alpha, float maxDelta) {
    return FirstPersonMotion::MoveTowardsAlpha(colour, alpha, maxDelta);
}

Sequence Player::C_FadeScreen(float targetAlpha, float pause) { return FirstPersonMotion::FadeScreen(*this, targetAlpha, pause); }
