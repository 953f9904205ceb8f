#pragma once

#include <string_view>
#include <vector>

#include "foundation/EnemyGunType.h"
#include "foundation/EnemyType.h"
#include "foundation/EnenmyState.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider;
class Collider;
class NavMeshAgent;
class Rigidbody;
}  // namespace platform
class HostileInteraction;
class RagdollBones;
class Report;
class SuspectAISensor;
class SuspectAITargetingSystem;

// A suspect: a state machine over EnenmyState driven once a frame, reacting to what its
// targeting system sees, to gunshots and shouts entering its trigger volume, to hits and to
// its clips' events. Others request a state by writing enemyState; the next
// CheckCurrentState runs the new state's entry actions once. See docs/suspects.md.
//
// Once the suspect is dead or arrested its clip events do nothing, so a draw that ends after
// an arrest cannot make it a target again and a dead one cannot fire. It comes off the
// mission's count of suspects once, at its arrest or its death, whichever is first.
class EnemyAI : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kCheckColliders = 5;
    static constexpr float kFightingMorale = 0.2f;  // fights while morale is above it

    EnenmyState enemyState = EnenmyState::idle;
    EnenmyState currentEnemyState = EnenmyState::idle;
    EnemyGunType enemyGunType = EnemyGunType::pistol;
    EnemyType enemyType = EnemyType::normal;
    bool isDead = false;
    float health = 100.0f;
    platform::Ref<SuspectAITargetingSystem> aITargetingSystem;
    platform::Ref<SuspectAISensor> aiSensor;
    platform::Ref<platform::Animator> anim;
    platform::Ref<platform::NavMeshAgent> agent;
    float smoothSpeed = 5.0f;
    bool equipped = false;
    platform::Ref<platform::GameObject> ragdoll;
    platform::Vector3 heardPosition;
    bool canShoot = false;
    platform::Ref<platform::Transform> bulletPoint;
    uint32_t obstructionMask = 0;
    uint32_t swatLayer = 0;
    uint32_t shootableMask = 0;
    float damage = 10.0f;
    float damageToPlayer = 10.0f;
    platform::Ref<platform::GameObject> woodDecal;
    platform::Ref<platform::GameObject> smoke;
    platform::Ref<platform::GameObject> fleshDecal;
    platform::Ref<platform::GameObject> muzzleFlash;
    float spreadX = 0.0f;
    float spreadY = 0.0f;
    platform::Ref<platform::Transform> hand;
    platform::Ref<platform::Transform> gun;
    platform::Vector3 gunPosition;
    platform::Vector3 gunRotation;
    float checkRadius = 10.0f;
    std::vector<platform::Collider*> checkCollider;
    float noOfBullets = 10.0f;
    std::vector<platform::Ref<platform::GameObject>> doors;
    float currentBullets = 0.0f;
    bool doOnce = true;
    bool doOnce2 = true;
    bool reloadCompleted = false;
    platform::Ref<platform::GameObject> nearestDoor;
    bool hasTarget = false;
    platform::Ref<platform::Transform> shooterPosition;
    platform::RaycastHit hit;
    float layerVelocity = 0.0f;
    float timeToSwitch = 0.2f;
    platform::Ref<platform::Transform> weaponHolder;
    platform::Ref<platform::Transform> weapon;
    platform::Ref<platform::Rigidbody> gunRigidbody;
    platform::Ref<platform::BoxCollider> gunCollider;
    bool positive = false;
    platform::Ref<platform::Transform> attackPoint;
    std::vector<platform::AudioClipPtr> walkAudioClips;
    float walkVolume = 1.0f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::AudioSource> gunAudioSource;
    platform::AudioClipPtr gunAudioClip;
    float gunVolume = 1.0f;
    platform::Vector3 targetPosition;
    float morale = 1.0f;
    bool arrested = false;
    platform::Ref<HostileInteraction> hostileInteraction;
    std::vector<platform::AudioClipPtr> surrenderingClips;
    std::vector<platform::Ref<platform::Transform>> bones;
    platform::Ref<RagdollBones> ragdollBones;
    platform::Ref<Report> report;
    bool flashed = false;
    // Set when the arrest's entry took the suspect off the mission's count, so its death
    // does not take it off again.
    bool countedOff = false;

    // After the player and the interaction handler; before the sensors and targeting.
    int UpdateOrder() const override { return 30; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void CheckCurrentState();
    void IdleState();
    void WalkState();
    void AimState();
    void ShootState();
    void EquipState();
    void ReloadState();
    void Surrender() {}
    void FlashedState() {}
    void LookAtTarget(platform::Vector3 point);
    bool IsTargeted();
    platform::GameObject* GetNearDoor();

    // Delayed calls.
    void NextState();
    void GoToShoot();
    void PlaySurrenderingAudio();
    void CheckNextState();
    void DoorOpened();
    void DoOnce2True();
    void MuzzleFlashFalse();

    // Clip events.
    void EquipGun();
    void EquipTrue();
    void CanShootTrue();
    void ReloadCompletedTrue();
    void CanInteractTrue();
    void PlayFootStepSound();
    void Shoot();

    platform::Sequence StartEquip();

    void TakeDamage(float amount, platform::Transform* shooter, bool rubberBullet);
    void DropWeapon();

private:
    bool HasTargetNow() const;
    platform::GameObject* CurrentTarget() const;
    void ClearFlags();
    void SetFlag(std::string_view flag);
    void DampLayer(int layer, float target);
    void RunEntryActions(EnenmyState state);
    void EnterArrested();
    void HearGunshot(platform::Collider& noise);
    void HearShout();
    void OpenNearDoor();
    void Die(platform::Transform* shooter);
    bool EventsMuted() const { return isDead || arrested; }
};
