// The player's shots: the trigger rules (single, burst, pellets, automatic fire, shell-fed
// pulls with the pump action), one round with its shake, sound, flash, recoil and kick, the
// hit-scan ray with its scatter, falloff, body parts, doors and the breaching shotgun, the hit
// effects, and the gunshot volume suspects hear.
#include <charconv>
#include <string_view>

#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "interaction/DoorPeek.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/MessageName.h"
#include "platform/core/Phase.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/ImpactSelector.h"
#include "player/Player.h"
#include "squad/SwatAI.h"
#include "suspects/BodyCollider.h"
#include "suspects/Hostage.h"
#include "suspects/EnemyAI.h"

using platform::Mathf;
using platform::MessageName;
using platform::NextFrame;
using platform::Phase;
using platform::Quaternion;
using platform::Sequence;
using platform::Vector3;

namespace {

// Effects sit this far off the struck surface, so they never fight with it for the same depth.
constexpr float kSurfaceOffset = 1e-4f;
// Delay before MuzzleFlashSetFalse hides the flash that Shoot has just shown.
constexpr float kFlashTime = 0.1f;
// How long the gunshot volume stays wide before ResetSize flattens it again.
constexpr float kVolumeTime = 0.025f;
// Wait between a shell shot and the pump animation or, for a gun without a pump, the moment
// reloading is allowed again.
constexpr float kPumpDelay = 0.1f;

// Method names for Invoke. Each string matches a Player method letter for letter, and the compiler
// does not check that, so renaming a method means changing its string here too.
struct Names {
    MessageName shoot{"Shoot"};
    MessageName muzzleFlashSetFalse{"MuzzleFlashSetFalse"};
    MessageName resetShot{"ResetShot"};
    MessageName resetRecoil{"ResetRecoil"};
    MessageName resetSize{"ResetSize"};
    MessageName playReloadAnim{"PlayReloadAnim"};
    MessageName canReloadTrue{"CanReloadTrue"};
};

// The names are built once, on the first call, and shared by all later shots.
const Names& Calls() {
    static const Names names;
    return names;
}

// Without a prefab the identity is returned, so multiplying by it leaves the facing rotation
// unchanged.
Quaternion TemplateRotation(const platform::Prefab* templateObject) {
    return templateObject ? templateObject->rotation : Quaternion::identity();
}

// A null from the pool leaves the effect out.
void Effect(std::string_view tag, const platform::RaycastHit& hit, Quaternion rotation) {
    if (MyPooler::ObjectPooling* pool = MyPooler::ObjectPooling::Instance())
        pool->GetFromPool(tag, hit.point + hit.normal * kSurfaceOffset, rotation);
}

// Forward the surface's normal, up the world's up.
Quaternion Facing(const platform::RaycastHit& hit) { return Quaternion::LookRotation(hit.normal, Vector3::up()); }

// to_chars writes no terminating zero, so the length comes from the end pointer. The longest int,
// -2147483648, takes 11 characters and fits in the 16.
void ShowCount(platform::Text* label, int value) {
    if (!label) return;
    char digits[16];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    if (error != std::errc()) return;
    // A few characters stay within the string's own storage: assigning them never allocates.
    label->text.assign(digits, static_cast<size_t>(end - digits));
}

void SetShootParameter(const Gun& gun, bool value) {
    if (gun.armsAnim) gun.armsAnim->SetBool("shoot", value);
    if (gun.gunAnim) gun.gunAnim->SetBool("shoot", value);
}

}  // namespace

// Rounds in the magazine now in use. An index outside the list counts as empty, so a gun without
// magazines simply does not fire instead of reading past the vector.
int Player::MagazineCount(const Gun& gun) {
    if (gun.index < 0 || gun.index >= static_cast<int>(gun.mags.size())) return 0;
    return gun.mags[static_cast<size_t>(gun.index)];
}

// Full damage up to weaponRangeMin, then a straight line down to minDamage, lowered further by the
// curve. With ranges 10 and 50 and damage 40 down to 20, a hit at 30 gives t = 0.5 and a base of
// 30; a curve value of 0.25 leaves 22.5. From weaponRangeMax on, a shotgun does nothing and other
// guns keep minDamage.
float Player::DamageAtDistance(const Gun& gun, float distance) {
    if (distance <= gun.weaponRangeMin) return gun.maxDamage;
    if (distance >= gun.weaponRangeMax) return gun.isShotgun ? 0.0f : gun.minDamage;
    // The two returns above also cover equal range limits, so the divisor is not zero here.
    const float t = (distance - gun.weaponRangeMin) / (gun.weaponRangeMax - gun.weaponRangeMin);
    const float c = gun.distanceCurve.Evaluate(t);
    return (1.0f - c) * (gun.minDamage + (1.0f - t) * (gun.maxDamage - gun.minDamage));
}

