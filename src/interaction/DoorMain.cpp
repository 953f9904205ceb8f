/*
 * Turns every way of opening or closing a door into one parameterised swing. The player's two
 * actions check the lock and canInteractDoor, play their sound and pick a motion from the rest
 * flags; other callers start a motion directly and skip those checks. Each motion only fills in a
 * Swing, and Run does the waiting, the interpolation and the final state change. The rest flags
 * change when a swing completes, so during it they still describe the position the leaf left.
 */
#include "interaction/DoorMain.h"

#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Phase.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"
#include "player/Player.h"

using platform::Vector3;

const platform::FieldTable& DoorMain::Fields() {
    using D = DoorMain;
    constexpr platform::FieldBounds kSeconds{.min = 0.0, .max = 60.0, .unit = "s"};
    constexpr platform::FieldBounds kAngle{.min = 0.0, .max = 90.0, .unit = "deg"};
    static const platform::FieldTable table = platform::FieldTable::Of<DoorMain>("DoorMain")
        .Enum("doorAxis", &D::doorAxis, {"x", "y", "z"})
        .Float("halfOpenDuration", &D::halfOpenDuration, kSeconds)
        .Float("openDuration", &D::openDuration, kSeconds)
        .Float("closeDuration", &D::closeDuration, kSeconds)
        .Float("aiOpenDuration", &D::aiOpenDuration, kSeconds)
        .Float("aiBreachDuration", &D::aiBreachDuration, kSeconds)
        .Float("shotGunOpenDuration", &D::shotGunOpenDuration, kSeconds)
        .Float("halfYRot", &D::halfYRot, kAngle)
        .Float("fullYRot", &D::fullYRot, kAngle)
        .Bool("isLocked", &D::isLocked)
        .SoundList("clips", &D::clips, true)
        .Float("vol", &D::vol, {.min = 0.0, .max = 1.0, .unit = "0..1"});
    return table;
}

void DoorMain::Start() {
    audioSource = GetComponent<platform::AudioSource>();
    const platform::Transform& root = transform();
    const Vector3 normal = doorAxis == DoorAxis::x ? root.right() : doorAxis == DoorAxis::y ? root.up() : root.forward();
    // Built once from the root, not the leaf, so the swinging leaf never changes which side the
    // player counts as being on.
    plane = platform::Plane(normal, root.position());
}

bool DoorMain::PlayerSide() const { return player && plane.GetSide(player->transform().position()); }

void DoorMain::PlaySound(int index, float volume) const {
    // An unset slot in clips or a list shorter than the sound indices means silence, not an error.
    if (!audioSource || index < 0 || index >= static_cast<int>(clips.size()) || !clips[index]) return;
    audioSource->PlayOneShot(clips[index], volume);
}

float DoorMain::LeafYaw() const { return door ? door->localEulerAngles().y : 0.0f; }

void DoorMain::SetLeafYaw(float yaw) const {
    if (door) door->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
}

// Sets all three flags from one value, so exactly one is true afterwards and the order in which
// callers test them does not matter.
void DoorMain::SetRest(Rest state) {
    closed = state == Rest::Closed;
    halfOpened = state == Rest::HalfOpen;
    opened = state == Rest::Open;
}

void DoorMain::PeekInteractDoor() {
    // Tested before canInteractDoor, so a locked door answers with its sound even while a motion
    // is still waiting to start.
    if (isLocked) {
        PlaySound(kLockedSound, vol);
        return;
    }
    // A fully open door matches neither branch below, so peeking at it does nothing.
    if (!canInteractDoor) return;
    if (closed) {
        // Cleared here and not left to the motion: this swing waits 0.4 s first and never clears
        // the flag itself, so further presses would start more swings.
        canInteractDoor = false;
        PlaySound(kOpeningSound, vol);
        StartSequence(DoorHalfOpenMotion(PlayerSide()));
    } else if (halfOpened) {
        StartSequence(DoorHalfOpenMotionClose());
    }
}

void DoorMain::OpenInteractDoor() {
    if (isLocked) {
        PlaySound(kLockedSound, vol);
        return;
    }
    if (!canInteractDoor) return;
    if (closed) {
        canInteractDoor = false;
        PlaySound(kOpeningSound, vol);
        StartSequence(DoorOpenMotion(PlayerSide()));
    } else if (halfOpened) {
        StartSequence(DoorOpenMotionHalf());
    } else if (opened) {
        canInteractDoor = false;
        PlaySound(kClosingSound, vol);
        StartSequence(DoorCloseMotion());
    }
}

platform::Sequence DoorMain::DoorHalfOpenMotion(bool positive) {
    // With halfYRot at 15, the positive side swings to -15, which the leaf then reports as 345.
    return Run({.wait = kPlayerSwingWait, .target = positive ? -halfYRot : halfYRot,
                .duration = &DoorMain::halfOpenDuration, .clearsCanInteract = false, .end = Rest::HalfOpen});
}

