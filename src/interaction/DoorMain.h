#pragma once

#include <vector>

#include "foundation/DoorAxis.h"
#include "platform/audio/AudioClip.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/Plane.h"

namespace platform {
class AudioSource;
class Transform;
}  // namespace platform
class Player;

// A door: its state flags, sounds and tuning, the plane that tells its two sides apart, and the
// ten timed motions of its leaf. The leaf is a separate object that swings about its own
// vertical axis; only its local yaw is ever written.
//
// A motion is a timed sequence that its caller runs on its own component (the door itself for
// the player's peek and open, the kick for the breach, a suspect or the squad for theirs), so it
// stops mid-swing, flags unchanged, when that component goes. It holds the door by Ref and ends
// if the door is gone. Motions are not exclusive: each writes the leaf every frame it runs and
// the flags end as the last one to finish leaves them.
//
// Sides: the player's peek, open and shotgun pass the side test of the player's position and
// swing to -angle on the positive side; the AI motions and the kick pass the actor's side flag
// and swing to +angle when it is true.
class DoorMain : public platform::Component {
public:
    PLATFORM_FIELDS
    using DoorAxis = ::DoorAxis;

    // The sounds by index in clips.
    static constexpr int kOpeningSound = 0;
    static constexpr int kClosingSound = 1;
    static constexpr int kLockedSound = 2;
    static constexpr int kBreachSound = 3;
    static constexpr int kSoundCount = 4;

    // The fixed readings the motions from the current yaw map a negative-side leaf to.
    static constexpr float kHalfFromNegative = -15.0f;
    static constexpr float kFullFromNegative = -90.0f;
    static constexpr float kFullOpen = 90.0f;
    // The waits before the player's swings start.
    static constexpr float kPlayerSwingWait = 0.4f;
    static constexpr float kKickSwingWait = 0.45f;

    DoorAxis doorAxis = DoorAxis::z;
    platform::Ref<platform::Transform> door;      // the leaf
    float halfOpenDuration = 0.5f;
    float openDuration = 1.0f;
    float closeDuration = 1.0f;
    float aiOpenDuration = 1.0f;
    float aiBreachDuration = 0.3f;
    float shotGunOpenDuration = 0.2f;
    float halfYRot = 15.0f;
    float fullYRot = 90.0f;
    bool closed = true;
    bool halfOpened = false;
    bool opened = false;
    bool canInteractDoor = true;                 // the player may peek, open or close now
    bool isLocked = false;
    platform::Ref<platform::Transform> lookAtPoint;
    platform::Ref<platform::AudioSource> audioSource;
    std::vector<platform::AudioClipPtr> clips;
    float vol = 1.0f;
    platform::Plane plane;
    platform::Ref<Player> player;

    void Start() override;

    // The player's two door actions; each runs its motion on the door itself.
    void PeekInteractDoor();
    void OpenInteractDoor();

    platform::Sequence DoorHalfOpenMotion(bool positive);
    platform::Sequence DoorHalfOpenMotionClose();
    platform::Sequence DoorOpenMotion(bool positive);
    platform::Sequence DoorOpenMotionHalf();
    platform::Sequence DoorCloseMotion();
    platform::Sequence AIOpenDoor(bool positive);
    platform::Sequence AIBreachDoor(bool positive);
    platform::Sequence PlayerBreachDoor(bool positive);
    platform::Sequence ShotgunOpenDoor(bool positive);
    platform::Sequence AIShotgunOpenDoor(bool positive);

    // The side test of the player's position (false without a player).
    bool PlayerSide() const;
    // Plays clips[index] once on the door's source (nothing for a missing clip or source).
    void PlaySound(int index, float volume) const;
    // The leaf's local yaw as the engine reports it, in [0, 360).
    float LeafYaw() const;

private:
    enum class Rest { Closed, HalfOpen, Open };
    enum class From { Zero, CurrentFromHalf, CurrentFromOpen };
    struct Swing {
        float wait = 0.0f;
        From from = From::Zero;
        float target = 0.0f;          // for From::Zero; the current-yaw motions derive theirs
        bool targetByReading = false; // open from half: -90 past a reading of 90, else +90
        float DoorMain::*duration = nullptr;
        bool clearsCanInteract = true;
        int sound = -1;
        bool atDoorVolume = true;     // vol, else 1.0
        Rest end = Rest::Open;
    };

    platform::Sequence Run(Swing swing);
    void SetLeafYaw(float yaw) const;
    void SetRest(Rest state);
};
