// A suspect's gun and its hits: one shot, a hit taken, death with the dropped weapon, the
// mission tallies and the ragdoll.
#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "foundation/Tags.h"
#include "interaction/PickUpGun.h"
#include "mission/GameManager.h"
#include "perception/SuspectAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"
#include "suspects/RagdollBones.h"

using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kRange = 100.0f;
constexpr float kSurfaceOffset = 0.0001f;

Quaternion RotationOf(const platform::Ref<platform::GameObject>& object) {
    return object ? object->transform().rotation() : Quaternion::identity();
}

platform::GameObject* FromPool(std::string_view tag, Vector3 at, Quaternion rotation) {
    MyPooler::ObjectPooling* pool = MyPooler::ObjectPooling::Instance();
    return pool ? pool->GetFromPool(tag, at, rotation) : nullptr;
}

}  // namespace

void EnemyAI::Shoot() {
    if (EventsMuted()) return;
    if (noOfBullets <= 0.0f || !HasTargetNow()) return;
    // Horizontal first, then vertical; the vertical bounds go as written, so below a spreadY
    // of 0.05 they are reversed and still draw downward.
    const float horizontal = platform::Random::Range(-spreadX, spreadX);
    const float vertical = platform::Random::Range(-spreadY, -0.05f);
    if (muzzleFlash) muzzleFlash->SetActive(true);
    Invoke("MuzzleFlashFalse", 0.1f);
    noOfBullets -= 1.0f;
    if (platform::AudioSource* source = gunAudioSource.get()) source->PlayOneShot(gunAudioClip, gunVolume);
    if (!bulletPoint) return;
    // The offsets go on the world axes of the muzzle's forward, not on the muzzle's own.
    const Vector3 forward = bulletPoint->forward();
    const Vector3 direction(forward.x + horizontal, forward.y + vertical, forward.z);
    hit = platform::RaycastHit{};
    if (!platform::Physics::Raycast(bulletPoint->position(), direction, hit, kRange, shootableMask)) return;
    platform::GameObject* struck = hit.hitObject();
    if (!struck) return;
    const Vector3 at = hit.point + hit.normal * kSurfaceOffset;
    const Quaternion facing = Quaternion::LookRotation(hit.normal);
    if (struck->CompareTag(Tags::Swat)) {
        FromPool(PoolTags::BloodFlow, at, facing * RotationOf(fleshDecal));
        if (SwatAI* officer = struck->GetComponentInParent<SwatAI>()) officer->TakeDamage(damage);
    } else if (struck->CompareTag(Tags::Player)) {
        if (Player* player = struck->GetComponentInParent<Player>()) player->TakeDamage(damageToPlayer);
    } else {
        FromPool(PoolTags::WoodSmoke, at, facing);
        FromPool(PoolTags::WoodDecal, at, facing * RotationOf(woodDecal));
    }
}

void EnemyAI::TakeDamage(float amount, platform::Transform* shooter, bool rubberBullet) {
    (void)rubberBullet;  // suspects take every hit alike
    if (isDead) return;
    morale -= 0.25f;
    health -= amount;
    shooterPosition = shooter;
    if (health <= 0.0f) {
        Die(shooter);
        return;
    }
    if (enemyState == EnenmyState::surrender || enemyState == EnenmyState::flashed || enemyState == EnenmyState::arrested)
        return;
    if (HasTargetNow()) {
        enemyState = EnenmyState::shoot;
    } else if (!equipped) {
        // The draw starts; the state stays.
        SetFlag("equip");
    } else if (IsTargeted()) {
        hasTarget = true;
    }
}

// The gun may already be gone (secured after an arrest): what is left of it is dropped.
void EnemyAI::DropWeapon() {
    platform::Transform* gunObject = weapon.get();
    if (!gunObject) return;
    gunObject->SetParent(weaponHolder.get(), true);
    if (PickUpGun* pickUp = gunObject->gameObject().GetComponent<PickUpGun>()) pickUp->canInteract = true;
    if (platform::Rigidbody* body = gunRigidbody.get()) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    if (platform::BoxCollider* box = gunCollider.get()) box->SetEnabled(true);
}

void EnemyAI::Die(platform::Transform* shooter) {
    DropWeapon();
    isDead = true;
    if (GameManager* manager = GameManager::instance.get()) {
        if (!countedOff) manager->noOfAgents -= 1;
        const bool gaveUp = enemyState == EnenmyState::arrested || enemyState == EnenmyState::surrender;
        if (!gaveUp)
            manager->hostilesKilled += 1;
        else if (shooter && shooter->gameObject().GetComponent<Player>())
            manager->unAuthorizedForce += 1;
    }
    countedOff = true;
    RagdollBones::Release(bones, ragdollBones.get(), ragdoll.get(), weaponHolder.get());
    // Removal waits for the frame's end: nothing of the suspect may run before then.
    CancelInvoke();
    StopAllSequences();
    platform::Destroy(&gameObject());
}
