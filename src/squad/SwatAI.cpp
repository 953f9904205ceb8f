/*
 * Runs one officer's frame and answers his clips' events. Update blends layers by agent speed and
 * by whether the target is armed, turns him, runs the work of his state, checks his health and
 * only then applies the entry actions of a changed state. Shots, weapon swaps and grenade throws
 * start from clip events, which arrive by name through the message table. Door and order events
 * pass straight on to the squad manager, and nearly every reference is tested before use, so an
 * officer without one skips that effect.
 */
#include "squad/SwatAI.h"

#include <algorithm>

#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "foundation/Tags.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "squad/AIManager.h"
#include "suspects/EnemyAI.h"
#include "suspects/RagdollBones.h"

using platform::Quaternion;
using platform::Vector3;

namespace {

// Cleared in this order by SetAllAnimFalse; "reload" is left alone.
constexpr std::string_view kFlags[] = {"walk", "idle", "openDoor", "throwStart", "throw",
                                       "kick", "shoot", "shootShotgun", "unEquip", "equip"};
// Lifts a mark just off the surface along its normal, so the two do not lie in one plane and
// flicker.
constexpr float kSurfaceOffset = 0.0001f;

// Must match the name registered in Messages(), since the delayed call finds its method by that
// name.
const platform::MessageName kMuzzleFlashFalse{"MuzzleFlashFalse"};

// Gives null when there is no pool; Shoot ignores the result, so a shot then still does its damage
// but leaves no effect.
platform::GameObject* FromPool(std::string_view tag, Vector3 at, Quaternion rotation) {
    MyPooler::ObjectPooling* pool = MyPooler::ObjectPooling::Instance();
    return pool ? pool->GetFromPool(tag, at, rotation) : nullptr;
}

// The prefab's own rotation is multiplied on after the surface facing, which keeps the tilt it was
// built with; identity leaves the facing unchanged.
Quaternion RotationOf(const platform::Prefab* prefab) { return prefab ? prefab->rotation : Quaternion::identity(); }

void PlayRandom(platform::AudioSource* source, const std::vector<platform::AudioClipPtr>& clips, float volume) {
    if (!source || clips.empty()) return;
    // The upper bound of the whole-number Range is left out: three clips give 0, 1 or 2. The test
    // below still guards the index at both ends.
    const int pick = platform::Random::Range(0, static_cast<int>(clips.size()));
    if (pick < 0 || pick >= static_cast<int>(clips.size())) return;
    source->PlayOneShot(clips[static_cast<size_t>(pick)], volume);
}

}  // namespace

// Ties each name used by clip events and delayed calls to its method. A renamed method must keep
// its old string here, or the clips that send it no longer reach it. The table is built once, at
// the first call, and shared by all officers.
const platform::MessageTable& SwatAI::Messages() {
    static const platform::MessageTable table =
        platform::MessageTable()
            .Add("Shoot", &SwatAI::Shoot)
            .Add("MuzzleFlashFalse", &SwatAI::MuzzleFlashFalse)
            .Add("ShotgunShoot", &SwatAI::ShotgunShoot)
            .Add("PlayEquipSound", &SwatAI::PlayEquipSound)
            .Add("PlayFootStepSound", &SwatAI::PlayFootStepSound)
            .Add("UnEquipTrue", &SwatAI::UnEquipTrue)
            .Add("EquipTrue", &SwatAI::EquipTrue)
            .Add("SetDefaultBools", &SwatAI::SetDefaultBools)
            .Add("WeaponDeActivate", &SwatAI::WeaponDeActivate)
            .Add("WeaponActivate", &SwatAI::WeaponActivate)
            .Add("SetActiveTrueGrenade", &SwatAI::SetActiveTrueGrenade)
            .Add("SetActiveFalseGrenade", &SwatAI::SetActiveFalseGrenade)
            .Add("ThrowGrenade", &SwatAI::ThrowGrenade)
            .Add("stopAnimation", &SwatAI::stopAnimation)
            .Add("OpenDoorParent", &SwatAI::OpenDoorParent)
            .Add("BreachDoorParent", &SwatAI::BreachDoorParent)
            .Add("AiShotGunOpenDoorParent", &SwatAI::AiShotGunOpenDoorParent)
            .Add("CheckDoorTrueParent", &SwatAI::CheckDoorTrueParent)
            .Add("SwatSpeak2parent", &SwatAI::SwatSpeak2parent)
            .Add("IncreaseCount", &SwatAI::IncreaseCount)
            .Add("CanGoTrueParent", &SwatAI::CanGoTrueParent)
            .Add("DoingSomthingTrueSwat0Parent", &SwatAI::DoingSomthingTrueSwat0Parent)
            .Add("DoingSomthingTrueSwat1Parent", &SwatAI::DoingSomthingTrueSwat1Parent);
    return table;
}

