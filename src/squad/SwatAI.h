#pragma once

#include <vector>

#include "foundation/SwatState.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/MessageTable.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider;
class Collider;
class NavMeshAgent;
class Prefab;
class Transform;
class Button;
}  // namespace platform
class AIManager;
class RagdollBones;
class SwatAITargetingSystem;

// A SWAT officer. On his own he blends his walking and aiming layers, turns toward his target,
// fires when his clips say so, varies his walking speed and dies when his health is gone; where
// he goes and which door action he plays are the squad manager's to decide (AIManager), which
// sets his destination and animation flags after his own step in the same frame. Most of his
// clips' events relay to the manager. See docs/squad.md.
class SwatAI : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kAimLayer = 1;
    static constexpr int kLocomotionLayer = 2;
    static constexpr int kThrowLayer = 3;
    static constexpr float kShotRange = 100.0f;
    static constexpr float kMuzzleFlashTime = 0.1f;
    static constexpr float kMovingSpeed = 0.1f;      // above it the locomotion layer rises
    static constexpr float kSpeedVaryingSpeed = 0.2f;
    static constexpr float kSpeedChangeTime = 1.5f;
    static constexpr float kMinSpeed = 1.5f;
    static constexpr float kMaxSpeed = 2.2f;
    static constexpr float kFootStepWeight = 0.2f;

    platform::AudioClipPtr gunShotClip;
    platform::Ref<platform::AudioSource> gunAudioSource;
    float gunVolume = 1.0f;
    float health = 100.0f;
    bool isAlive = true;
    platform::Ref<SwatAITargetingSystem> aITargetingSystem;
    SwatState swatState = SwatState::aiming;
    SwatState currentSwatState = SwatState::aiming;
    platform::Ref<platform::NavMeshAgent> agent;
    float smoothSpeed = 5.0f;
    platform::Ref<platform::Animator> anim;
    platform::Ref<AIManager> aIManager;
    platform::Ref<platform::Transform> bulletTransform;
    platform::Ref<platform::GameObject> ragDoll;
    const platform::Prefab* woodDecal = nullptr;
    const platform::Prefab* fleshDecal = nullptr;
    platform::Ref<platform::GameObject> muzzleFlash;
    float spreadX = 0.0f;
    float spreadY = 0.0f;
    uint32_t suspectMask = 0;
    float damage = 25.0f;
    platform::Ref<platform::GameObject> flashGrenadeStart;
    const platform::Prefab* flashGrenade = nullptr;
    platform::Ref<platform::Transform> grenadeStartPoint;
    float throwForce = 10.0f;
    platform::Ref<platform::AudioSource> swatAudioSource;
    std::vector<platform::AudioClipPtr> footStepClips;
    float footStepVolume = 1.0f;
    float timer = 0.0f;
    platform::RaycastHit hit;
    bool unEquipStart = false;
    bool unEquipped = false;
    bool equipped = false;
    bool arEquipped = true;
    platform::Ref<platform::GameObject> Ar;
    platform::Ref<platform::GameObject> shotGun;
    platform::Ref<platform::GameObject> arBack;
    platform::Ref<platform::GameObject> shotgunBack;
    float layerVelocity = 0.0f;
    bool positive = false;
    platform::Ref<platform::BoxCollider> warnAudioCollider;
    std::vector<platform::Ref<platform::Transform>> bones;
    platform::Ref<RagdollBones> ragdollBones;
    platform::Ref<platform::Transform> weaponHolder;
    platform::AudioClipPtr shotgunClip;
    std::vector<platform::AudioClipPtr> equipClip;
    platform::Ref<platform::Button> button;

    // After the suspects and every sensor and targeting system, before the squad manager.
    int UpdateOrder() const override { return 40; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Hits from suspects' shots and the player's; death follows in the officer's next frame.
    void TakeDamage(float amount);
    void LookAtTarget(platform::Vector3 position);
    void SetAllAnimFalse();
    // Clears the flags, then sets one.
    void Play(std::string_view flag);
    void AimState();
    void Reload();
    void CheckCurrentState();
    // The chosen target's object, if it still exists.
    platform::GameObject* CurrentTarget() const;
    bool Arrived() const;

    // Clip events and the delayed call.
    void Shoot();
    void MuzzleFlashFalse();
    void ShotgunShoot();
    void PlayEquipSound();
    void PlayFootStepSound();
    void UnEquipTrue();
    void EquipTrue();
    void SetDefaultBools();
    void WeaponDeActivate();
    void WeaponActivate();
    void SetActiveTrueGrenade();
    void SetActiveFalseGrenade();
    void ThrowGrenade();
    void stopAnimation();
    void OpenDoorParent();
    void BreachDoorParent();
    void AiShotGunOpenDoorParent();
    void CheckDoorTrueParent();
    void SwatSpeak2parent();
    void IncreaseCount();
    void CanGoTrueParent();
    void DoingSomthingTrueSwat0Parent();
    void DoingSomthingTrueSwat1Parent();

private:
    void DampLayer(int layer, float target);
    void Die();
    float SmoothingTime() const;
};
