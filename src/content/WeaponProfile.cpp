#include "content/WeaponProfile.h"

#include <utility>

#include "content/PlaceholderSounds.h"
#include "content/Primitives.h"
#include "foundation/ItemLoader.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/packages/ShakeParameters.h"
#include "player/Gun.h"

namespace content {

namespace {

using platform::AssetReader;
using platform::Vector3;

constexpr platform::AssetLimits kNonNegative{.min = 0.0};
constexpr platform::AssetLimits kVolume{.min = 0.0, .max = 1.0};
constexpr platform::AssetLimits kCount{.min = 0.0, .max = 1000.0};

// A reload is played in parts, each a clip with its own volume, volume factor and pitch.
void ReadReloadParts(const AssetReader& gun, std::string_view key, std::vector<platform::AudioClipPtr>& clips,
                     std::vector<float>& volumes, std::vector<float>& multipliers, std::vector<float>& pitches) {
    const AssetReader parts = gun.OptionalArray(key);
    for (int i = 0; i < parts.size(); ++i) {
        const AssetReader part = parts.At(i).AsObject();
        clips.push_back(PlaceholderSounds::Read(part.Member("clip")));
        volumes.push_back(part.FloatOr("volume", 1.0f, kVolume));
        multipliers.push_back(part.FloatOr("volumeMultiplier", 1.0f, {.min = 0.0, .max = 4.0}));
        pitches.push_back(part.FloatOr("pitch", 1.0f, {.min = 0.1, .max = 3.0}));
    }
}

// Every editor value of a Gun, keyed by the field's own name. Fields the asset leaves out keep
// the Gun's defaults. Scene references (models, flash, controllers, the item) are set by Build.
void ReadGun(const AssetReader& g, Gun& gun) {
    // "Gun Properties"
    gun.weaponType = static_cast<WeaponType>(g.EnumOr("weaponType", {"gun", "grenade", "healing"}, 0));
    platform::ShakeParameters::ReadOptional(g, "shakeParams", gun.shakeParams);
    gun.maxDamage = g.FloatOr("maxDamage", gun.maxDamage, kNonNegative);
    gun.minDamage = g.FloatOr("minDamage", gun.minDamage, kNonNegative);
    gun.distanceCurve = g.CurveOr("distanceCurve", gun.distanceCurve);
    gun.weaponRangeMax = g.FloatOr("weaponRangeMax", gun.weaponRangeMax, kNonNegative);
    gun.weaponRangeMin = g.FloatOr("weaponRangeMin", gun.weaponRangeMin, kNonNegative);
    if (g.ok() && gun.weaponRangeMax < gun.weaponRangeMin)
        g.Fail("weaponRangeMax", "must not be below weaponRangeMin");
    gun.weaponRange = g.FloatOr("weaponRange", gun.weaponRange, kNonNegative);
    gun.magazineSize = g.IntOr("magazineSize", gun.magazineSize, kCount);
    gun.noOfmags = g.IntOr("noOfmags", gun.noOfmags, kCount);
    gun.timeBetweenNextShot = g.FloatOr("timeBetweenNextShot", gun.timeBetweenNextShot, kNonNegative);
    gun.realisticReload = g.BoolOr("realisticReload", gun.realisticReload);
    gun.shootAudioSpread = g.FloatOr("shootAudioSpread", gun.shootAudioSpread, kNonNegative);
    gun.allowdToShoot = g.BoolOr("allowdToShoot", gun.allowdToShoot);
    gun.bulletsPerShot = g.IntOr("bulletsPerShot", gun.bulletsPerShot, kCount);
    gun.timeBetweenShots = g.FloatOr("timeBetweenShots", gun.timeBetweenShots, kNonNegative);
    gun.burstMode = g.BoolOr("burstMode", gun.burstMode);
    gun.shotgunMode = g.BoolOr("shotgunMode", gun.shotgunMode);
    gun.isShotgun = g.BoolOr("isShotgun", gun.isShotgun);
    gun.hasPump = g.BoolOr("hasPump", gun.hasPump);
    gun.breachingShotgun = g.BoolOr("breachingShotgun", gun.breachingShotgun);
    gun.spread = g.FloatOr("spread", gun.spread, {.min = 0.0, .max = 0.5});
    ReadReloadParts(g, "reloadParts", gun.reloadClips, gun.reloadVolumes, gun.volumeMultipliers, gun.pitchs);
    ReadReloadParts(g, "emptyReloadParts", gun.emptyReloadClips, gun.emptyReloadVolumes, gun.emptyVolumeMultipliers,
                    gun.emptyPitchs);
    gun.grenadeCount = g.IntOr("grenadeCount", gun.grenadeCount, kCount);
    gun.throwForce = g.FloatOr("throwForce", gun.throwForce, kNonNegative);
    gun.throwUpwardForce = g.FloatOr("throwUpwardForce", gun.throwUpwardForce, kNonNegative);
    gun.isRubberBullet = g.BoolOr("isRubberBullet", gun.isRubberBullet);

    // "Aim Offset"
    gun.hasEntryAimOffset = g.BoolOr("hasEntryAimOffset", gun.hasEntryAimOffset);
    gun.hasAltAim = g.BoolOr("hasAltAim", gun.hasAltAim);
    gun.aimEntryPositionOffset = g.Vector3Or("aimEntryPositionOffset", gun.aimEntryPositionOffset);
    gun.aimEntryRotationOffset = g.Vector3Or("aimEntryRotationOffset", gun.aimEntryRotationOffset);
    gun.aimPositionOffset = g.Vector3Or("aimPositionOffset", gun.aimPositionOffset);
    gun.aimRotationOffset = g.Vector3Or("aimRotationOffset", gun.aimRotationOffset);
    gun.altAimPositionOffset = g.Vector3Or("altAimPositionOffset", gun.altAimPositionOffset);
    gun.altAimRotationOffset = g.Vector3Or("altAimRotationOffset", gun.altAimRotationOffset);

    // "Shoot Offset"
    gun.shootPositionOffset = g.Vector3Or("shootPositionOffset", gun.shootPositionOffset);
    gun.shootRotationOffset = g.Vector3Or("shootRotationOffset", gun.shootRotationOffset);

    // "GunSounds"
    gun.gunAudioClip = PlaceholderSounds::ReadOptional(g, "gunAudioClip");
    gun.gunShotVolume = g.FloatOr("gunShotVolume", gun.gunShotVolume, kVolume);
    gun.aimAudioClip = PlaceholderSounds::ReadOptional(g, "aimAudioClip");
    gun.aimAudioVolume = g.FloatOr("aimAudioVolume", gun.aimAudioVolume, kVolume);
    gun.unEquipClip = PlaceholderSounds::ReadOptional(g, "unEquipClip");
    gun.unEquipVolume = g.FloatOr("unEquipVolume", gun.unEquipVolume, kVolume);
    gun.equipClip = PlaceholderSounds::ReadOptional(g, "equipClip");
    gun.equipVolume = g.FloatOr("equipVolume", gun.equipVolume, kVolume);

    // "Recoil"
    gun.recoilX = g.FloatOr("recoilX", gun.recoilX);
    gun.recoilY = g.FloatOr("recoilY", gun.recoilY);
    gun.recoilZ = g.FloatOr("recoilZ", gun.recoilZ);
    gun.aimRecoilX = g.FloatOr("aimRecoilX", gun.aimRecoilX);
    gun.aimRecoilY = g.FloatOr("aimRecoilY", gun.aimRecoilY);
    gun.aimRecoilZ = g.FloatOr("aimRecoilZ", gun.aimRecoilZ);
    gun.snappiness = g.FloatOr("snappiness", gun.snappiness, kNonNegative);
    gun.returnSpeed = g.FloatOr("returnSpeed", gun.returnSpeed, kNonNegative);

    // "Run Offset"
    gun.hasEntryRunOffset = g.BoolOr("hasEntryRunOffset", gun.hasEntryRunOffset);
    gun.runEntryPositionOffset = g.Vector3Or("runEntryPositionOffset", gun.runEntryPositionOffset);
    gun.runEntryRotationOffset = g.Vector3Or("runEntryRotationOffset", gun.runEntryRotationOffset);
    gun.runPositionOffset = g.Vector3Or("runPositionOffset", gun.runPositionOffset);
    gun.runRotationOffset = g.Vector3Or("runRotationOffset", gun.runRotationOffset);

    // "AnimationDurations"
    gun.entryAimAnimDuration = g.FloatOr("entryAimAnimDuration", gun.entryAimAnimDuration, kNonNegative);
    gun.aimAnimDuration = g.FloatOr("aimAnimDuration", gun.aimAnimDuration, kNonNegative);
    gun.aimBackAnimDuration = g.FloatOr("aimBackAnimDuration", gun.aimBackAnimDuration, kNonNegative);
    gun.entryRunAnimDuration = g.FloatOr("entryRunAnimDuration", gun.entryRunAnimDuration, kNonNegative);
    gun.runAnimDuration = g.FloatOr("runAnimDuration", gun.runAnimDuration, kNonNegative);
    gun.runBackAnimDuration = g.FloatOr("runBackAnimDuration", gun.runBackAnimDuration, kNonNegative);
    gun.timeBetweenRun = g.FloatOr("timeBetweenRun", gun.timeBetweenRun, kNonNegative);
    gun.equipDuration = g.FloatOr("equipDuration", gun.equipDuration, kNonNegative);
    gun.unEquipDuration = g.FloatOr("unEquipDuration", gun.unEquipDuration, kNonNegative);
    gun.shootDuration = g.FloatOr("shootDuration", gun.shootDuration, kNonNegative);

    // "WeaponSway"
    gun.swayAmount = g.FloatOr("swayAmount", gun.swayAmount);
    gun.swaySmooth = g.FloatOr("swaySmooth", gun.swaySmooth, kNonNegative);
    gun.swayResetSmooth = g.FloatOr("swayResetSmooth", gun.swayResetSmooth, kNonNegative);
    gun.swayClampX = g.FloatOr("swayClampX", gun.swayClampX, kNonNegative);
    gun.swayClampY = g.FloatOr("swayClampY", gun.swayClampY, kNonNegative);
    gun.jumpSwayClampX = g.FloatOr("jumpSwayClampX", gun.jumpSwayClampX, kNonNegative);
    gun.jumpSwayResetSmooth = g.FloatOr("jumpSwayResetSmooth", gun.jumpSwayResetSmooth, kNonNegative);
    gun.jumpSwaySmooth = g.FloatOr("jumpSwaySmooth", gun.jumpSwaySmooth, kNonNegative);
    gun.aimSwayClampX = g.FloatOr("aimSwayClampX", gun.aimSwayClampX, kNonNegative);
    gun.aimSwayClampY = g.FloatOr("aimSwayClampY", gun.aimSwayClampY, kNonNegative);
    gun.movementSwayAmount = g.FloatOr("movementSwayAmount", gun.movementSwayAmount);
    gun.movementSwayClampX = g.FloatOr("movementSwayClampX", gun.movementSwayClampX, kNonNegative);
    gun.movementSwayClampZ = g.FloatOr("movementSwayClampZ", gun.movementSwayClampZ, kNonNegative);
    gun.aimMovementSwayClampX = g.FloatOr("aimMovementSwayClampX", gun.aimMovementSwayClampX, kNonNegative);
    gun.aimMovementSwayClampZ = g.FloatOr("aimMovementSwayClampZ", gun.aimMovementSwayClampZ, kNonNegative);

    // "WeaponBob"
    gun.walkBobSpeed = g.FloatOr("walkBobSpeed", gun.walkBobSpeed, kNonNegative);
    gun.runBobSpeed = g.FloatOr("runBobSpeed", gun.runBobSpeed, kNonNegative);
    gun.idleBobSpeed = g.FloatOr("idleBobSpeed", gun.idleBobSpeed, kNonNegative);
    gun.crouchBobSpeed = g.FloatOr("crouchBobSpeed", gun.crouchBobSpeed, kNonNegative);
    gun.idleintensity = g.FloatOr("idleintensity", gun.idleintensity, kNonNegative);
    gun.walkIntensity = g.FloatOr("walkIntensity", gun.walkIntensity, kNonNegative);
    gun.crouchIntensity = g.FloatOr("crouchIntensity", gun.crouchIntensity, kNonNegative);
    gun.runIntensity = g.FloatOr("runIntensity", gun.runIntensity, kNonNegative);
    gun.bobSmooth = g.FloatOr("bobSmooth", gun.bobSmooth, kNonNegative);
    gun.bobX = g.CurveOr("bobX", gun.bobX);
    gun.bobY = g.CurveOr("bobY", gun.bobY);
}

WeaponProfile::Model ReadModel(const AssetReader& m) {
    WeaponProfile::Model model;
    if (!m.present()) return model;
    model.size = m.Vector3Or("size", model.size, {.min = 0.001, .max = 5.0});
    model.color = m.ColorOr("color", model.color);
    model.armsSize = m.Vector3Or("armsSize", model.armsSize, {.min = 0.001, .max = 5.0});
    model.armsColor = m.ColorOr("armsColor", model.armsColor);
    model.muzzle = m.Vector3Or("muzzle", model.muzzle);
    return model;
}

platform::AnimatorControllerPtr ReadController(const AssetReader& file, std::string_view key,
                                               platform::AssetError& nested) {
    const std::string name = file.String(key);
    if (!file.ok() || nested.failed()) return nullptr;
    return platform::AnimatorController::LoadShared(name, nested);
}

}  // namespace

platform::AssetError WeaponProfile::Read(const AssetReader& file, WeaponProfile& out) {
    WeaponProfile profile;
    profile.assetName = file.file();
    profile.objectName = file.String("name");
    if (file.ok() && profile.objectName.empty()) file.Fail("name", "must not be empty");

    // The other files this one names; the first of their errors is the one reported.
    platform::AssetError nested;
    const std::string itemName = file.String("item");
    if (file.ok()) {
        std::unique_ptr<Item> item;
        nested = ItemLoader::Load(itemName, item);
        if (nested.ok()) {
            if (auto* weapon = dynamic_cast<Weapon*>(item.get())) {
                item.release();
                profile.weapon = std::shared_ptr<const Weapon>(weapon);
            } else {
                file.Fail("item", "must name a Weapon record, \"" + itemName + "\" is another kind of item");
            }
        }
    }
    profile.armsController = ReadController(file, "armsController", nested);
    profile.gunController = ReadController(file, "gunController", nested);

    const AssetReader hip = file.Object("hip");
    profile.hipPosition = hip.Vector3("position", {.min = -2.0, .max = 2.0});
    profile.hipRotation = hip.Vector3Or("rotation", {});
    profile.model = ReadModel(file.OptionalObject("model"));

    // The Gun's values are checked by reading them into a scratch profile; Build reads the
    // same checked object again into the real one.
    const AssetReader gun = file.Object("gun");
    Gun scratch;
    ReadGun(gun, scratch);

    const platform::AssetError error = file.Finish();
    if (error.failed()) return error;
    if (nested.failed()) return nested;
    profile.gun_ = gun;
    out = std::move(profile);
    return {};
}

platform::AssetError WeaponProfile::Load(std::string_view assetName, WeaponProfile& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void WeaponProfile::ApplyTo(Gun& gun) const {
    ReadGun(gun_, gun);
    gun.weapon = weapon;
}

platform::GameObject* WeaponProfile::Build(platform::Transform& parent) const {
    platform::GameObject* object = Primitives::Node(objectName, &parent, hipPosition, hipRotation);
    object->layer = parent.gameObject().layer;
    Gun* gun = object->AddComponent<Gun>();
    ApplyTo(*gun);

    // weaponPivot carries the model, so the landing dip lowers it without touching the sway.
    platform::GameObject* pivot = Primitives::Node("weaponPivot", &object->transform());
    platform::GameObject* model =
        Primitives::Box("model", &pivot->transform(), {}, {}, this->model.size, this->model.color, false);
    platform::GameObject* arms = Primitives::Box("arms", &pivot->transform(), {0.0f, -0.06f, -0.12f}, {},
                                                 this->model.armsSize, this->model.armsColor, false);
    platform::GameObject* flash = Primitives::Box("muzzleFlash", &pivot->transform(), this->model.muzzle, {},
                                                  {0.05f, 0.05f, 0.05f}, {1.0f, 0.85f, 0.3f, 1.0f}, false);
    flash->SetActive(false);
    for (platform::GameObject* part : {pivot, model, arms, flash}) part->layer = object->layer;

    platform::Animator* armsAnimator = arms->AddComponent<platform::Animator>();
    armsAnimator->SetController(armsController);
    platform::Animator* gunAnimator = model->AddComponent<platform::Animator>();
    gunAnimator->SetController(gunController);

    gun->armsAnim = armsAnimator;
    gun->gunAnim = gunAnimator;
    gun->weaponPivot = &pivot->transform();
    gun->muzzleFlash = flash;
    object->SetActive(false);
    return object;
}

}  // namespace content