// Fetches the agent from the officer's own object and the bone list from his ragdoll, so that Die
// has it ready when it hands the pose over.
void SwatAI::Awake() {
    agent = gameObject().GetComponent<platform::NavMeshAgent>();
    if (ragDoll) ragdollBones = ragDoll->GetComponent<RagdollBones>();
}

// ---- the frame ----

void SwatAI::Update() {
    if (!isAlive) return;
    platform::NavMeshAgent* mover = agent.get();
    const float speed = mover ? mover->velocity().magnitude() : 0.0f;
    // Standing still calls Play("idle") in each frame, which wipes the other flags in kFlags. A
    // door, throw or kick flag for a standing officer therefore has to be set after this step,
    // which is why the manager runs later in the frame.
    if (speed > kMovingSpeed) {
        DampLayer(kLocomotionLayer, 1.0f);
    } else {
        DampLayer(kLocomotionLayer, 0.0f);
        Play("idle");
    }
    platform::GameObject* target = CurrentTarget();
    if (target) LookAtTarget(target->transform().position());
    const EnemyAI* suspect = target ? target->GetComponent<EnemyAI>() : nullptr;
    // The aiming layer rises smoothly against an armed suspect but drops to zero at once when the
    // target is gone, unarmed or no suspect, so the weapon does not linger in the aim.
    if (suspect && suspect->equipped)
        DampLayer(kAimLayer, 1.0f);
    else if (platform::Animator* a = anim.get())
        a->SetLayerWeight(kAimLayer, 0.0f);
    // These run each frame while the state lasts; CheckCurrentState at the end adds the actions
    // that belong to the change itself.
    if (swatState == SwatState::Reload)
        Reload();
    else if (swatState == SwatState::aiming)
        AimState();
    // Damage is only summed up in TakeDamage and judged here, so several hits in one frame lead to
    // a single death.
    if (health <= 0.0f) Die();
    // The timer counts only walking time and keeps its value through a halt: 1.0 s of walking, a
    // stop and a further 0.6 s pass the 1.5 s limit, and he draws a new speed between 1.5 and 2.2.
    // Officers walking together thus drift out of step.
    if (speed > kSpeedVaryingSpeed && mover) {
        timer += platform::Time::deltaTime();
        if (timer > kSpeedChangeTime) {
            timer = 0.0f;
            mover->speed = platform::Random::Range(kMinSpeed, kMaxSpeed);
        }
    }
    CheckCurrentState();
}

// Asks the targeting system afresh each time and can be null even while a target is reported, so
// callers test the pointer itself.
platform::GameObject* SwatAI::CurrentTarget() const {
    const SwatAITargetingSystem* targeting = aITargetingSystem.get();
    return targeting && targeting->HasTarget() ? targeting->Target() : nullptr;
}

// True once the path has been worked out, the rest of it is within the stopping distance, and he
// has no path left or stands quite still. A pending path is ruled out first because the remaining
// distance says nothing about the new goal yet. Without an agent he counts as arrived.
bool SwatAI::Arrived() const {
    const platform::NavMeshAgent* a = agent.get();
    if (!a) return true;
    return !a->pathPending() && a->remainingDistance() <= a->stoppingDistance &&
           (!a->hasPath() || a->velocity().sqrMagnitude() == 0.0f);
}

