#include "platform/assets/FieldTable.h"
#include "squad/SwatAI.h"

// The officer's editor values in the order a prefab reads them. Sounds and layer masks are
// written by name; references to his own parts are made by his builder.
const platform::FieldTable& SwatAI::Fields() {
    using S = SwatAI;
    constexpr platform::FieldBounds kVolume{.min = 0.0, .max = 1.0, .unit = "0..1"};
    static const platform::FieldTable table = platform::FieldTable::Of<SwatAI>("SwatAI")
        .Group("Behaviour")
        .Float("health", &S::health, {.min = 0.001, .max = 10000.0})
        .Float("smoothSpeed", &S::smoothSpeed, {.min = 0.0, .max = 100.0, .unit = "1/s"})

        .Group("Combat")
        .LayerMask("suspectMask", &S::suspectMask)
        .Float("damage", &S::damage, {.min = 0.0, .max = 1000.0})
        .Float("spreadX", &S::spreadX, {.min = 0.0, .max = 5.0, .unit = "m"})
        .Float("spreadY", &S::spreadY, {.min = 0.0, .max = 5.0, .unit = "m"})
        .Float("throwForce", &S::throwForce, {.min = 0.0, .max = 100.0, .unit = "N s"})

        .Group("Sounds")
        .Sound("gunShotClip", &S::gunShotClip)
        .Float("gunVolume", &S::gunVolume, kVolume)
        .Sound("shotgunClip", &S::shotgunClip)
        .SoundList("equipClip", &S::equipClip, true)
        .SoundList("footStepClips", &S::footStepClips, true)
        .Float("footStepVolume", &S::footStepVolume, kVolume);
    return table;
}