// --- the trigger

void Player::ShootMobile() {
    // A dead player's button does nothing: the shots of a lost mission cannot change its results.
    if (!isAlive) return;
    Gun* gun = currentGun.get();
    if (!gun) return;
    // The grenade's throw comes with the inventory.
    if (gun->weaponType == WeaponType::grenade) return;
    // An automatic gun only records that the button is down; AutomaticFire then fires round by
    // round until StopShoot clears the flag. The tests for canShoot, holster and reloading are
    // left to AutomaticRound, so a press made during a reload starts firing once the reload ends,
    // if the button is still held.
    if (gun->allowdToShoot) {
        shoot = true;
        return;
    }
    if (!canShoot || holster || reloading) return;
    if (gun->realisticReload) {
        if (MagazineCount(*gun) > 0) {
            // Loads the count of rounds this one pull may fire; Shoot counts it down and schedules
            // the rest.
            bulletsShot = gun->bulletsPerShot;
            Shoot();
        }
    } else if (gun->shotGunHoldAmmo > 0) {
        ShellShot(*gun, true);
    }
}

void Player::StopShoot() { shoot = false; }

// One pull of a shell-fed gun. However many rounds bulletsPerShot asks for, a single shell is
// taken. Reloading is barred until the pump has finished: PlayReloadAnim starts the animation and
// StartReloadEnd lifts the bar, while a gun without a pump gets CanReloadTrue after the short
// delay.
void Player::ShellShot(Gun& gun, bool showLoaded) {
    canReload = false;
    Invoke(gun.hasPump ? Calls().playReloadAnim : Calls().canReloadTrue, kPumpDelay);
    bulletsShot = gun.bulletsPerShot;
    Shoot();
    gun.shotGunHoldAmmo -= 1;
    // The touch path asks for the loaded count to be shown here; the desktop press passes false
    // and leaves the label alone.
    if (showLoaded) ShowCount(ammoText1.get(), gun.shotGunHoldAmmo);
}

void Player::AutomaticFire() {
    if (shoot) AutomaticRound();
}

// Shared by the touch path's AutomaticFire and the desktop's held button. It may be called every
// frame, because canShoot stays false until ResetShot and so sets the rate of fire.
void Player::AutomaticRound() {
    if (!canShoot || reloading || holster) return;
    const Gun* gun = currentGun.get();
    if (!gun || !gun->allowdToShoot || gun->weaponType == WeaponType::grenade || !gun->realisticReload) return;
    if (MagazineCount(*gun) > 0) Shoot();
}

// The desktop's press: one pull of the trigger, automatic gun or not; nothing while reloading.
void Player::FirePressed() {
    Gun* gun = currentGun.get();
    if (!gun || !canShoot || holster || gun->weaponType == WeaponType::grenade || reloading) return;
    if (gun->realisticReload) {
        if (MagazineCount(*gun) > 0) {
            bulletsShot = gun->bulletsPerShot;
            Shoot();
        }
    } else if (gun->shotGunHoldAmmo > 0) {
        ShellShot(*gun, false);
    }
}

// --- one round