// The manager's timeToSwitch sets the blend time for the whole squad; the default stands in when
// he has no manager.
float SwatAI::SmoothingTime() const {
    const AIManager* manager = aIManager.get();
    return manager ? manager->timeToSwitch : AIManager::kDefaultTimeToSwitch;
}

void SwatAI::DampLayer(int layer, float target) {
    platform::Animator* a = anim.get();
    if (!a) return;
    // SmoothDamp moves the weight part of the way per call and keeps its rate of change in
    // layerVelocity between frames, so the call has to be repeated each frame to reach the target.
    a->SetLayerWeight(layer, platform::Mathf::SmoothDamp(a->GetLayerWeight(layer), target, layerVelocity,
                                                         SmoothingTime(), platform::Time::deltaTime()));
}

void SwatAI::SetAllAnimFalse() {
    if (platform::Animator* a = anim.get())
        for (const std::string_view flag : kFlags) a->SetBool(flag, false);
}

void SwatAI::Play(std::string_view flag) {
    SetAllAnimFalse();
    if (platform::Animator* a = anim.get()) a->SetBool(flag, true);
}

// Turns by a share of the remaining angle: with smoothSpeed 5 and a frame of 0.02 s the share is
// 0.1, so a 90 degree turn starts with 9 degrees and slows as it closes. Height counts too, so a
// higher or lower target tilts him.
void SwatAI::LookAtTarget(Vector3 position) {
    platform::Transform& t = transform();
    const Quaternion look = Quaternion::LookRotation(position - t.position());
    t.SetRotation(Quaternion::Slerp(t.rotation(), look, smoothSpeed * platform::Time::deltaTime()));
}

// Keeps turning toward the target and passes to Shoot only once the suspect has his gun out. An
// unarmed suspect, or a target that is no suspect, leaves him aiming.
void SwatAI::AimState() {
    platform::GameObject* target = CurrentTarget();
    if (!target) return;
    LookAtTarget(target->transform().position());
    if (const EnemyAI* suspect = target->GetComponent<EnemyAI>(); suspect && suspect->equipped)
        swatState = SwatState::Shoot;
}

void SwatAI::Reload() {
    SetAllAnimFalse();
    // Set apart from the list because SetAllAnimFalse does not touch this flag.
    if (platform::Animator* a = anim.get()) a->SetBool("reload", true);
}

void SwatAI::CheckCurrentState() {
    // Entry actions run once per change. Both states start as aiming, so the first frame runs none
    // unless something has changed swatState before it.
    if (swatState == currentSwatState) return;
    switch (swatState) {
    case SwatState::Reload: Reload(); break;
    case SwatState::Moving:
        // Only lifts the halt; the destination has to come from whoever ordered the move.
        if (platform::NavMeshAgent* a = agent.get()) a->isStopped = false;
        break;
    case SwatState::aiming: Play("idle"); break;
    default: break;
    }
    currentSwatState = swatState;
}

// Health may go below zero here, which Update's test allows for; hits after death are dropped.
void SwatAI::TakeDamage(float amount) {
    if (!isAlive) return;
    health -= amount;
}

// The ragdoll takes the body's pose, goes under the holder so it outlives the officer, and the
// officer's object goes at the end of the frame; the manager sees him gone from the next one.
void SwatAI::Die() {
    // From here until the object goes at the end of the frame, Update and TakeDamage return at
    // once, so he cannot die twice.
    isAlive = false;
    RagdollBones::Release(bones, ragdollBones.get(), ragDoll.get(), weaponHolder.get());
    platform::Destroy(&gameObject());
}

