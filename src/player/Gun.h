#pragma once

#include <memory>
#include <vector>

#include "foundation/WeaponType.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/packages/ShakeParameters.h"

namespace platform {
class Animator;
class GameObject;
class Prefab;
class Transform;
}  // namespace platform
class Weapon;

// The profile of one item the player can hold (a firearm, a grenade or the healing syringe):
// its damage model, magazines, fire mode, sounds, recoil, poses, sway and bob tuning, and the
// few counters that belong to the weapon itself. The player reads it for almost everything it
// does with the item in hand; the weapon itself only fills its counts when first drawn and
// starts the syringe animation each time the syringe is drawn.
class Gun : public platform::Component {
public:
    PLATFORM_FIELDS

    // "Gun Properties"
    WeaponType weaponType = WeaponType::gun;
    platform::ShakeParameters shakeParams;         // camera shake at every shot
    float maxDamage = 0.0f;                        // at or closer than weaponRangeMin
    float minDamage = 0.0f;                        // beyond weaponRangeMax
    platform::AnimationCurve distanceCurve;        // falloff over the normalised distance between the ranges
    float weaponRangeMax = 0.0f;
    float weaponRangeMin = 0.0f;
    float weaponRange = 0.0f;                      // length of the shot ray
    int magazineSize = 0;                          // rounds per magazine (shells held for a shell-fed gun)
    int noOfmags = 0;                              // magazines carried at start
    float timeBetweenNextShot = 0.0f;
    std::shared_ptr<const Weapon> weapon;          // the item record this gun is (matched against the loadout)
    bool realisticReload = false;                  // true: magazine-fed; false: shell-fed
    int index = 0;                                 // run time: the magazine in the weapon
    std::vector<int> mags;                         // run time: rounds left in each carried magazine
    float shootAudioSpread = 0.0f;
    bool allowdToShoot = true;                     // automatic fire
    int shotGunTotalAmmo = 0;                      // run time: shell-fed reserve
    int shotGunHoldAmmo = 0;                       // run time: shells loaded
    int bulletsPerShot = 0;
    float timeBetweenShots = 0.0f;
    bool burstMode = false;
    bool shotgunMode = false;
    bool isShotgun = false;
    bool hasPump = true;
    bool breachingShotgun = false;
    float spread = 0.0f;                           // viewport units on each axis
    platform::Ref<platform::GameObject> renderTexture;   // scope view, may be empty
    platform::Ref<platform::GameObject> reticle;
    std::vector<platform::AudioClipPtr> reloadClips;
    std::vector<float> reloadVolumes;
    std::vector<float> volumeMultipliers;
    std::vector<float> pitchs;
    std::vector<platform::AudioClipPtr> emptyReloadClips;
    std::vector<float> emptyReloadVolumes;
    std::vector<float> emptyVolumeMultipliers;
    std::vector<float> emptyPitchs;
    int grenadeCount = 0;
    const platform::Prefab* grenade = nullptr;     // the grenade that is thrown
    platform::Ref<platform::GameObject> currentGrenade;  // the grenade model in the hand
    platform::Ref<platform::Transform> point;      // throw origin
    float throwForce = 0.0f;
    float throwUpwardForce = 0.0f;
    bool isRubberBullet = false;

    // "AnimatorControllers"
    platform::Ref<platform::Animator> armsAnim;
    platform::Ref<platform::Animator> gunAnim;
    platform::Ref<platform::Transform> weaponPivot;  // lowered during the landing dip

    // "Aim Offset"
    bool hasEntryAimOffset = false;
    bool hasAltAim = false;                        // carried, read by nothing
    platform::Vector3 aimEntryPositionOffset;
    platform::Vector3 aimEntryRotationOffset;
    platform::Vector3 aimPositionOffset;
    platform::Vector3 aimRotationOffset;
    platform::Vector3 altAimPositionOffset;        // carried, read by nothing
    platform::Vector3 altAimRotationOffset;        // carried, read by nothing

