/*
 * Drives a suspect as a state machine. Methods and events only write enemyState; at the next
 * Update CheckCurrentState notices the change and runs its entry actions once, then the work of
 * that state runs each frame and may choose another. Morale decides between fighting and surrender
 * and sinks as he hears shots and shouts. Clip events report that the gun is drawn or reloaded,
 * and delayed calls carry him on after a surrender, a flashbang or a door. Sensing comes from the
 * targeting system and from IsTargeted, which looks for officers with a clear line to him.
 */
#include "suspects/EnemyAI.h"

#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "interaction/HostileInteraction.h"
#include "interaction/PickUpGun.h"
#include "interaction/Report.h"
#include "mission/GameManager.h"
#include "perception/SuspectAISensor.h"
#include "perception/SuspectAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "player/Player.h"
#include "suspects/RagdollBones.h"

using platform::Vector3;

namespace {

// The animation flags, cleared in this order before one of them is set.
constexpr std::string_view kFlags[] = {"idle", "shoot", "equip", "walk", "handsUp", "aiming", "reload", "flash", "arrested"};
constexpr int kFireLayer = 1;
constexpr int kWalkLayer = 2;

}  // namespace

// Delayed calls and clip events find their methods by these strings, so a name passed to Invoke
// must also stand here.
const platform::MessageTable& EnemyAI::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("NextState", &EnemyAI::NextState)
                                                    .Add("GoToShoot", &EnemyAI::GoToShoot)
                                                    .Add("PlaySurrenderingAudio", &EnemyAI::PlaySurrenderingAudio)
                                                    .Add("CheckNextState", &EnemyAI::CheckNextState)
                                                    .Add("DoorOpened", &EnemyAI::DoorOpened)
                                                    .Add("DoOnce2True", &EnemyAI::DoOnce2True)
                                                    .Add("MuzzleFlashFalse", &EnemyAI::MuzzleFlashFalse)
                                                    .Add("EquipGun", &EnemyAI::EquipGun)
                                                    .Add("EquipTrue", &EnemyAI::EquipTrue)
                                                    .Add("CanShootTrue", &EnemyAI::CanShootTrue)
                                                    .Add("ReloadCompletedTrue", &EnemyAI::ReloadCompletedTrue)
                                                    .Add("CanInteractTrue", &EnemyAI::CanInteractTrue)
                                                    .Add("PlayFootStepSound", &EnemyAI::PlayFootStepSound)
                                                    .Add("Shoot", &EnemyAI::Shoot);
    return table;
}

void EnemyAI::Awake() {
    anim = gameObject().GetComponent<platform::Animator>();
    agent = gameObject().GetComponent<platform::NavMeshAgent>();
    // Sized once so that IsTargeted can reuse it without allocating; its size also caps how many
    // colliders one check can see.
    checkCollider.assign(kCheckColliders, nullptr);
    // Despite its name this keeps the full load: noOfBullets is the running count, and a finished
    // reload copies this value back.
    currentBullets = noOfBullets;
    // Each suspect starts with his own nerve, so the same shout may break one and not another.
    morale = platform::Random::Range(0.45f, 1.0f);
    if (ragdoll) ragdollBones = ragdoll->GetComponent<RagdollBones>();
}

// ---- the frame ----

void EnemyAI::Update() {
    if (isDead) return;
    // Comes before the arrested test so that an arrest still gets its entry actions; after that he
    // does nothing more per frame. A state chosen in the switch below has to wait for the next
    // frame's call.
    CheckCurrentState();
    if (arrested) return;
    const platform::NavMeshAgent* mover = agent.get();
    const float speed = mover ? mover->velocity().magnitude() : 0.0f;
    DampLayer(kWalkLayer, speed < 0.1f ? 0.0f : 1.0f);
    // He knows of a shooter but sees nobody, so he keeps facing the place where IsTargeted last
    // noted one.
    if (hasTarget && !HasTargetNow() && enemyState != EnenmyState::flashed && equipped && shooterPosition)
        LookAtTarget(shooterPosition->position());
    switch (enemyState) {
    case EnenmyState::shoot: ShootState(); break;
    case EnenmyState::aiming: AimState(); break;
    case EnenmyState::idle: IdleState(); break;
    case EnenmyState::walk: WalkState(); break;
    case EnenmyState::equip: EquipState(); break;
    case EnenmyState::reloading: ReloadState(); break;
    default: break;
    }
}