void Player::Shoot() {
    // Also ends a burst's or a shotgun's rounds still to come once the player has died.
    if (!isAlive) return;
    Gun* gun = currentGun.get();
    if (!gun) return;
    // Closed before anything else, so a second pull in the same frame is refused. Follow-up rounds
    // of a burst call Shoot directly and do not test this flag, which lets them through while new
    // pulls wait.
    canShoot = false;
    canRecoilSet = false;
    platform::CameraShaker::ShakeAt(gun->shakeParams, transform().position());
    SendRay();
    GunAudio();
    RecoilFire();
    if (gun->muzzleFlash) gun->muzzleFlash->SetActive(true);
    Invoke(Calls().muzzleFlashSetFalse, kFlashTime);
    StartSequence(ShootMotion());
    // Counted from each round, so every round of a burst schedules its own reopening of the
    // trigger.
    Invoke(Calls().resetShot, gun->timeBetweenNextShot);
    // The recoil holds for a whole burst before it settles: three rounds 0.1 apart give a delay of
    // 0.3. Other guns wait just until the next shot is allowed.
    Invoke(Calls().resetRecoil,
           gun->burstMode ? gun->timeBetweenShots * static_cast<float>(gun->bulletsPerShot) : gun->timeBetweenNextShot);

    const bool hasMagazine = gun->index >= 0 && gun->index < static_cast<int>(gun->mags.size());
    if (gun->realisticReload) {
        if (hasMagazine) gun->mags[static_cast<size_t>(gun->index)] -= 1;
        bulletsShot -= 1;
        // A negative index turns into a huge slot number here, which is why hasMagazine is tested
        // before slot is used. The fill is the share of rounds left: 24 of 30 gives 0.8.
        const size_t slot = static_cast<size_t>(gun->index);
        if (hasMagazine && slot < mags.size() && mags[slot] && gun->magazineSize > 0)
            mags[slot]->SetFillAmount(static_cast<float>(gun->mags[slot]) / static_cast<float>(gun->magazineSize));
    } else {
        bulletsShot -= 1;
    }
    // With bulletsPerShot at 3 the count goes 2, 1, 0, so two more calls follow the first and
    // three rounds are fired. If the magazine held only two, the second round empties it and the
    // chain ends there.
    if (bulletsShot > 0 && MagazineCount(*gun) > 0) Invoke(Calls().shoot, gun->timeBetweenShots);
}

void Player::GunAudio() {
    platform::AudioSource* source = gunAudioSource.get();
    const Gun* gun = currentGun.get();
    if (!source || !gun) return;
    // The source is shared with PlayAimSound, so whatever it is still playing is cut off before
    // the shot. The random pitch keeps repeated shots from sounding identical.
    source->Stop();
    source->pitch = platform::Random::Range(0.9f, 1.4f);
    source->volume = gun->gunShotVolume;
    source->PlayOneShot(gun->gunAudioClip);
}

void Player::MuzzleFlashSetFalse() {
    if (const Gun* gun = currentGun.get(); gun && gun->muzzleFlash) gun->muzzleFlash->SetActive(false);
}

void Player::ResetShot() { canShoot = true; }

void Player::ResetRecoil() { canRecoilSet = true; }

// Takes width and depth back to zero and keeps the height, undoing what SendRay set.
void Player::ResetSize() {
    if (platform::BoxCollider* volume = audioCollider.get()) volume->size = Vector3(0.0f, volume->size.y, 0.0f);
}

// --- the pump action

void Player::PlayReloadAnim() {
    // Sets the same "shoot" parameter on the arms and the gun so that both animate together;
    // StartReloadEnd clears it on both.
    if (const Gun* gun = currentGun.get()) SetShootParameter(*gun, true);
}

void Player::CanReloadTrue() { canReload = true; }

// Closes the pump action. Until it runs, canReload keeps the false value that ShellShot gave it.
void Player::StartReloadEnd() {
    if (const Gun* gun = currentGun.get()) SetShootParameter(*gun, false);
    canReload = true;
}

// --- the ray

void Player::SendRay() {
    const Gun* gun = currentGun.get();
    if (!gun) return;
    // The centre of the view in viewport coordinates, which run from 0 to 1, so a gun without
    // scatter hits exactly where the player looks.
    platform::Vector2 aimPoint(0.5f, 0.5f);
    if (gun->shotgunMode) {
        // Aiming cuts the scatter to a third. A spread of 0.06 becomes 0.02, and the ray then
        // passes anywhere from 0.48 to 0.52 on either axis.
        const float s = aiming ? gun->spread / 3.0f : gun->spread;
        shotgunSpread = s;
        const float u = platform::Random::Range(-s, s);
        const float v = platform::Random::Range(-s, s);
        aimPoint = platform::Vector2(0.5f + u, 0.5f + v);
    }

    // The volume grows for an instant whether or not the round meets anything.
    if (platform::BoxCollider* volume = audioCollider.get()) {
        volume->size = Vector3(gun->shootAudioSpread, volume->size.y, gun->shootAudioSpread);
        Invoke(Calls().resetSize, kVolumeTime);
    }

    // The player's own camera comes first and the main camera stands in for it. With neither there
    // is no ray, though the gunshot volume has already grown.
    const platform::Camera* camera = cam ? cam.get() : platform::Camera::main();
    if (!camera) return;
    const platform::Ray ray = camera->ViewportPointToRay(aimPoint);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray, hit, gun->weaponRange, shootableMask)) return;
    ResolveHit(*gun, hit, ray.direction);
}