void SwatAI::OnTriggerEnter(platform::Collider& other) {
    // The side is remembered, not measured: it holds after he leaves the box and changes only when
    // he enters one with the other tag.
    if (other.CompareTag(Tags::Positive))
        positive = true;
    else if (other.CompareTag(Tags::Negative))
        positive = false;
}

// ---- clip events ----

void SwatAI::Shoot() {
    // The clip can outlast the target, so a shot without one ends before flash, sound and ray.
    platform::GameObject* target = CurrentTarget();
    if (!target) return;
    // The scatter is a length, not an angle: with spreadX 0.1 and a target along z, 2 units away
    // gives up to about 2.9 degrees, 20 units about 0.3.
    const float rx = platform::Random::Range(-spreadX, spreadX);
    const float ry = platform::Random::Range(-spreadY, spreadY);
    if (muzzleFlash) muzzleFlash->SetActive(true);
    Invoke(kMuzzleFlashFalse, kMuzzleFlashTime);
    if (platform::AudioSource* source = gunAudioSource.get()) source->PlayOneShot(gunShotClip, gunVolume);
    if (!bulletTransform) return;
    const Vector3 muzzle = bulletTransform->position();
    const EnemyAI* suspect = target->GetComponent<EnemyAI>();
    // Aims at the suspect's attackPoint where he has one, otherwise at the target's origin.
    const Vector3 aim = suspect && suspect->attackPoint ? suspect->attackPoint->position() : target->transform().position();
    const Vector3 d = aim - muzzle;
    // The scatter goes on in world units, unnormalised: the nearer the target, the wider the angle.
    const Vector3 direction(d.x + rx, d.y + ry, d.z);
    platform::RaycastHit found;
    // Only layers in suspectMask can stop the ray, up to kShotRange from the muzzle. A miss leaves
    // the last successful hit in the field.
    if (!platform::Physics::Raycast(muzzle, direction, found, kShotRange, suspectMask)) return;
    hit = found;
    platform::GameObject* struck = found.hitObject();
    if (!struck) return;
    const Vector3 at = found.point + found.normal * kSurfaceOffset;
    const Quaternion facing = Quaternion::LookRotation(found.normal);
    // Whatever the ray meets first decides the effect, not the target aimed at: a suspect who
    // steps into the line bleeds and takes the damage, and anything else gets smoke and a bullet
    // mark. The officer's transform goes along as the shooter.
    if (struck->CompareTag(Tags::Enemy)) {
        FromPool(PoolTags::BloodFlow, at, facing * RotationOf(fleshDecal));
        if (EnemyAI* enemy = struck->GetComponent<EnemyAI>()) enemy->TakeDamage(damage, &transform(), false);
    } else {
        FromPool(PoolTags::WoodSmoke, at, facing);
        FromPool(PoolTags::WoodDecal, at, facing * RotationOf(woodDecal));
    }
}