bool EnemyAI::HasTargetNow() const { return aITargetingSystem && aITargetingSystem->HasTarget(); }

// May be null although HasTargetNow is true, so callers test the result.
platform::GameObject* EnemyAI::CurrentTarget() const { return HasTargetNow() ? aITargetingSystem->Target() : nullptr; }

void EnemyAI::ClearFlags() {
    if (platform::Animator* a = anim.get())
        for (const std::string_view flag : kFlags) a->SetBool(flag, false);
}

// Clears first so that one flag at most is set, whatever the last state left behind.
void EnemyAI::SetFlag(std::string_view flag) {
    ClearFlags();
    if (platform::Animator* a = anim.get()) a->SetBool(flag, true);
}

void EnemyAI::DampLayer(int layer, float target) {
    platform::Animator* a = anim.get();
    if (!a) return;
    const float weight = a->GetLayerWeight(layer);
    a->SetLayerWeight(layer, platform::Mathf::SmoothDamp(weight, target, layerVelocity, timeToSwitch,
                                                         platform::Time::deltaTime()));
}

// ---- entry actions ----

void EnemyAI::CheckCurrentState() {
    // Only the state standing at this moment gets its entry. If ShootState sets aiming for a lost
    // target and then reloading for an empty gun, aiming never runs its own.
    if (enemyState == currentEnemyState) return;
    const EnenmyState entering = enemyState;
    currentEnemyState = entering;
    RunEntryActions(entering);
}

void EnemyAI::RunEntryActions(EnenmyState state) {
    switch (state) {
    case EnenmyState::surrender:
        if (platform::Animator* a = anim.get()) a->SetLayerWeight(kFireLayer, 0.0f);
        SetFlag("handsUp");
        Invoke("PlaySurrenderingAudio", 0.3f);
        // An aggressive suspect only feigns surrender: a few seconds later NextState puts him back
        // in the fight unless he has been arrested or flashed by then.
        if (enemyType == EnemyType::agressive)
            Invoke("NextState", static_cast<float>(platform::Random::WholeNumber(2, 9)));
        break;
    case EnenmyState::aiming:
        // Without a gun in hand he keeps the flags he had, since there is nothing to aim.
        if (equipped) SetFlag("aiming");
        break;
    case EnenmyState::idle:
    case EnenmyState::end: SetFlag("idle"); break;
    case EnenmyState::walk:
        // Sets no animation flag: the legs come from the walk layer, which Update raises with the
        // agent's speed. heardPosition must be filled in before the state is chosen.
        if (platform::NavMeshAgent* a = agent.get()) {
            a->isStopped = false;
            a->SetDestination(heardPosition);
        }
        break;
    case EnenmyState::equip: SetFlag("equip"); break;
    case EnenmyState::reloading:
        // Halts him for the reload, so he does not slide along his path while the clip plays.
        if (platform::NavMeshAgent* a = agent.get()) a->isStopped = true;
        SetFlag("reload");
        break;
    case EnenmyState::flashed:
        flashed = true;
        SetFlag("flash");
        // The stun lasts eight seconds, unless a shout makes him surrender sooner; CheckNextState
        // then leaves that surrender alone.
        Invoke("CheckNextState", 8.0f);
        break;
    case EnenmyState::arrested: EnterArrested(); break;
    case EnenmyState::warn:
    case EnenmyState::shoot:
    case EnenmyState::openDoor: break;
    }
}

// Books the arrest with the mission and moves the player's options on: the suspect himself can no
// longer be used, while the report and his dropped weapon can.
void EnemyAI::EnterArrested() {
    if (GameManager* manager = GameManager::instance.get()) {
        manager->hostilesArrested += 1;
        // countedOff makes sure a suspect leaves the number of agents only once, even if he was
        // taken off it before the arrest.
        if (!countedOff) manager->noOfAgents -= 1;
    }
    countedOff = true;
    SetFlag("arrested");
    if (HostileInteraction* box = hostileInteraction.get()) box->canInteract = false;
    if (Report* radio = report.get()) radio->canInteract = true;
    if (weapon)
        if (PickUpGun* pickUp = weapon->gameObject().GetComponent<PickUpGun>()) pickUp->canInteract = true;
}

// ---- per-state work ----