// Decides what one round does to the object it met. The order matters: a breach may open a peek
// door and carry on, a door hands over to ShootThroughDoor, a body part ends in damage, and only
// what remains is treated as a surface.
void Player::ResolveHit(const Gun& gun, const platform::RaycastHit& hit, Vector3 direction) {
    platform::GameObject* struck = hit.hitObject();
    if (!struck) return;
    // Range is measured from the muzzle. Without a flash object the ray is followed back by its
    // length to its starting point, the camera.
    const Vector3 muzzle = gun.muzzleFlash ? gun.muzzleFlash->transform().position() : hit.point - direction * hit.distance;
    const float damage = DamageAtDistance(gun, Vector3::Distance(hit.point, muzzle));

    // The breach does not end the shot: the peek collider's hit is resolved below as well.
    if (gun.breachingShotgun && struck->CompareTag(Tags::PeekDoor)) {
        const DoorPeek* peek = struck->GetComponent<DoorPeek>();
        // Only a closed door is breached. The sequence is started on the door itself and is told
        // which side of the door's plane the player stands on.
        if (DoorMain* door = peek ? peek->door.get() : nullptr; door && door->closed)
            door->StartSequence(door->ShotgunOpenDoor(door->plane.GetSide(transform().position())));
    }

    if (struck->CompareTag(Tags::Door)) {
        ShootThroughDoor(gun, hit, direction);
        return;
    }
    // Zero means the object is no body part. Otherwise the tag scales the damage: 30 becomes 15,
    // 30 or 300.
    float multiplier = 0.0f;
    if (struck->CompareTag(Tags::LDamage))
        multiplier = 0.5f;
    else if (struck->CompareTag(Tags::MDamage))
        multiplier = 1.0f;
    else if (struck->CompareTag(Tags::HDamage))
        multiplier = 10.0f;
    if (multiplier > 0.0f) {
        Effect(PoolTags::BloodFlow, hit, Facing(hit) * TemplateRotation(fleshImpactDecal));
        // The blood is already shown by now, so a tagged part without a BodyCollider still bleeds
        // but hurts nobody.
        const BodyCollider* part = struck->GetComponent<BodyCollider>();
        if (!part) return;
        const float dealt = damage * multiplier;
        // The first flag set decides who is hurt, in the order swat, hostile, hostage. For a
        // hostage the rubber bullet flag goes along with the damage.
        if (part->swat) {
            if (SwatAI* officer = part->ai.get()) officer->TakeDamage(dealt);
        } else if (part->hostile) {
            if (EnemyAI* suspect = part->eAi.get()) suspect->TakeDamage(dealt, &transform(), false);
        } else if (part->hostage) {
            if (Hostage* civilian = part->hAi.get()) civilian->TakeDamage(dealt, gun.isRubberBullet);
        }
        return;
    }

    // Only wood answers a hit with sound, smoke and a decal; other surfaces show nothing.
    const ImpactSelector* surface = struck->GetComponent<ImpactSelector>();
    if (!surface || !surface->wood) return;
    if (platform::AudioSource* source = bulletImpactAudioSource.get()) {
        source->transform().localPosition = hit.point;
        source->PlayOneShot(woodImpactSound);
    }
    const Quaternion facing = Facing(hit);
    Effect(PoolTags::WoodSmoke, hit, facing);
    Effect(PoolTags::WoodDecal, hit, facing * TemplateRotation(woodImpactDecal));
}