void SwatAI::MuzzleFlashFalse() {
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

void SwatAI::ShotgunShoot() {
    if (platform::AudioSource* source = gunAudioSource.get()) source->PlayOneShot(shotgunClip, 1.0f);
}

void SwatAI::PlayEquipSound() { PlayRandom(gunAudioSource.get(), equipClip, 1.0f); }

void SwatAI::PlayFootStepSound() {
    const platform::Animator* a = anim.get();
    // Walk clips go on sending step events while their layer is blended out, so steps at a weight
    // of 0.2 or less stay silent.
    if (!a || a->GetLayerWeight(kLocomotionLayer) <= kFootStepWeight) return;
    PlayRandom(swatAudioSource.get(), footStepClips, footStepVolume);
}

// Together with EquipTrue and SetDefaultBools this marks the progress of a weapon swap. EquipTrue
// drops unEquipped but leaves unEquipStart set, so SetDefaultBools must follow before the next
// swap starts from a clean state.
void SwatAI::UnEquipTrue() {
    unEquipStart = true;
    unEquipped = true;
}

void SwatAI::EquipTrue() {
    unEquipped = false;
    equipped = true;
}

void SwatAI::SetDefaultBools() {
    unEquipStart = false;
    unEquipped = false;
    equipped = false;
}

void SwatAI::WeaponDeActivate() {
    // Hides the weapon still in hand, so it must come before WeaponActivate, which flips
    // arEquipped.
    if (platform::GameObject* inHand = arEquipped ? Ar.get() : shotGun.get()) inHand->SetActive(false);
}

void SwatAI::WeaponActivate() {
    auto show = [](const platform::Ref<platform::GameObject>& o, bool on) {
        if (o) o->SetActive(on);
    };
    // Shows the weapon he changes to and hangs the other on his back. With arEquipped true,
    // shotGun and arBack appear and shotgunBack goes; the next call does the reverse.
    if (arEquipped) {
        show(shotGun, true);
        show(arBack, true);
        show(shotgunBack, false);
    } else {
        show(Ar, true);
        show(shotgunBack, true);
        show(arBack, false);
    }
    // Flipped last, because the choice above needs to know which weapon he is changing from.
    arEquipped = !arEquipped;
}

void SwatAI::SetActiveTrueGrenade() {
    if (flashGrenadeStart) flashGrenadeStart->SetActive(true);
}

void SwatAI::SetActiveFalseGrenade() {
    if (flashGrenadeStart) flashGrenadeStart->SetActive(false);
}

// The count is not tested first: the greyed button keeps the player from ordering a flashbang
// clearance with none left.
void SwatAI::ThrowGrenade() {
    if (AIManager* manager = aIManager.get()) {
        // Counted as the throw begins, before the grenade is made: from 2 to 1 the button stays
        // usable, from 1 to 0 it greys out.
        manager->noOfBangs -= 1;
        if (manager->noOfBangs <= 0)
            if (platform::Button* order = button.get()) order->interactable = false;
    }
    if (!flashGrenade) return;
    const Vector3 from = grenadeStartPoint ? grenadeStartPoint->position() : transform().position();
    platform::GameObject* grenade = platform::Instantiate(*flashGrenade, from, Quaternion::identity());
    if (!grenade) return;
    // An impulse acts once and is divided by the mass, so it takes no frame time: throwForce 10 on
    // a body of mass 0.5 gives 20 units per second along his facing.
    if (platform::Rigidbody* body = grenade->GetComponent<platform::Rigidbody>())
        body->AddForce(transform().forward() * throwForce, platform::ForceMode::Impulse);
}

// Clears only throwStart; the other flags of the throw keep their values.
void SwatAI::stopAnimation() {
    if (platform::Animator* a = anim.get()) a->SetBool("throwStart", false);
}

// This and the relays below let a clip on the officer time the squad's steps: the door moves when
// his hand does, not when the order is given. Without a manager they do nothing.
void SwatAI::OpenDoorParent() {
    if (AIManager* m = aIManager.get()) m->OpenDoor();
}
void SwatAI::BreachDoorParent() {
    if (AIManager* m = aIManager.get()) m->BreachDoor();
}
void SwatAI::AiShotGunOpenDoorParent() {
    if (AIManager* m = aIManager.get()) m->AiShotGunOpenDoor();
}
void SwatAI::CheckDoorTrueParent() {
    if (AIManager* m = aIManager.get()) m->CheckDoorTrue();
}
void SwatAI::SwatSpeak2parent() {
    if (AIManager* m = aIManager.get()) m->SwatSpeak2();
}
void SwatAI::IncreaseCount() {
    if (AIManager* m = aIManager.get()) m->IncreaseOrderCount();
}
void SwatAI::CanGoTrueParent() {
    if (AIManager* m = aIManager.get()) m->CanGoInTrue();
}
void SwatAI::DoingSomthingTrueSwat0Parent() {
    if (AIManager* m = aIManager.get()) m->DoingSomthingTrueSwat0();
}
void SwatAI::DoingSomthingTrueSwat1Parent() {
    if (AIManager* m = aIManager.get()) m->DoingSomthingTrueSwat1();
}