void EnemyAI::IdleState() {
    if (!HasTargetNow()) return;
    // Morale must lie strictly above the threshold to fight; at exactly that value he gives up, as
    // in ShootState.
    if (morale > kFightingMorale)
        enemyState = equipped ? EnenmyState::shoot : EnenmyState::equip;
    else
        enemyState = EnenmyState::surrender;
}

void EnemyAI::WalkState() {
    if (noOfBullets <= 0.0f) enemyState = EnenmyState::reloading;
    // A visible target goes before the walk and also replaces the reload chosen above; with an
    // empty gun ShootState picks reloading again in the next frame. Until canShoot is set he just
    // walks on.
    if (HasTargetNow()) {
        if (!canShoot) return;
        if (platform::GameObject* target = CurrentTarget())
            if (platform::NavMeshAgent* a = agent.get()) a->SetDestination(target->transform().position());
        enemyState = EnenmyState::shoot;
        return;
    }
    platform::NavMeshAgent* a = agent.get();
    // An off-mesh link on his path stands for a door to open. doOnce2 lets one opening start and
    // bars the rest, as he stays on the link for many frames.
    if (!a || !a->hasPath() || !a->isOnOffMeshLink() || !doOnce2) return;
    doOnce2 = false;
    a->isStopped = true;
    SetFlag("aiming");
    OpenNearDoor();
    // The door gets 0.6 s to open, then DoorOpened sends him on and allows the next door another
    // 0.5 s later, 1.1 s after this call.
    Invoke("DoorOpened", 0.6f);
}

void EnemyAI::AimState() {
    if (HasTargetNow())
        enemyState = EnenmyState::shoot;
    else
        DampLayer(kFireLayer, 0.0f);
}

// Checks in order that there is a target, the nerve to fight and a gun in hand, and only then
// turns and raises the firing layer. The shots themselves come from the clip's Shoot event.
void EnemyAI::ShootState() {
    platform::GameObject* target = CurrentTarget();
    if (!target) {
        enemyState = EnenmyState::aiming;
    } else if (morale <= kFightingMorale) {
        enemyState = EnenmyState::surrender;
    } else if (equipped) {
        Vector3 aim = target->transform().position();
        // For a crouching player the height of the aim point is replaced, which tips him downward:
        // from height 0 at a distance of 5 units the look drops about 63 degrees.
        if (target->CompareTag(Tags::Player))
            if (const Player* player = target->GetComponent<Player>(); player && player->isCrouching) aim.y = -10.0f;
        LookAtTarget(aim);
        DampLayer(kFireLayer, 1.0f);
    } else {
        enemyState = EnenmyState::equip;
    }
    // Stands last so that an empty gun overrides whatever was chosen above, even surrender.
    if (noOfBullets <= 0.0f) enemyState = EnenmyState::reloading;
}

void EnemyAI::EquipState() {
    // Waits here until the clip's EquipTrue event sets equipped.
    if (equipped) enemyState = HasTargetNow() ? EnenmyState::shoot : EnenmyState::aiming;
}

void EnemyAI::ReloadState() {
    // Lowers the firing layer until the clip reports the end of the reload.
    if (!reloadCompleted) {
        DampLayer(kFireLayer, 0.0f);
        return;
    }
    enemyState = HasTargetNow() ? EnenmyState::shoot : EnenmyState::aiming;
    // Ends the reload clip by hand, because entering shoot sets no flag of its own.
    SetFlag("aiming");
    // Reset for the next reload, which would otherwise count as finished in its first frame.
    reloadCompleted = false;
}

void EnemyAI::LookAtTarget(Vector3 point) {
    platform::Transform& t = transform();
    const platform::Quaternion look = platform::Quaternion::LookRotation(point - t.position());
    // The factor is a share of the remaining angle: smoothSpeed 5 at 0.02 s per frame would turn
    // him a tenth of the way, so the turn slows as it closes.
    t.SetRotation(platform::Quaternion::Slerp(t.rotation(), look, smoothSpeed * platform::Time::deltaTime()));
}