// The door itself shows nothing; only a suspect close behind it is wounded, at full damage.
void Player::ShootThroughDoor(const Gun& gun, const platform::RaycastHit& hit, Vector3 direction) {
    // Remembered for every door hit, whether or not someone stands behind it.
    impactPoint = hit.point;
    platform::RaycastHit behind;
    // The second ray starts penetrationAmount past the point of impact, so that it begins beyond
    // the door's face, and looks penetrationDistance further. With 0.3 and 2 it reaches 2.3 past
    // the face. Unlike the first ray it is given no layer mask.
    if (!platform::Physics::Raycast(hit.point + direction * penetrationAmount, direction, behind, penetrationDistance))
        return;
    platform::GameObject* struck = behind.hitObject();
    if (!struck || !struck->CompareTag(Tags::Enemy)) return;
    Effect(PoolTags::BloodFlow, behind, Facing(behind) * TemplateRotation(fleshImpactDecal));
    // The suspect is read from the struck object itself, not through a BodyCollider, so neither
    // the body part multiplier nor the falloff with distance applies.
    if (EnemyAI* suspect = struck->GetComponent<EnemyAI>()) suspect->TakeDamage(gun.maxDamage, &transform(), false);
}

// --- recoil and the shot kick

void Player::RecoilFire() {
    // Adds one round's kick to the target that RecoilRotation chases. The pitch is fixed while yaw
    // and roll are drawn from both sides of zero. Because it adds, fast fire climbs: a recoilX of
    // -2 gives -4 after two rounds if nothing has settled in between.
    const Gun* gun = currentGun.get();
    if (!gun) return;
    currentRecoilX = aiming ? gun->aimRecoilX : gun->recoilX;
    currentRecoilY = aiming ? gun->aimRecoilY : gun->recoilY;
    currentRecoilZ = aiming ? gun->aimRecoilZ : gun->recoilZ;
    const float yaw = platform::Random::Range(-currentRecoilY, currentRecoilY);
    const float roll = platform::Random::Range(-currentRecoilZ, currentRecoilZ);
    targetRecoilRotation = targetRecoilRotation + Vector3(currentRecoilX, yaw, roll);
}

// Two steps follow each other: the target drifts back to zero, and the shown rotation chases the
// target. The first waits for canRecoilSet, so the kick holds while rounds are still coming.
void Player::RecoilRotation() {
    const Gun* gun = currentGun.get();
    if (!gun) return;
    const float dt = platform::Time::deltaTime();
    if (canRecoilSet) {
        // Clamped to 1 so that a long frame lands on zero instead of swinging past it. A
        // returnSpeed of 10 over 0.02 seconds gives 0.2, which takes a target of 5 down to 4.
        const float k = Mathf::Clamp(gun->returnSpeed * dt, 0.0f, 1.0f);
        targetRecoilRotation = targetRecoilRotation + (Vector3::zero() - targetRecoilRotation) * k;
    }
    currentRecoilRotation =
        Vector3::Slerp(currentRecoilRotation, targetRecoilRotation, Mathf::Clamp(gun->snappiness * dt, 0.0f, 1.0f));
    if (recoilPivot) recoilPivot->localRotation = Quaternion::Euler(currentRecoilRotation);
}

// Kicks overlap: each runs to its end, and the first to end clears shooting.
Sequence Player::ShootMotion() {
    shooting = true;
    const Gun* gun = currentGun.get();
    // Duration and offsets are copied before the first wait, so changing guns during a kick
    // neither bends its path nor leaves it reading a gun that is gone.
    const float duration = gun ? gun->shootDuration : 0.0f;
    const Vector3 position = gun ? gun->shootPositionOffset : Vector3::zero();
    const Vector3 rotation = gun ? gun->shootRotationOffset : Vector3::zero();
    auto pose = [this](Vector3 p, Vector3 r) {
        if (!shootPivot) return;
        shootPivot->localPosition = p;
        shootPivot->localRotation = Quaternion::Euler(r);
    };
    // Out and back each take the full duration, so a shootDuration of 0.05 makes a kick of about
    // 0.1.
    Phase out{duration};
    while (out.Running()) {
        pose(Vector3::Lerp(Vector3::zero(), position, out.Progress()), Vector3::Lerp(Vector3::zero(), rotation, out.Progress()));
        out.Advance();
        co_await NextFrame{};
    }
    Phase back{duration};
    while (back.Running()) {
        pose(Vector3::Lerp(position, Vector3::zero(), back.Progress()), Vector3::Lerp(rotation, Vector3::zero(), back.Progress()));
        back.Advance();
        co_await NextFrame{};
    }
    // Puts the pivot exactly at rest, as the last frame of the loop may leave it slightly off.
    if (shootPivot) {
        shootPivot->localPosition = Vector3::zero();
        shootPivot->localRotation = Quaternion::identity();
    }
    shooting = false;
}
