/*
 * Builds the table that ties a weapon profile's keys to the members of a Gun, with limits or a
 * unit on many of the numbers. Most entries bind a key straight to one member. The two reload
 * lists need custom readers instead, because one array of objects has to be spread over four
 * parallel vectors. Both readers hand their own set of member pointers to one shared loop, so the
 * normal and the empty reload are read by the same rules. The table is built on the first call of
 * Fields and shared by later calls.
 */
#include <vector>

#include "platform/assets/FieldTable.h"
#include "player/Gun.h"

namespace {

// A reload is played in parts, each a clip with its own volume, volume factor and pitch; the
// Gun keeps them as four parallel lists.
struct ReloadLists {
    // These are pointers to members: each names a vector inside whichever Gun is passed in, which
    // lets one loop fill either set of lists. The callers initialise them by position, and
    // volumes, multipliers and pitches have the same type, so swapping two of them still compiles
    // and puts the values into the wrong list.
    std::vector<platform::AudioClipPtr> Gun::*clips;
    std::vector<float> Gun::*volumes;
    std::vector<float> Gun::*multipliers;
    std::vector<float> Gun::*pitches;
};

// Index i means the same part in all four lists, provided they had equal lengths on entry. Nothing
// is cleared first, so parts read into a Gun that already has some are added after them. For
// example, the two parts {volume 0.5} and {pitch 2} add 0.5 and 1 to the volumes, 1 and 1 to the
// multipliers, and 1 and 2 to the pitches.
void ReadReloadParts(const platform::AssetReader& object, std::string_view key, Gun& gun,
                     const platform::FieldResolver* resolver, const ReloadLists& lists) {
    // An array of size 0 leaves the four lists as they were.
    const platform::AssetReader parts = object.OptionalArray(key);
    for (int i = 0; i < parts.size(); ++i) {
        // Each part must push exactly once to every list, a null clip included. Skipping the push
        // for a part without a sound would pair the later clips with the volume and pitch of their
        // neighbours.
        const platform::AssetReader part = parts.At(i).AsObject();
        // Without a resolver the clip key stays unread, and Finish names it.
        (gun.*lists.clips).push_back(resolver ? resolver->Sound(part.Member("clip")) : nullptr);
        (gun.*lists.volumes).push_back(part.FloatOr("volume", 1.0f, {.min = 0.0, .max = 1.0}));
        (gun.*lists.multipliers).push_back(part.FloatOr("volumeMultiplier", 1.0f, {.min = 0.0, .max = 4.0}));
        (gun.*lists.pitches).push_back(part.FloatOr("pitch", 1.0f, {.min = 0.1, .max = 3.0}));
    }
}

// Has the signature that the table's Custom entry calls and adds only the choice of lists.
void ReadFullReload(const platform::AssetReader& object, std::string_view key, Gun& gun,
                    const platform::FieldResolver* resolver) {
    // The order in the braces has to follow ReloadLists: clips, volumes, multipliers, pitches.
    ReadReloadParts(object, key, gun, resolver, {&Gun::reloadClips, &Gun::reloadVolumes, &Gun::volumeMultipliers, &Gun::pitchs});
}

// Fills a separate set of vectors, so the empty reload may have a different number of parts from
// the normal one.
void ReadEmptyReload(const platform::AssetReader& object, std::string_view key, Gun& gun,
                     const platform::FieldResolver* resolver) {
    ReadReloadParts(object, key, gun, resolver,
                    {&Gun::emptyReloadClips, &Gun::emptyReloadVolumes, &Gun::emptyVolumeMultipliers, &Gun::emptyPitchs});
}

// Only a description: the limits that count are the literals in ReadReloadParts. A range changed
// there has to be changed in this text too.
constexpr const char* kReloadParts = "list of {clip, volume 0..1, volumeMultiplier 0..4, pitch 0.1..3}";

}  // namespace