// Looks for a collider on swatLayer within checkRadius that no obstruction hides, and stops at the
// first. Besides answering, it records that one in shooterPosition, which Update later uses to
// face him.
bool EnemyAI::IsTargeted() {
    const Vector3 origin = transform().position();
    const int found = platform::Physics::OverlapSphere(origin, checkRadius, checkCollider.data(),
                                                       static_cast<int>(checkCollider.size()), swatLayer);
    for (int i = 0; i < found; ++i) {
        platform::Collider* other = checkCollider[static_cast<size_t>(i)];
        const Vector3 toward = other->transform().position() - origin;
        // Something up to 2 units behind the character still counts as blocking the line.
        if (platform::Physics::Raycast(origin, toward, toward.magnitude() + 2.0f, obstructionMask)) continue;
        // Kept while it still refers to something, so the first one noticed stays the one he
        // faces.
        if (!shooterPosition) shooterPosition = &other->transform();
        return true;
    }
    return false;
}

platform::GameObject* EnemyAI::GetNearDoor() {
    const Vector3 here = transform().position();
    for (const platform::Ref<platform::GameObject>& door : doors) {
        if (!door) continue;
        // The door found last time competes again from where he stands now, so the answer follows
        // him: a remembered door 6 units off gives way to one at 4. Equal distances keep the old
        // one, and null comes back only if there has been no door at all.
        if (!nearestDoor || Vector3::Distance(here, nearestDoor->transform().position()) >
                                Vector3::Distance(here, door->transform().position()))
            nearestDoor = door;
    }
    return nearestDoor.get();
}

// ---- what enters the trigger volume ----

void EnemyAI::OnTriggerEnter(platform::Collider& other) {
    if (isDead) return;
    if (other.CompareTag(Tags::AudioCollider)) {
        // A suspect who has given up no longer reacts to noise; the side markers below still
        // count.
        if (enemyState != EnenmyState::surrender && enemyState != EnenmyState::arrested) HearGunshot(other);
    } else if (other.CompareTag(Tags::WarnAudioCollider)) {
        if (enemyState != EnenmyState::surrender && enemyState != EnenmyState::arrested) HearShout();
    } else if (other.CompareTag(Tags::Positive)) {
        positive = true;
    } else if (other.CompareTag(Tags::Negative)) {
        positive = false;
    }
}

// Three cases by what he knows. With an officer in clear line but unseen he loses nerve and may go
// for his gun, for 35 of the 100 values. Hidden and unarmed he does so for 30 of them. Hidden,
// armed, aggressive and steady, he goes to look for 20.
void EnemyAI::HearGunshot(platform::Collider& noise) {
    if (IsTargeted()) {
        if (HasTargetNow()) return;
        morale -= 0.02f;
        if (platform::Random::WholeNumber(0, 99) <= 34) enemyState = EnenmyState::equip;
    } else if (!equipped) {
        if (platform::Random::WholeNumber(0, 99) <= 29) {
            enemyState = EnenmyState::equip;
            morale -= 0.0025f;
        }
    } else if (canShoot && enemyType == EnemyType::agressive) {
        if (platform::Random::WholeNumber(0, 99) <= 19 && morale > kFightingMorale) {
            // Stored before the state changes, since entering walk takes its destination from
            // here.
            heardPosition = noise.transform().position();
            enemyState = EnenmyState::walk;
        }
    }
}

void EnemyAI::HearShout() {
    // A stunned suspect gives up at the first shout, whatever his morale.
    if (enemyState == EnenmyState::flashed) {
        enemyState = EnenmyState::surrender;
        return;
    }
    if (!IsTargeted()) {
        morale -= 0.01f;
        return;
    }
    // A shout from officers who have him in their line costs ten times as much as one from out of
    // sight: 0.60 becomes 0.50, not 0.59. The new value is the one tested below.
    morale -= 0.1f;
    if (HasTargetNow()) {
        if (morale <= kFightingMorale)
            enemyState = EnenmyState::surrender;
        else
            enemyState = equipped ? EnenmyState::shoot : EnenmyState::equip;
    } else {
        // He hears the shout but sees nobody, so chance decides instead of morale: 0 to 40 draws
        // the gun, 41 to 99 surrenders.
        enemyState = platform::Random::WholeNumber(0, 99) <= 40 ? EnenmyState::equip : EnenmyState::surrender;
    }
}

// ---- delayed calls ----

void EnemyAI::NextState() {
    // The call was booked when he surrendered, so it has to check what has happened to him since.
    if (arrested || flashed) return;
    SetFlag(equipped ? "aiming" : "equip");
    // Restored because ShootState would send a suspect of low morale straight back to surrender.
    morale = 1.0f;
    Invoke("GoToShoot", 0.4f);
}