    // "Shoot Offset"
    platform::Vector3 shootPositionOffset;
    platform::Vector3 shootRotationOffset;

    // "GunSounds"
    platform::AudioClipPtr gunAudioClip;
    float gunShotVolume = 1.0f;
    platform::Ref<platform::GameObject> muzzleFlash;
    platform::AudioClipPtr aimAudioClip;
    float aimAudioVolume = 1.0f;
    platform::AudioClipPtr unEquipClip;
    float unEquipVolume = 1.0f;
    platform::AudioClipPtr equipClip;
    float equipVolume = 1.0f;

    // "Recoil"
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    float recoilZ = 0.0f;
    float aimRecoilX = 0.0f;
    float aimRecoilY = 0.0f;
    float aimRecoilZ = 0.0f;
    float snappiness = 0.0f;
    float returnSpeed = 0.0f;

    // "Run Offset"
    bool hasEntryRunOffset = false;
    platform::Vector3 runEntryPositionOffset;
    platform::Vector3 runEntryRotationOffset;
    platform::Vector3 runPositionOffset;
    platform::Vector3 runRotationOffset;

    // "AnimationDurations"
    float entryAimAnimDuration = 0.0f;
    float aimAnimDuration = 0.0f;
    float aimBackAnimDuration = 0.0f;
    float entryRunAnimDuration = 0.0f;
    float runAnimDuration = 0.0f;
    float runBackAnimDuration = 0.0f;
    float timeBetweenRun = 0.0f;
    float equipDuration = 0.0f;
    float unEquipDuration = 0.0f;
    float shootDuration = 0.0f;

    // "WeaponSway"
    float swayAmount = 0.0f;
    float swaySmooth = 0.0f;
    float swayResetSmooth = 0.0f;
    float swayClampX = 0.0f;
    float swayClampY = 0.0f;
    float jumpSwayClampX = 0.0f;
    float jumpSwayResetSmooth = 0.0f;
    float jumpSwaySmooth = 0.0f;
    float aimSwayClampX = 0.0f;
    float aimSwayClampY = 0.0f;
    float movementSwayAmount = 0.0f;
    float movementSwayClampX = 0.0f;
    float movementSwayClampZ = 0.0f;
    float aimMovementSwayClampX = 0.0f;
    float aimMovementSwayClampZ = 0.0f;
    // run time: each motion's current value, its smoothing velocity, its target and the
    // target's smoothing velocity. They live here so that a weapon drawn again resumes its sway.
    platform::Vector3 newWeaponRotation;
    platform::Vector3 newWeaponRotationVelocity;
    platform::Vector3 targetWeaponRotation;
    platform::Vector3 targetWeaponRotationVelocity;
    platform::Vector3 newWeaponMoveRotation;
    platform::Vector3 newWeaponMoveRotationVelocity;
    platform::Vector3 targetWeaponMoveRotation;
    platform::Vector3 targetWeaponMoveRotationVelocity;
    platform::Vector3 newWeaponJumpRotation;
    platform::Vector3 newWeaponJumpRotationVelocity;
    platform::Vector3 targetWeaponJumpRotation;
    platform::Vector3 targetWeaponJumpRotationVelocity;

    // "WeaponBob"
    float walkBobSpeed = 0.0f;
    float runBobSpeed = 0.0f;
    float idleBobSpeed = 0.0f;
    float crouchBobSpeed = 0.0f;
    float idleintensity = 0.0f;
    float walkIntensity = 0.0f;
    float crouchIntensity = 0.0f;
    float runIntensity = 0.0f;
    float bobSmooth = 0.0f;
    platform::AnimationCurve bobX;
    platform::AnimationCurve bobY;

    ~Gun() override;

    void OnEnable() override;

private:
    void Fill();
    bool filled_ = false;  // the counts were filled at the first activation
};
