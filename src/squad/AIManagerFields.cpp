/*
 * Pairs the editor's text names with pointers to the manager's members, adding a range for the
 * numeric ones. The table holds member pointers, not values, so it is not tied to one manager.
 * Names are separate strings, so renaming a member does not change its editor name.
 */
#include "platform/assets/FieldTable.h"
#include "squad/AIManager.h"

// The squad manager's editor values: timings, the command ray, volumes and the voice sets (each
// drawn from at random, so none may be empty). The scene's references (officers, boxes, doors,
// spawn areas, uniforms) are made by its builder.
const platform::FieldTable& AIManager::Fields() {
    using M = AIManager;
    // Both volumes default to 1.0, the top of this range.
    constexpr platform::FieldBounds kVolume{.min = 0.0, .max = 1.0, .unit = "0..1"};
    // Zero is in range, so a delay can be none; timeToSwitch has its own lower limit of 10 s.
    constexpr platform::FieldBounds kSeconds{.min = 0.0, .max = 60.0, .unit = "s"};
    // Not used for maxDistance, whose minimum of 0.1 rules out a zero-length ray.
    constexpr platform::FieldBounds kMetres{.min = 0.0, .max = 200.0, .unit = "m"};
    // The whole chain runs once, on the first call, before any caller can see the table.
    static const platform::FieldTable table = platform::FieldTable::Of<AIManager>("AIManager")
        .Group("Operation")
        .Float("timeAfterGetIn", &M::timeAfterGetIn, kSeconds)
        .Float("warnAfterTime", &M::warnAfterTime, kSeconds)
        .Float("timeToSwitch", &M::timeToSwitch, {.min = 0.0, .max = 10.0, .unit = "s"})
        .Float("stoppingDistanceNormal", &M::stoppingDistanceNormal, kMetres)
        .Float("audioColliderSize", &M::audioColliderSize, kMetres)
        .Int("noOfBangs", &M::noOfBangs, {.min = 0.0, .max = 100.0})

        .Group("Command ray")
        .LayerMask("mask", &M::mask)
        .LayerMask("replySightMask", &M::replySightMask)
        .Float("maxDistance", &M::maxDistance, {.min = 0.1, .max = 1000.0, .unit = "m"})

        .Group("Voices")
        .Float("commandVolume", &M::commandVolume, kVolume)
        .Float("warnVolume", &M::warnVolume, kVolume)
        .SoundList("warnClips", &M::warnClips, true)
        .SoundList("followMeClips", &M::followMeClips, true)
        .SoundList("openAndClearClips", &M::openAndClearClips, true)
        .SoundList("openClearBangClips", &M::openClearBangClips, true)
        .SoundList("kickAndClearClips", &M::kickAndClearClips, true)
        .SoundList("kickClearBangClips", &M::kickClearBangClips, true)
        .SoundList("ShotClearBangClips", &M::ShotClearBangClips, true)
        .SoundList("gotItClips", &M::gotItClips, true)
        .SoundList("doorLockedClips", &M::doorLockedClips, true)
        .SoundList("goingInClips", &M::goingInClips, true)
        .SoundList("goThereClips", &M::goThereClips, true);
    // Static storage keeps this reference valid after the return.
    return table;
}