platform::Sequence DoorMain::DoorHalfOpenMotionClose() {
    // The target keeps its default of 0, the closed yaw; only the start depends on where the leaf
    // is.
    return Run({.from = From::CurrentFromHalf, .duration = &DoorMain::halfOpenDuration,
                .clearsCanInteract = false, .end = Rest::Closed});
}

platform::Sequence DoorMain::DoorOpenMotion(bool positive) {
    return Run({.wait = kPlayerSwingWait, .target = positive ? -fullYRot : fullYRot,
                .duration = &DoorMain::openDuration, .end = Rest::Open});
}

platform::Sequence DoorMain::DoorOpenMotionHalf() {
    // Continues to the side the leaf already leans to: a reading of 15 goes on to 90, a reading of
    // 345 goes from -15 to -90.
    return Run({.from = From::CurrentFromHalf, .targetByReading = true, .duration = &DoorMain::openDuration,
                .end = Rest::Open});
}

platform::Sequence DoorMain::DoorCloseMotion() {
    return Run({.from = From::CurrentFromOpen, .duration = &DoorMain::closeDuration, .end = Rest::Closed});
}

platform::Sequence DoorMain::AIOpenDoor(bool positive) {
    return Run({.target = positive ? fullYRot : -fullYRot, .duration = &DoorMain::aiOpenDuration,
                .sound = kOpeningSound, .end = Rest::Open});
}

platform::Sequence DoorMain::AIBreachDoor(bool positive) {
    // Played at full volume whatever vol is set to.
    return Run({.target = positive ? fullYRot : -fullYRot, .duration = &DoorMain::aiBreachDuration,
                .sound = kBreachSound, .atDoorVolume = false, .end = Rest::Open});
}

platform::Sequence DoorMain::PlayerBreachDoor(bool positive) {
    // Has no sound of its own, since the kick times the impact separately. The sign is opposite to
    // the player's peek and open.
    return Run({.wait = kKickSwingWait, .target = positive ? fullYRot : -fullYRot,
                .duration = &DoorMain::aiBreachDuration, .end = Rest::Open});
}

platform::Sequence DoorMain::ShotgunOpenDoor(bool positive) {
    return Run({.target = positive ? -halfYRot : halfYRot, .duration = &DoorMain::shotGunOpenDuration,
                .end = Rest::HalfOpen});
}

platform::Sequence DoorMain::AIShotgunOpenDoor(bool positive) {
    return Run({.target = positive ? halfYRot : -halfYRot, .duration = &DoorMain::shotGunOpenDuration,
                .end = Rest::HalfOpen});
}

// The swing every motion shares: an optional wait, then the start and target yaws fixed, the
// lock cleared, the motion's sound, and the leaf interpolated while the elapsed time is at most
// the duration (the first frame shows the start). Only the step past the duration writes the
// exact target, the end flags and canInteractDoor.
platform::Sequence DoorMain::Run(Swing swing) {
    // The sequence runs on the caller's component and can outlive the door, so self is tested
    // after each wait before any member is touched.
    const platform::Ref<DoorMain> self(this);
    if (swing.wait > 0.0f) {
        co_await platform::WaitSeconds{swing.wait};
        if (!self) co_return;
    }
    // From::Zero starts at yaw 0 without reading the leaf; it suits motions that begin with a
    // closed door.
    float from = 0.0f;
    float target = swing.target;
    if (swing.from != From::Zero) {
        // A leaf on the negative side reads 360 minus its angle (345, 270).
        const float reading = LeafYaw();
        // Interpolating from the raw reading would turn the leaf the long way round: closing from
        // 345 to 0 sweeps 345 degrees, from -15 only 15.
        const bool negativeSide = reading > kFullOpen;
        if (!negativeSide)
            from = reading;
        else
            from = swing.from == From::CurrentFromHalf ? kHalfFromNegative : kFullFromNegative;
        if (swing.targetByReading) target = negativeSide ? kFullFromNegative : kFullOpen;
    }
    // Happens after the wait and before the swing, so the door stays unlocked even if the swing is
    // cut short.
    isLocked = false;
    if (swing.clearsCanInteract) canInteractDoor = false;
    if (swing.sound >= 0) PlaySound(swing.sound, swing.atDoorVolume ? vol : 1.0f);

    platform::Phase phase{this->*swing.duration};
    while (phase.Running()) {
        // For example, opening from -15 to -90 at progress 0.5 sets the yaw to -52.5.
        SetLeafYaw(from + (target - from) * phase.Progress());
        phase.Advance();
        co_await platform::NextFrame{};
        if (!self) co_return;
    }
    SetLeafYaw(target);
    SetRest(swing.end);
    // Gives the door back to the player whichever motion ran, including those that never cleared
    // the flag.
    canInteractDoor = true;
}
