/*
 * Binds prefab field names to EnemyAI members through member pointers, so one table serves every
 * suspect and holds no suspect's own values. It is a function-local static, built on the first
 * call to Fields() and returned by reference after that. Members without an entry, such as morale
 * or canShoot, start from their defaults in the class.
 */
#include "platform/assets/FieldTable.h"
#include "suspects/EnemyAI.h"

// The suspect's editor values in the order a prefab reads them. Sounds and layer masks are
// written by name; the loader's resolver turns them into clips and masks. References to the
// suspect's own parts are made by its builder.
const platform::FieldTable& EnemyAI::Fields() {
    using E = EnemyAI;
    constexpr platform::FieldBounds kVolume{.min = 0.0, .max = 1.0, .unit = "0..1"};
    constexpr platform::FieldBounds kMetres{.min = 0.0, .max = 100.0, .unit = "m"};
    // Enum lists give names without values, so a name's place is its only link to an enumerator.
    // The lower bounds suit the combat code: health starts above zero, where TakeDamage would call
    // Die, and noOfBullets starts at 1 or more because Shoot returns at zero. A spreadX of 0.1
    // lets a shot's direction shift sideways by up to 0.1 either way.
    static const platform::FieldTable table = platform::FieldTable::Of<EnemyAI>("EnemyAI")
        .Group("Behaviour")
        .Enum("enemyState", &E::enemyState,
              {"warn", "shoot", "surrender", "aiming", "idle", "walk", "end", "equip", "reloading", "openDoor",
               "flashed", "arrested"})
        .Enum("enemyGunType", &E::enemyGunType, {"pistol", "ar"})
        .Enum("enemyType", &E::enemyType, {"agressive", "normal"})
        .Float("health", &E::health, {.min = 0.001, .max = 10000.0})
        .Float("smoothSpeed", &E::smoothSpeed, {.min = 0.0, .max = 100.0, .unit = "1/s"})
        .Float("timeToSwitch", &E::timeToSwitch, {.min = 0.0, .max = 10.0, .unit = "s"})
        .Float("checkRadius", &E::checkRadius, kMetres)
        .LayerMask("obstructionMask", &E::obstructionMask)
        .LayerMask("swatLayer", &E::swatLayer)

        .Group("Combat")
        .LayerMask("shootableMask", &E::shootableMask)
        .Float("damage", &E::damage, {.min = 0.0, .max = 1000.0})
        .Float("damageToPlayer", &E::damageToPlayer, {.min = 0.0, .max = 1000.0})
        .Float("spreadX", &E::spreadX, {.min = 0.0, .max = 1.0})
        .Float("spreadY", &E::spreadY, {.min = 0.0, .max = 1.0})
        .Float("noOfBullets", &E::noOfBullets, {.min = 1.0, .max = 1000.0})
        .Vector3("gunPosition", &E::gunPosition, {.min = -2.0, .max = 2.0, .unit = "m"})
        .Vector3("gunRotation", &E::gunRotation, {.min = -360.0, .max = 360.0, .unit = "deg"})

        .Group("Sounds")
        .SoundList("walkAudioClips", &E::walkAudioClips, true)
        .Float("walkVolume", &E::walkVolume, kVolume)
        .Sound("gunAudioClip", &E::gunAudioClip)
        .Float("gunVolume", &E::gunVolume, kVolume)
        .SoundList("surrenderingClips", &E::surrenderingClips, true);
    return table;
}
