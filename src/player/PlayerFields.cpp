/*
 * Describes the player's tunable data as one table, which lets a prefab fill a Player by name. An
 * entry ties a text name to a member through a pointer to member and states its kind, such as a
 * number, a curve or a sound list, often with bounds and a unit. The chained calls add entries in
 * sequence, and a Group call heads the entries that follow it. The table holds descriptions rather
 * than a player's values, so one table serves all players. The three shake members hand their
 * inner fields to the table of ShakeParameters.
 */
#include "platform/assets/FieldTable.h"
#include "player/Player.h"

// The Player's editor values in the order a prefab reads them. Sounds and layer masks are
// written by name; the loader's resolver turns them into clips and masks.
const platform::FieldTable& Player::Fields() {
    using P = Player;
    // Sets only a lower limit and names no unit. It serves plain factors such as sensitivities,
    // rates and bob strengths.
    constexpr platform::FieldBounds kNonNegative{.min = 0.0};
    // Durations and the gaps between footstep sounds. Zero is within the bounds, so code that
    // divides by one of these values has to cope with it.
    constexpr platform::FieldBounds kSeconds{.min = 0.0, .unit = "s"};
    // A share of full loudness: 0 is silent, 1 is full, and 0.5 lies halfway.
    constexpr platform::FieldBounds kVolume{.min = 0.0, .max = 1.0, .unit = "0..1"};
    // Shared by the movement speeds and by stickToGroundForce, which is therefore given in m/s as
    // well, in spite of its name.
    constexpr platform::FieldBounds kSpeed{.min = 0.0, .max = 50.0, .unit = "m/s"};
    // Built on the first call and kept from then on. The quoted names are the link to the prefab
    // data, so a member can be renamed freely while its string stays; changing a string, even an
    // odd one such as "idleHeadBobintensity", breaks that link. Some bounds carry a rule:
    // m_FadeSpeed starts at 0.001 and so excludes zero, peekAngle stops at 89 degrees, just short
    // of a right angle, and xClampNegative is written as a positive angle from 0 to 90.
    static const platform::FieldTable table = platform::FieldTable::Of<Player>("Player")
        .Group("")
        .Object("shakeParams", &P::shakeParams, &platform::ShakeParameters::Fields)
        .Object("grenadeShakeParams", &P::grenadeShakeParams, &platform::ShakeParameters::Fields)
        .Object("kickShake", &P::kickShake, &platform::ShakeParameters::Fields)
        .Float("penetrationAmount", &P::penetrationAmount, kNonNegative)
        .Float("penetrationDistance", &P::penetrationDistance, {.min = 0.0, .unit = "m"})
        .SoundList("warnClips", &P::warnClips, true)
        .Float("warnAudioSpread", &P::warnAudioSpread, {.min = 0.0, .unit = "m"})
        .LayerMask("obstructionMask", &P::obstructionMask)
        .Float("m_FadeSpeed", &P::m_FadeSpeed, {.min = 0.001, .max = 100.0})

        .Group("PlayerMovement")
        .Float("walkSpeed", &P::walkSpeed, kSpeed)
        .Float("runSpeed", &P::runSpeed, kSpeed)
        .Float("jumpSpeed", &P::jumpSpeed, kSpeed)
        .Float("crouchSpeed", &P::crouchSpeed, kSpeed)
        .Float("stickToGroundForce", &P::stickToGroundForce, kSpeed)
        .Float("gravityMultiplier", &P::gravityMultiplier, {.min = 0.0, .max = 10.0})
        .SoundList("footStepClips", &P::footStepClips, true)
        .SoundList("landingClips", &P::landingClips, true)
        .Float("timeBetweenWalkSound", &P::timeBetweenWalkSound, kSeconds)
        .Float("timeBetweenRunSound", &P::timeBetweenRunSound, kSeconds)
        .Float("timeBetweenCrouchSound", &P::timeBetweenCrouchSound, kSeconds)
        .Float("walkSound", &P::walkSound, kVolume)
        .Float("runSound", &P::runSound, kVolume)
        .Float("crouchSound", &P::crouchSound, kVolume)
        .Float("landingSound", &P::landingSound, kVolume)
        .Curve("runPositionCurve", &P::runPositionCurve)
        .Curve("runRotationCurve", &P::runRotationCurve)
        .Float("speedMultiplier", &P::speedMultiplier, {.min = 0.0, .max = 10.0})
        .Bool("isCrouching", &P::isCrouching)
        .Float("crouchDuration", &P::crouchDuration, kSeconds)

        .Group("Timers")
        .Float("camDuration", &P::camDuration, kSeconds)
        .Float("weaponUpDuration", &P::weaponUpDuration, kSeconds)
        .Float("fallDuration", &P::fallDuration, kSeconds)
        .Float("kickAnimDuration", &P::kickAnimDuration, kSeconds)
        .Vector3("weaponUpPosition", &P::weaponUpPosition, {.unit = "m"})
        .Vector3("weaponUpRotation", &P::weaponUpRotation, {.unit = "deg"})

        .Group("PeekVariables")
        .Float("peekDuration", &P::peekDuration, kSeconds)
        .Float("peekAngle", &P::peekAngle, {.min = 0.0, .max = 89.0, .unit = "deg"})
        .Float("peekDistance", &P::peekDistance, {.min = 0.0, .max = 2.0, .unit = "m"})

        .Group("PlayerLook")
        .Float("xClamp", &P::xClamp, {.min = 0.0, .max = 90.0, .unit = "deg"})
        .Float("xClampNegative", &P::xClampNegative, {.min = 0.0, .max = 90.0, .unit = "deg"})
        .Float("sensitivity", &P::sensitivity, kNonNegative)
        .Float("aimSensitivity", &P::aimSensitivity, kNonNegative)
        .Float("sensitivityMultiplier", &P::sensitivityMultiplier, kNonNegative)

        .Group("HeadBob")
        .Float("walkHeadBobSpeed", &P::walkHeadBobSpeed, kNonNegative)
        .Float("runHeadBobSpeed", &P::runHeadBobSpeed, kNonNegative)
        .Float("idleHeadBobSpeed", &P::idleHeadBobSpeed, kNonNegative)
        .Float("crouchHeadBobSpeed", &P::crouchHeadBobSpeed, kNonNegative)
        .Float("idleHeadBobintensity", &P::idleHeadBobintensity, kNonNegative)
        .Float("walkHeadBobIntensity", &P::walkHeadBobIntensity, kNonNegative)
        .Float("crouchHeadBobIntensity", &P::crouchHeadBobIntensity, kNonNegative)
        .Float("runHeadBobIntensity", &P::runHeadBobIntensity, kNonNegative)
        .Float("headBobSmooth", &P::headBobSmooth, kNonNegative)
        .Float("headBobRotSmooth", &P::headBobRotSmooth, kNonNegative)
        .Curve("headBobX", &P::headBobX)
        .Curve("headBobY", &P::headBobY)
        .Float("headJumpSwayClamp", &P::headJumpSwayClamp, kNonNegative)
        .Float("headJumpSwayReset", &P::headJumpSwayReset, kNonNegative)
        .Float("headJumpSwaySmooth", &P::headJumpSwaySmooth, kNonNegative)

        .Group("Weapon Variables")
        .LayerMask("shootableMask", &P::shootableMask)

        .Group("Player Vitals")
        .Float("health", &P::health, {.min = 0.0, .max = 100.0})
        .Float("bloodDecreaseByTime", &P::bloodDecreaseByTime, kNonNegative)
        .Float("staminaDepletionRate", &P::staminaDepletionRate, kNonNegative)
        .Float("staminaRegenRate", &P::staminaRegenRate, kNonNegative)
        .Float("staminaRegenStartTime", &P::staminaRegenStartTime, kSeconds)

        .Group("Effects")
        .Sound("woodImpactSound", &P::woodImpactSound)
        .Float("yClamp", &P::yClamp, {.min = 0.0, .max = 180.0, .unit = "deg"})
        .Bool("positive", &P::positive)

        .Group("")
        .Bool("arresting", &P::arresting)
        .Bool("bleeding", &P::bleeding);
    // The reference stays valid until the program shuts down, since the table is a function-local
    // static, and every caller gets the same object.
    return table;
}