// The Gun's editor values in the order a weapon profile reads them. Scene references (models,
// flash, controllers, the item record) are set by whoever builds the weapon.
const platform::FieldTable& Gun::Fields() {
    using G = Gun;
    // Sets a floor and no ceiling, for values whose sensible maximum depends on the weapon.
    constexpr platform::FieldBounds kNonNegative{.min = 0.0};
    // Has the same floor as kNonNegative; the unit is the only difference, here and in kMetres.
    constexpr platform::FieldBounds kSeconds{.min = 0.0, .unit = "s"};
    constexpr platform::FieldBounds kMetres{.min = 0.0, .unit = "m"};
    // Matches the 0 to 1 range that a reload part's volume is read with, so all of the gun's
    // sounds share one scale.
    constexpr platform::FieldBounds kVolume{.min = 0.0, .max = 1.0, .unit = "0..1"};
    // Shared by magazineSize, noOfmags, bulletsPerShot and grenadeCount; raising the maximum for
    // one of them raises it for all four.
    constexpr platform::FieldBounds kCount{.min = 0.0, .max = 1000.0};
    // Has no minimum, because an offset may point either way along an axis; adding a floor would
    // rule out half of the poses.
    constexpr platform::FieldBounds kOffset{.unit = "m"};
    // Left open at both ends as well. It serves the rotation offsets and also the single recoil
    // angles, where the sign gives the direction of the kick.
    constexpr platform::FieldBounds kAngles{.unit = "deg"};
    // A function-local static is initialised once, even if several threads arrive together, and
    // the reference stays valid until the program shuts down. The strings are the keys that
    // profiles are written with: a member can be renamed freely, but changing a string such as
    // "noOfmags" or "allowdToShoot" cuts off the profiles that use it. An entry without bounds,
    // such as swayAmount or movementSwayAmount, takes negative values too, whereas the clamps and
    // smoothing values beside them start at 0.
    static const platform::FieldTable table = platform::FieldTable::Of<Gun>("Gun")
        .Group("Gun Properties")
        .Enum("weaponType", &G::weaponType, {"gun", "grenade", "healing"})
        .Object("shakeParams", &G::shakeParams, &platform::ShakeParameters::Fields)
        .Float("maxDamage", &G::maxDamage, kNonNegative)
        .Float("minDamage", &G::minDamage, kNonNegative)
        .Curve("distanceCurve", &G::distanceCurve)
        .Float("weaponRangeMax", &G::weaponRangeMax, kMetres)
        .Float("weaponRangeMin", &G::weaponRangeMin, kMetres)
        .Float("weaponRange", &G::weaponRange, kMetres)
        .Int("magazineSize", &G::magazineSize, kCount)
        .Int("noOfmags", &G::noOfmags, kCount)
        .Float("timeBetweenNextShot", &G::timeBetweenNextShot, kSeconds)
        .Bool("realisticReload", &G::realisticReload)
        .Float("shootAudioSpread", &G::shootAudioSpread, kMetres)
        .Bool("allowdToShoot", &G::allowdToShoot)
        .Int("bulletsPerShot", &G::bulletsPerShot, kCount)
        .Float("timeBetweenShots", &G::timeBetweenShots, kSeconds)
        .Bool("burstMode", &G::burstMode)
        .Bool("shotgunMode", &G::shotgunMode)
        .Bool("isShotgun", &G::isShotgun)
        .Bool("hasPump", &G::hasPump)
        .Bool("breachingShotgun", &G::breachingShotgun)
        .Float("spread", &G::spread, {.min = 0.0, .max = 0.5})
        .Custom<Gun>("reloadParts", kReloadParts, "none", &ReadFullReload)
        .Custom<Gun>("emptyReloadParts", kReloadParts, "none", &ReadEmptyReload)
        .Int("grenadeCount", &G::grenadeCount, kCount)
        .Float("throwForce", &G::throwForce, kNonNegative)
        .Float("throwUpwardForce", &G::throwUpwardForce, kNonNegative)
        .Bool("isRubberBullet", &G::isRubberBullet)

        .Group("Aim Offset")
        .Bool("hasEntryAimOffset", &G::hasEntryAimOffset)
        .Bool("hasAltAim", &G::hasAltAim)
        .Vector3("aimEntryPositionOffset", &G::aimEntryPositionOffset, kOffset)
        .Vector3("aimEntryRotationOffset", &G::aimEntryRotationOffset, kAngles)
        .Vector3("aimPositionOffset", &G::aimPositionOffset, kOffset)
        .Vector3("aimRotationOffset", &G::aimRotationOffset, kAngles)
        .Vector3("altAimPositionOffset", &G::altAimPositionOffset, kOffset)
        .Vector3("altAimRotationOffset", &G::altAimRotationOffset, kAngles)

        .Group("Shoot Offset")
        .Vector3("shootPositionOffset", &G::shootPositionOffset, kOffset)
        .Vector3("shootRotationOffset", &G::shootRotationOffset, kAngles)

        .Group("GunSounds")
        .Sound("gunAudioClip", &G::gunAudioClip)
        .Float("gunShotVolume", &G::gunShotVolume, kVolume)
        .Sound("aimAudioClip", &G::aimAudioClip)
        .Float("aimAudioVolume", &G::aimAudioVolume, kVolume)
        .Sound("unEquipClip", &G::unEquipClip)
        .Float("unEquipVolume", &G::unEquipVolume, kVolume)
        .Sound("equipClip", &G::equipClip)
        .Float("equipVolume", &G::equipVolume, kVolume)

        .Group("Recoil")
        .Float("recoilX", &G::recoilX, kAngles)
        .Float("recoilY", &G::recoilY, kAngles)
        .Float("recoilZ", &G::recoilZ, kAngles)
        .Float("aimRecoilX", &G::aimRecoilX, kAngles)
        .Float("aimRecoilY", &G::aimRecoilY, kAngles)
        .Float("aimRecoilZ", &G::aimRecoilZ, kAngles)
        .Float("snappiness", &G::snappiness, kNonNegative)
        .Float("returnSpeed", &G::returnSpeed, kNonNegative)

        .Group("Run Offset")
        .Bool("hasEntryRunOffset", &G::hasEntryRunOffset)
        .Vector3("runEntryPositionOffset", &G::runEntryPositionOffset, kOffset)
        .Vector3("runEntryRotationOffset", &G::runEntryRotationOffset, kAngles)
        .Vector3("runPositionOffset", &G::runPositionOffset, kOffset)
        .Vector3("runRotationOffset", &G::runRotationOffset, kAngles)

        .Group("AnimationDurations")
        .Float("entryAimAnimDuration", &G::entryAimAnimDuration, kSeconds)
        .Float("aimAnimDuration", &G::aimAnimDuration, kSeconds)
        .Float("aimBackAnimDuration", &G::aimBackAnimDuration, kSeconds)
        .Float("entryRunAnimDuration", &G::entryRunAnimDuration, kSeconds)
        .Float("runAnimDuration", &G::runAnimDuration, kSeconds)
        .Float("runBackAnimDuration", &G::runBackAnimDuration, kSeconds)
        .Float("timeBetweenRun", &G::timeBetweenRun, kSeconds)
        .Float("equipDuration", &G::equipDuration, kSeconds)
        .Float("unEquipDuration", &G::unEquipDuration, kSeconds)
        .Float("shootDuration", &G::shootDuration, kSeconds)

        .Group("WeaponSway")
        .Float("swayAmount", &G::swayAmount)
        .Float("swaySmooth", &G::swaySmooth, kNonNegative)
        .Float("swayResetSmooth", &G::swayResetSmooth, kNonNegative)
        .Float("swayClampX", &G::swayClampX, kNonNegative)
        .Float("swayClampY", &G::swayClampY, kNonNegative)
        .Float("jumpSwayClampX", &G::jumpSwayClampX, kNonNegative)
        .Float("jumpSwayResetSmooth", &G::jumpSwayResetSmooth, kNonNegative)
        .Float("jumpSwaySmooth", &G::jumpSwaySmooth, kNonNegative)
        .Float("aimSwayClampX", &G::aimSwayClampX, kNonNegative)
        .Float("aimSwayClampY", &G::aimSwayClampY, kNonNegative)
        .Float("movementSwayAmount", &G::movementSwayAmount)
        .Float("movementSwayClampX", &G::movementSwayClampX, kNonNegative)
        .Float("movementSwayClampZ", &G::movementSwayClampZ, kNonNegative)
        .Float("aimMovementSwayClampX", &G::aimMovementSwayClampX, kNonNegative)
        .Float("aimMovementSwayClampZ", &G::aimMovementSwayClampZ, kNonNegative)

        .Group("WeaponBob")
        .Float("walkBobSpeed", &G::walkBobSpeed, kNonNegative)
        .Float("runBobSpeed", &G::runBobSpeed, kNonNegative)
        .Float("idleBobSpeed", &G::idleBobSpeed, kNonNegative)
        .Float("crouchBobSpeed", &G::crouchBobSpeed, kNonNegative)
        .Float("idleintensity", &G::idleintensity, kNonNegative)
        .Float("walkIntensity", &G::walkIntensity, kNonNegative)
        .Float("crouchIntensity", &G::crouchIntensity, kNonNegative)
        .Float("runIntensity", &G::runIntensity, kNonNegative)
        .Float("bobSmooth", &G::bobSmooth, kNonNegative)
        .Curve("bobX", &G::bobX)
        .Curve("bobY", &G::bobY);
    return table;
}