void EnemyAI::GoToShoot() { enemyState = EnenmyState::shoot; }

void EnemyAI::PlaySurrenderingAudio() {
    platform::AudioSource* source = audioSource.get();
    if (!source || surrenderingClips.empty()) return;
    const int pick = platform::Random::Range(0, static_cast<int>(surrenderingClips.size()));
    source->PlayOneShot(surrenderingClips[static_cast<size_t>(pick)], 1.0f);
}

void EnemyAI::CheckNextState() {
    // The eight seconds may have brought a surrender or an arrest, and neither may be undone.
    if (enemyState == EnenmyState::surrender || enemyState == EnenmyState::arrested || arrested) return;
    // Armed, he fights or looks for a target. Unarmed, he gives up if he sees someone or stands in
    // an officer's line, and otherwise uses the chance to draw.
    if (equipped)
        enemyState = HasTargetNow() ? EnenmyState::shoot : EnenmyState::aiming;
    else
        enemyState = HasTargetNow() || IsTargeted() ? EnenmyState::surrender : EnenmyState::equip;
}

void EnemyAI::DoorOpened() {
    platform::NavMeshAgent* a = agent.get();
    // Drops the path that held him at the door; the walk then starts afresh toward the same noise.
    if (a) a->ResetPath();
    SetFlag("walk");
    if (a) {
        a->SetDestination(heardPosition);
        a->isStopped = false;
    }
    Invoke("DoOnce2True", 0.5f);
}

void EnemyAI::DoOnce2True() { doOnce2 = true; }

// Has no dead or arrested test, unlike the clip events below, so a flash lit just before is still
// put out.
void EnemyAI::MuzzleFlashFalse() {
    if (muzzleFlash) muzzleFlash->SetActive(false);
}

// ---- clip events: none acts once the suspect is dead or arrested ----

void EnemyAI::EquipGun() {
    if (EventsMuted() || !gun) return;
    // The parent comes first, because the position and angles that follow are measured from the
    // hand.
    gun->SetParent(hand.get(), false);
    gun->localPosition = gunPosition;
    gun->SetLocalEulerAngles(gunRotation);
}

void EnemyAI::EquipTrue() {
    if (!EventsMuted()) equipped = true;
}

void EnemyAI::CanShootTrue() {
    if (EventsMuted()) return;
    // Sets the state as well as the permission, so the clip's end takes him straight into the
    // fight. WalkState also waits for canShoot before it attacks.
    enemyState = EnenmyState::shoot;
    canShoot = true;
}

void EnemyAI::ReloadCompletedTrue() {
    if (EventsMuted()) return;
    reloadCompleted = true;
    // Refills the gun before ReloadState leaves, or ShootState would send him back to reload at
    // once.
    noOfBullets = currentBullets;
}

void EnemyAI::CanInteractTrue() {
    if (EventsMuted()) return;
    if (HostileInteraction* box = hostileInteraction.get()) box->canInteract = true;
}

void EnemyAI::PlayFootStepSound() {
    if (EventsMuted()) return;
    platform::AudioSource* source = audioSource.get();
    if (!source || walkAudioClips.empty()) return;
    // The upper bound is left out, so the pick stays a valid index; the empty list has been ruled
    // out above.
    const int pick = platform::Random::Range(0, static_cast<int>(walkAudioClips.size()));
    source->PlayOneShot(walkAudioClips[static_cast<size_t>(pick)], walkVolume);
}

// A timed start: after the wait he goes for his gun without having heard anything. hasTarget lets
// Update turn him toward a noted shooter whom he cannot see.
platform::Sequence EnemyAI::StartEquip() {
    co_await platform::WaitSeconds{static_cast<float>(platform::Random::WholeNumber(7, 11))};
    enemyState = EnenmyState::equip;
    if (HasTargetNow() || IsTargeted()) hasTarget = true;
}

// The door's AI opening runs on this component, so it stops where it is if the suspect goes.
// A door entry without a DoorMain is left shut; the walk resumes through DoorOpened as usual.
void EnemyAI::OpenNearDoor() {
    platform::GameObject* door = GetNearDoor();
    if (!door) return;
    // positive, set by the last side marker he entered, tells the door from which side he comes.
    if (DoorMain* main = door->GetComponent<DoorMain>()) StartSequence(main->AIOpenDoor(positive));
}
