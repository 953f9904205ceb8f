/*
 * Commands the two-officer squad and sets up the mission. Each frame it aims a ray from the camera
 * to choose the menus and the door, steers the officers, cancels an operation when one of them has
 * a target, and then advances the door routine for whoever is alive. That routine is a state
 * machine on clearOrderCount: approach, check or breach, open, enter or throw, wait, finish.
 * Orders start it by clearing clearOrderCompleted, while messages arriving by name and delayed
 * calls report door and throw progress. On waking, the manager also places suspects and hostages,
 * dresses the squad and locks doors.
 */
#include "squad/AIManager.h"

#include "foundation/StartUpInventory.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/math/Mathf.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/Player.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"

using platform::Vector3;

platform::Ref<AIManager> AIManager::instance;

namespace {

// Names for the delayed calls below. Each must equal a key in Messages, since Invoke finds the
// handler by name.
const platform::MessageName kSwatSpeak1{"SwatSpeak1"};
const platform::MessageName kIncreaseOrderCount{"IncreaseOrderCount"};
const platform::MessageName kIsStoppedFalse{"IsStoppedFalse"};
const platform::MessageName kMoveSwat2{"MoveSwat2"};
const platform::MessageName kPlayWarnAudio{"PlayWarnAudio"};
const platform::MessageName kSetDefaultSize{"SetDefaultSize"};

// Compares before switching because InteractionBoxes asks for the same state frame after frame;
// SetActive runs only on a real change.
void Show(const platform::Ref<platform::GameObject>& box, bool shown) {
    if (platform::GameObject* o = box.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

bool Shown(const platform::Ref<platform::GameObject>& box) { return box && box->activeSelf(); }

// A uniform pick in [0, n); -1 for an empty set, and for a scripted draw out of its bounds.
int Pick(size_t n) {
    if (n == 0) return -1;
    const int drawn = platform::Random::Range(0, static_cast<int>(n));
    return drawn >= 0 && drawn < static_cast<int>(n) ? drawn : -1;
}

// Accepts the -1 that Pick gives for an empty list, so callers can chain the two and test once.
// The result points into the vector and holds only while that vector is unchanged.
const platform::AudioClipPtr* ClipAt(const std::vector<platform::AudioClipPtr>& clips, int index) {
    if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[static_cast<size_t>(index)]) return nullptr;
    return &clips[static_cast<size_t>(index)];
}

// Merges two cases, no officer and an officer without an agent, into one null, which lets the
// helpers below be called with a dead officer and do nothing.
platform::NavMeshAgent* AgentOf(SwatAI* officer) { return officer ? officer->agent.get() : nullptr; }

bool HasTarget(const SwatAI& officer) {
    return officer.aITargetingSystem && officer.aITargetingSystem->HasTarget();
}

void Unstop(SwatAI* officer) {
    if (platform::NavMeshAgent* a = AgentOf(officer)) a->isStopped = false;
}

void Stop(SwatAI* officer) {
    if (platform::NavMeshAgent* a = AgentOf(officer)) a->isStopped = true;
}

// A missing point leaves the officer on his previous destination.
void SendTo(SwatAI* officer, const platform::Ref<platform::Transform>& point) {
    platform::NavMeshAgent* a = AgentOf(officer);
    if (a && point) a->SetDestination(point->position());
}

void Avoidance(SwatAI* officer, platform::ObstacleAvoidance quality) {
    if (platform::NavMeshAgent* a = AgentOf(officer)) a->obstacleAvoidance = quality;
}

bool OnLink(SwatAI* officer) {
    const platform::NavMeshAgent* a = AgentOf(officer);
    return a && a->isOnOffMeshLink();
}

void SetBool(SwatAI& officer, std::string_view flag, bool value) {
    if (platform::Animator* a = officer.anim.get()) a->SetBool(flag, value);
}

}  // namespace

const platform::MessageTable& AIManager::Messages() {
    // The table is built once. Its keys are used by callers that know only the name, including the
    // Invoke calls here, so a handler can be needed even if no code calls it directly.
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("CommandInteraction", &AIManager::CommandInteraction)
                                                    .Add("OpenEntranceInteraction", &AIManager::OpenEntranceInteraction)
                                                    .Add("BreachEntranceInteraction", &AIManager::BreachEntranceInteraction)
                                                    .Add("FollowPlayerOnClick", &AIManager::FollowPlayerOnClick)
                                                    .Add("SetDestiniationOnClick", &AIManager::SetDestiniationOnClick)
                                                    .Add("OpenDoorAndClear", &AIManager::OpenDoorAndClear)
                                                    .Add("OpenAndClearWithNade", &AIManager::OpenAndClearWithNade)
                                                    .Add("BreachClearTrue", &AIManager::BreachClearTrue)
                                                    .Add("KickOpenTrue", &AIManager::KickOpenTrue)
                                                    .Add("ShotgunOpenTrue", &AIManager::ShotgunOpenTrue)
                                                    .Add("SwatSpeak1", &AIManager::SwatSpeak1)
                                                    .Add("SwatSpeak2", &AIManager::SwatSpeak2)
                                                    .Add("SwatSpeak3", &AIManager::SwatSpeak3)
                                                    .Add("PlayWarnAudio", &AIManager::PlayWarnAudio)
                                                    .Add("SetDefaultSize", &AIManager::SetDefaultSize)
                                                    .Add("OpenDoor", &AIManager::OpenDoor)
                                                    .Add("BreachDoor", &AIManager::BreachDoor)
                                                    .Add("AiShotGunOpenDoor", &AIManager::AiShotGunOpenDoor)
                                                    .Add("IncreaseOrderCount", &AIManager::IncreaseOrderCount)
                                                    .Add("CheckDoorTrue", &AIManager::CheckDoorTrue)
                                                    .Add("CanGoInTrue", &AIManager::CanGoInTrue)
                                                    .Add("DoingSomthingTrueSwat0", &AIManager::DoingSomthingTrueSwat0)
                                                    .Add("DoingSomthingTrueSwat1", &AIManager::DoingSomthingTrueSwat1)
                                                    .Add("IsStoppedFalse", &AIManager::IsStoppedFalse)
                                                    .Add("MoveSwat2", &AIManager::MoveSwat2);
    return table;
}

// A weak reference: once this scene's manager goes, the next mission's registers afresh; a
// second manager in the same scene leaves the first registered.
void AIManager::Awake() {
    if (!instance) instance = this;
    PopulateMission();
}

void AIManager::OnDestroy() {
    // Only the registered manager clears the reference; a second one going away must not
    // unregister the first.
    if (instance == this) instance = nullptr;
}

// ---- the frame ----

void AIManager::Update() {
    // The order matters. The boxes choose the door the routines work on, MovementMode sets the
    // stopping distances that their arrival tests read, and AbortOnTarget closes an operation
    // before a routine could take another step in it.
    InteractionBoxes();
    MovementMode();
    AbortOnTarget();
    SwatAI* s0 = Living0();
    SwatAI* s1 = Living1();
    if (s0 && s1)
        BothAlive();
    else if (s0)
        Swat0Alive();
    else if (s1)
        Swat1Alive();
}

bool AIManager::CastCommandRay(platform::RaycastHit& out) const {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return false;
    // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre of the screen. The hit is
    // meaningful only when the result is true.
    const platform::Ray ray = camera->ViewportPointToRay(platform::Vector2{0.5f, 0.5f});
    return platform::Physics::Raycast(ray, out, maxDistance, mask);
}

void AIManager::InteractionBoxes() {
    if (!canSwatInteract) {
        Show(entranceInteractionBox, false);
        Show(interactionBox, false);
        Show(openEntranceInteractionBox, false);
        Show(breachEntranceInteractionBox, false);
        return;
    }
    // Cast into a local, so a miss leaves rayHit at the last point struck, which
    // SetDestiniationOnClick uses as its destination.
    platform::RaycastHit found;
    if (!CastCommandRay(found)) return;
    rayHit = found;
    // While the open or breach menu is up, the door and side chosen for it stay fixed, even if the
    // player looks elsewhere. The hit point above is still refreshed.
    if (Shown(openEntranceInteractionBox) || Shown(breachEntranceInteractionBox)) return;
    // The collider's own object: an entrance box hangs under the door, whatever carries a body.
    platform::GameObject* struck = found.collider ? &found.collider->gameObject() : nullptr;
    if (struck && struck->CompareTag(Tags::Entrance)) {
        if (!Living0() && !Living1()) return;
        // During an operation the door and its side are left alone; replacing them would send the
        // officers on to another door in the middle of a step.
        if (clearOrderCompleted) {
            if (EntryController* entry = struck->GetComponent<EntryController>()) {
                entryController = entry;
                const PositionHolder* first = entry->positionHolder1.get();
                // Either side leads to the same door, so it is read from the first holder. The
                // side is chosen separately: a true GetDoorSide for the player's position selects
                // positionHolder2, false positionHolder1.
                door = first ? first->door : platform::Ref<DoorMain>();
                const Vector3 at = player ? player->position() : Vector3{};
                positionHolder = entry->GetDoorSide(at) ? entry->positionHolder2 : entry->positionHolder1;
            }
        }
        Show(interactionBox, false);
        Show(entranceInteractionBox, true);
    } else {
        Show(entranceInteractionBox, false);
        Show(interactionBox, true);
    }
}

void AIManager::MovementMode() {
    SwatAI* officers[] = {Living0(), Living1()};
    if (followPlayer) {
        for (SwatAI* officer : officers) {
            // An officer who has a target is left to deal with it and is not pulled back to the
            // player.
            if (!officer || HasTarget(*officer)) continue;
            platform::NavMeshAgent* a = officer->agent.get();
            // Without a player the officer's own position is used, so he stays where he is.
            const Vector3 at = player ? player->position() : officer->transform().position();
            if (a) {
                a->stoppingDistance = kFollowStoppingDistance;
                if (a->isStopped) a->isStopped = false;
                a->SetDestination(at);
            }
            officer->LookAtTarget(at);
        }
        return;
    }
    for (SwatAI* officer : officers) {
        platform::NavMeshAgent* a = AgentOf(officer);
        if (!a) continue;
        // Step 0 uses a distance of 0 so the officers walk right up to their places; later steps
        // allow 1. With 0.6 left to go, an officer counts as close enough at step 3 but not at
        // step 0. Once the pair's entry clears executingOperation, the normal distance applies.
        if (executingOperation)
            a->stoppingDistance = clearOrderCount == 0 ? 0.0f : 1.0f;
        else
            a->stoppingDistance = stoppingDistanceNormal;
    }
}

// A breach under way is over with its operation, so the next one may choose its method again.
void AIManager::AbortOnTarget() {
    // A target seen by either officer ends the operation for both. The resets resemble
    // EndOperation's, but the agents are not stopped here.
    SwatAI* officers[] = {Living0(), Living1()};
    for (int i = 0; i < 2; ++i) {
        SwatAI* officer = officers[i];
        if (!officer || !HasTarget(*officer)) continue;
        clearOrderCount = 0;
        clearWithNade = breachClear = kickOpen = shotgunOpen = false;
        (i == 0 ? doingSomethingSwat0 : doingSomethingSwat1) = false;
        executingOperation = false;
        clearOrderCompleted = true;
        doOnce = true;
        isBreaching = false;
    }
}

// The common end of both routines. Setting clearOrderCompleted makes the routines return at once
// and lets new orders in; the breach choices are cleared, so the next operation starts without
// one. stopAgents is true for the pair and false for a lone officer.
void AIManager::EndOperation(bool stopAgents) {
    clearOrderCount = 0;
    executingOperation = false;
    clearWithNade = breachClear = kickOpen = shotgunOpen = false;
    clearOrderCompleted = true;
    doOnce = true;
    isBreaching = false;
    if (!stopAgents) return;
    Stop(Living0());
    Stop(Living1());
}

void AIManager::LookAtDoor(SwatAI& officer) const {
    const DoorMain* d = door.get();
    if (d && d->lookAtPoint) officer.LookAtTarget(d->lookAtPoint->position());
}

// Moves the layer weight a little each frame, so it has to be called repeatedly to reach its
// target. SmoothDamp keeps its speed in velocity between calls, which is why each officer has his
// own.
void AIManager::DampThrowLayer(SwatAI& officer, float& velocity, float target) const {
    platform::Animator* a = officer.anim.get();
    if (!a) return;
    a->SetLayerWeight(SwatAI::kThrowLayer, platform::Mathf::SmoothDamp(a->GetLayerWeight(SwatAI::kThrowLayer), target,
                                                                       velocity, timeToSwitch,
                                                                       platform::Time::deltaTime()));
}

// Officer 1's pending path is read from the agent of the object in entry 1 of swats.
bool AIManager::Officer1Arrived() const {
    SwatAI* s1 = Living1();
    if (!s1) return false;
    const platform::NavMeshAgent* a = s1->agent.get();
    // An officer without an agent counts as arrived, otherwise the routine would wait for him
    // forever.
    if (!a) return true;
    const platform::NavMeshAgent* pendingOf = a;
    if (swats.size() > 1 && swats[1])
        if (const auto* listed = swats[1]->GetComponent<platform::NavMeshAgent>()) pendingOf = listed;
    // The distance is trusted only once the path has been worked out. Being within the stopping
    // distance is not enough either: the agent must have no path left or have come to a halt.
    return !pendingOf->pathPending() && a->remainingDistance() <= a->stoppingDistance &&
           (!a->hasPath() || a->velocity().sqrMagnitude() == 0.0f);
}

// ---- the both-officer routine ----

void AIManager::BothAlive() {
    // One pass per frame, normally one step at a time. Returning here is the idle state, so
    // nothing below runs until StartOperation clears the flag.
    if (clearOrderCompleted) return;
    // Dereferenced without a test because Update calls this only when both officers exist.
    SwatAI& s0 = *Living0();
    SwatAI& s1 = *Living1();
    DoorMain* d = door.get();
    PositionHolder* here = positionHolder.get();
    if (!d || !here) return;
    auto bothArrived = [&] { return s0.Arrived() && Officer1Arrived(); };
    switch (clearOrderCount) {
    case 0:
        checkedDoor = false;
        // The approach has two legs, tracked by destinationCount: first to the a1 and b1 points
        // set when the order was given, then to the a and b points at the door.
        if (destinationCount == 0) {
            // An officer on an off-mesh link has a door in his way. Both stop, the nearest door is
            // opened, and IsStoppedFalse sends them on after kResumeDelay. doOnce3 keeps this from
            // restarting every frame while they stand on the link; step 1 arms it again.
            if ((OnLink(&s0) || OnLink(&s1)) && doOnce3) {
                doOnce3 = false;
                Stop(&s0);
                Stop(&s1);
                if (platform::GameObject* near = GetNearDoor())
                    if (DoorMain* main = near->GetComponent<DoorMain>()) StartSequence(main->AIOpenDoor(positive));
                Invoke(kIsStoppedFalse, kResumeDelay);
            }
            if (bothArrived()) destinationCount = 1;
        }
        // A separate test rather than an else, so the second leg begins in the frame the first
        // ends. The destinations are sent again each frame until both have arrived.
        if (destinationCount == 1) {
            SendTo(&s0, here->aPosition);
            SendTo(&s1, here->bPosition);
            if (bothArrived()) {
                clearOrderCount = 1;
                destinationCount = 0;
            }
        }
        break;
    case 1:
        doOnce3 = true;
        if (!breachClear) {
            if (clearWithNade) LookAtDoor(s1);
            // A closed door is tried first; checkedDoor turns true when CheckDoorTrue arrives. If
            // the door is then locked, the step holds until breachClear is set. If it is unlocked
            // or not closed, both remaining branches lead to step 2.
            if (d->closed && !checkedDoor) {
                if (!clearWithNade) LookAtDoor(s1);
                LookAtDoor(s0);
                s0.Play("openDoor");
            } else if (d->closed && checkedDoor && d->isLocked) {
                // the door-locked line has played; the squad waits for a breach choice
            } else if (clearWithNade) {
                clearOrderCount += 1;
            } else {
                clearOrderCount = 2;
            }
            break;
        }
        // Officer 0 kicks while officer 1 prepares. isBreaching stays set until the door is open,
        // and meanwhile KickOpenTrue and ShotgunOpenTrue refuse to change the method.
        if (kickOpen) {
            LookAtDoor(s1);
            s1.SetAllAnimFalse();
            if (clearWithNade) s1.Play("throwStart");
            if (d->opened) {
                isBreaching = false;
                clearOrderCount += 1;
            } else {
                isBreaching = true;
                doingSomethingSwat0 = false;
                LookAtDoor(s0);
                s0.Play("kick");
            }
        }
        if (shotgunOpen) {
            LookAtDoor(s1);
            if (clearWithNade) s1.Play("throwStart");
            BreachWithShotgun(s0, true);
        }
        break;
    case 2:
        if (clearWithNade) {
            // Officer 0 opens the door while officer 1 gets ready to throw, so the throw
            // preparation runs on each pass, whether or not the door is open yet.
            LookAtDoor(s1);
            if (d->opened) {
                clearOrderCount += 1;
            } else {
                LookAtDoor(s0);
                s0.Play("openDoor");
            }
            LookAtDoor(s1);
            s1.Play("throwStart");
        } else {
            LookAtDoor(s1);
            if (d->opened) {
                // Arms the one-time block of step 3, which starts the delayed shout.
                doOnce = true;
                SwatSpeak3();
                clearOrderCount += 1;
            } else {
                LookAtDoor(s0);
                s0.Play("openDoor");
                // The door takes several frames to open and this branch runs on all of them;
                // doOnce2 limits the line to the first. Step 3 arms it again.
                if (doOnce2) {
                    doOnce2 = false;
                    SwatSpeak3();
                }
            }
        }
        break;
    case 3:
        if (clearWithNade) {
            LookAtDoor(s1);
            SetBool(s1, "throwStart", true);
            // The throw branch never advances the step itself. It waits for IncreaseOrderCount to
            // bring step 4, and arms doOnce for the entry there.
            doOnce = true;
            DampThrowLayer(s1, swat1LVelocity, 1.0f);
            SetBool(s1, "throw", true);
        } else {
            EntryMove();
            doOnce2 = true;
            // Runs on the first pass of the entry only. Clearing executingOperation gives the
            // officers the normal stopping distance from the next frame on, and the shout follows
            // after warnAfterTime.
            if (doOnce) {
                executingOperation = false;
                doOnce = false;
                Invoke(kPlayWarnAudio, warnAfterTime);
            }
            if (bothArrived()) clearOrderCount += 1;
        }
        break;
    default: break;
    }
    // Placed after the switch so that finishing step 3 is handled in the same frame.
    if (clearOrderCount == 4) {
        if (clearWithNade) {
            SetBool(s1, "throw", false);
            DampThrowLayer(s1, swat1LVelocity, 0.0f);
            // The squad holds outside until CanGoInEnum has waited timeAfterGetIn. The throw layer
            // is lowered meanwhile, whether or not they may enter.
            if (canGoIn) {
                EntryMove();
                if (doOnce) {
                    executingOperation = false;
                    doOnce = false;
                    SwatSpeak3();
                    Invoke(kPlayWarnAudio, warnAfterTime);
                }
                if (bothArrived()) {
                    // Cleared on arrival so the next operation with a throw waits for its own
                    // signal.
                    canGoIn = false;
                    clearOrderCount = 5;
                }
            }
        } else {
            EndOperation(true);
        }
    }
    if (clearOrderCount == 5 && clearWithNade) EndOperation(true);
}

// The shotgun breach: put the rifle away, draw the shotgun, fire (the door ends half open), swap
// back, kick it open. With the shotgun drawn and unfired at a door no longer closed (opened by
// another mid-swap, or met open after an aborted swap), the swap flags are cleared as the shot's
// SetDefaultBools would, so the swap back starts instead of the squad standing still.
void AIManager::BreachWithShotgun(SwatAI& lead, bool both) {
    // The door is in one of three states: closed, neither closed nor opened after the shot, or
    // opened. The caller has already checked that it exists.
    DoorMain& d = *door;
    if (d.closed) {
        if (both) isBreaching = true;
        LookAtDoor(lead);
        // The swap goes by flags: unEquipStart false puts the rifle away, unEquipped draws the
        // next weapon, equipped fires. Between them, with unEquipStart set and the others still
        // false, nothing is played and the animation is left to finish.
        if (!lead.unEquipStart)
            lead.Play("unEquip");
        else if (lead.unEquipped)
            lead.Play("equip");
        else if (lead.equipped)
            lead.Play("shootShotgun");
    } else if (!d.opened && lead.arEquipped) {
        if (both) doingSomethingSwat0 = false;
        LookAtDoor(lead);
        lead.Play("kick");
    } else if (d.opened && lead.arEquipped) {
        // Both forms lead to step 2, since the pair reaches this from step 1.
        if (both) {
            isBreaching = false;
            clearOrderCount += 1;
        } else {
            clearOrderCount = 2;
        }
        // Resets the swap so the next shotgun breach begins by putting the rifle away.
        lead.unEquipStart = lead.unEquipped = lead.equipped = false;
    } else {
        LookAtDoor(lead);
        if (!lead.unEquipStart)
            lead.Play("unEquip");
        else if (lead.unEquipped)
            lead.Play("equip");
        else
            lead.SetDefaultBools();
    }
}

// Sends officer 0 through to dPosition of the neighbouring holder, on the far side of the door,
// and queues officer 1's move to cPosition after kSecondEntryDelay, so the two do not enter at
// once. With no far point nothing is queued either.
void AIManager::EntryMove() {
    SwatAI* s0 = Living0();
    const PositionHolder* here = positionHolder.get();
    const PositionHolder* far = here ? here->Neighbour.get() : nullptr;
    if (!s0 || !far || !far->dPosition) return;
    const Vector3 inside = far->dPosition->position();
    if (platform::NavMeshAgent* a = s0->agent.get()) a->SetDestination(inside);
    s0->LookAtTarget(inside);
    Invoke(kMoveSwat2, kSecondEntryDelay);
}

// ---- the one-officer routines ----

void AIManager::Swat0Alive() {
    if (SwatAI* s0 = Living0()) LoneRoutine(*s0, true);
}

void AIManager::Swat1Alive() {
    if (SwatAI* s1 = Living1()) LoneRoutine(*s1, false);
}

// The pair's steps done by one man, who opens, breaches and throws himself. isOfficer0 selects his
// entry point, his damping speed and his arrival test; the step numbers mean the same as in
// BothAlive, so an operation can carry on when one officer of the pair is lost.
void AIManager::LoneRoutine(SwatAI& x, bool isOfficer0) {
    if (clearOrderCompleted) return;
    DoorMain* d = door.get();
    PositionHolder* here = positionHolder.get();
    if (!d || !here) return;
    const PositionHolder* far = here->Neighbour.get();
    // An empty reference for the case without a neighbouring holder. It gives entry something to
    // bind to, and SendTo ignores it.
    const platform::Ref<platform::Transform> noPoint;
    // Alone, officer 0 enters at cPosition and officer 1 at dPosition, the reverse of their places
    // as a pair.
    const platform::Ref<platform::Transform>& entry = far ? (isOfficer0 ? far->cPosition : far->dPosition) : noPoint;
    float& throwVelocity = isOfficer0 ? swat0LVelocity : swat1LVelocity;
    const auto arrived = [&] { return isOfficer0 ? x.Arrived() : Officer1Arrived(); };
    switch (clearOrderCount) {
    case 0:
        checkedDoor = false;
        if (destinationCount == 0) {
            if (OnLink(&x) && doOnce3) {
                doOnce3 = false;
                Stop(&x);
                if (platform::GameObject* near = GetNearDoor())
                    if (DoorMain* main = near->GetComponent<DoorMain>()) StartSequence(main->AIOpenDoor(positive));
                Invoke(kIsStoppedFalse, kResumeDelay);
            }
            if (arrived()) destinationCount = 1;
        }
        if (destinationCount == 1) {
            // A lone officer takes the b place at the door, whichever of the two he is.
            SendTo(&x, here->bPosition);
            if (arrived()) {
                clearOrderCount = 1;
                destinationCount = 0;
            }
        }
        break;
    case 1:
        doOnce3 = true;
        if (!breachClear) {
            if (d->closed && !checkedDoor) {
                LookAtDoor(x);
                x.Play("openDoor");
            } else if (!(d->closed && checkedDoor && d->isLocked)) {
                clearOrderCount = 2;
            }
        } else if (kickOpen) {
            if (d->opened) {
                clearOrderCount = 2;
            } else {
                LookAtDoor(x);
                x.Play("kick");
            }
        } else if (shotgunOpen) {
            BreachWithShotgun(x, false);
        }
        break;
    case 2:
        if (d->opened) {
            // Without a throw the entry follows directly, so its one-time block is armed here;
            // with one, step 3 arms it.
            if (!clearWithNade) doOnce = true;
            clearOrderCount = 3;
        } else {
            LookAtDoor(x);
            x.Play("openDoor");
        }
        break;
    case 3:
        // As in the pair's routine, step 4 is reached only through IncreaseOrderCount.
        if (clearWithNade) {
            doOnce = true;
            LookAtDoor(x);
            DampThrowLayer(x, throwVelocity, 1.0f);
            SetBool(x, "throw", true);
        } else {
            SendTo(&x, entry);
            if (doOnce) {
                doOnce = false;
                Invoke(kPlayWarnAudio, warnAfterTime);
            }
            // Reaching step 4 without a throw falls straight into the block after the switch, so
            // the operation ends in the same frame.
            if (arrived()) clearOrderCount += 1;
        }
        break;
    default: break;
    }
    if (clearOrderCount == 4) {
        if (clearWithNade) {
            SetBool(x, "throw", false);
            DampThrowLayer(x, throwVelocity, 0.0f);
            if (canGoIn) {
                SendTo(&x, entry);
                if (doOnce) {
                    doOnce = false;
                    Invoke(kPlayWarnAudio, warnAfterTime);
                }
                if (arrived()) {
                    canGoIn = false;
                    clearOrderCount = 5;
                }
            }
        } else {
            // His agent is not stopped, so he keeps his last destination.
            EndOperation(false);
        }
    }
    if (clearOrderCount == 5 && clearWithNade) EndOperation(false);
}

// ---- orders ----

void AIManager::CommandInteraction() {
    platform::RaycastHit found;
    // The toggle works only when something is under the crosshair, and the point struck is stored
    // at the same time.
    if (!CastCommandRay(found)) return;
    rayHit = found;
    canSwatInteract = !canSwatInteract;
}

void AIManager::OpenEntranceInteraction() {
    // Opening plainly drops an earlier breach choice, but only between operations; during one it
    // would change how step 1 goes on.
    if (clearOrderCompleted) breachClear = false;
    Show(entranceInteractionBox, false);
    Show(interactionBox, false);
    Show(breachEntranceInteractionBox, false);
    Show(openEntranceInteractionBox, true);
}

void AIManager::BreachEntranceInteraction() {
    Show(entranceInteractionBox, false);
    Show(interactionBox, false);
    Show(openEntranceInteractionBox, false);
    Show(breachEntranceInteractionBox, true);
}

// The order is spoken from the player's source, and the officer's answer is timed to begin when
// the clip ends. Without a usable clip there is no answer either. A missing player silences only
// the order.
void AIManager::OrderVoice(const std::vector<platform::AudioClipPtr>& clips, int pick) {
    const platform::AudioClipPtr* clip = ClipAt(clips, pick);
    if (!clip) return;
    if (Player* p = playerScrit.get())
        if (platform::AudioSource* source = p->warnAudioSource.get()) source->PlayOneShot(*clip, commandVolume);
    Invoke(kSwatSpeak1, (*clip)->length());
}

void AIManager::OrderVoiceRandom(const std::vector<platform::AudioClipPtr>& clips) { OrderVoice(clips, Pick(clips.size())); }

void AIManager::FollowPlayerOnClick() {
    if (!clearOrderCompleted) return;
    OrderVoiceRandom(followMeClips);
    Unstop(Living0());
    Unstop(Living1());
    // From the next frame on, MovementMode renews the destination to the player's position.
    followPlayer = true;
    Avoidance(Living0(), platform::ObstacleAvoidance::High);
    Avoidance(Living1(), platform::ObstacleAvoidance::High);
}

void AIManager::SetDestiniationOnClick() {
    if (!clearOrderCompleted) return;
    OrderVoiceRandom(goThereClips);
    // Must be cleared, or MovementMode would replace the destination below with the player's
    // position on the next frame.
    followPlayer = false;
    for (SwatAI* officer : {Living0(), Living1()}) {
        Unstop(officer);
        if (platform::NavMeshAgent* a = AgentOf(officer)) a->SetDestination(rayHit.point);
        Avoidance(officer, platform::ObstacleAvoidance::High);
    }
}

// A door order without a door aimed at would start an operation that nothing can advance; it is
// refused like one given during an operation.
void AIManager::StartOperation(bool withNade) {
    // Clearing clearOrderCompleted is what sets the routine going in Update. Avoidance is switched
    // off so the officers can stand close together at the door; the follow and go-there orders
    // switch it back on.
    executingOperation = true;
    clearOrderCompleted = false;
    clearWithNade = withNade;
    SetDestinationToEntrance();
    Avoidance(Living0(), platform::ObstacleAvoidance::None);
    Avoidance(Living1(), platform::ObstacleAvoidance::None);
}

void AIManager::OpenDoorAndClear() {
    if (!clearOrderCompleted || !door || !positionHolder) return;
    // The voice line matches the method already chosen. The shotgun order uses one fixed clip, the
    // other two a random pick.
    if (kickOpen)
        OrderVoiceRandom(kickAndClearClips);
    else if (shotgunOpen)
        OrderVoice(ShotClearBangClips, kShotgunOrderClip);
    else
        OrderVoiceRandom(openAndClearClips);
    StartOperation(false);
}

void AIManager::OpenAndClearWithNade() {
    if (!clearOrderCompleted || !door || !positionHolder) return;
    OrderVoiceRandom(kickOpen ? kickClearBangClips : shotgunOpen ? ShotClearBangClips : openClearBangClips);
    StartOperation(true);
}

// Says that the door is to be breached, not how. With no kick or shotgun chosen, step 1 does
// nothing and the squad waits.
void AIManager::BreachClearTrue() { breachClear = true; }

void AIManager::KickOpenTrue() {
    // The method cannot change once the door is being breached. Each setter clears the other's
    // flag, so kick and shotgun are never both chosen.
    if (isBreaching) return;
    kickOpen = true;
    shotgunOpen = false;
}

void AIManager::ShotgunOpenTrue() {
    if (isBreaching) return;
    kickOpen = false;
    shotgunOpen = true;
}

void AIManager::SetDestinationToEntrance() {
    SwatAI* s0 = Living0();
    SwatAI* s1 = Living1();
    Unstop(s0);
    Unstop(s1);
    // Following has to stop first, since MovementMode would overwrite these destinations every
    // frame.
    followPlayer = false;
    const PositionHolder* here = positionHolder.get();
    if (!here) return;
    if (s0 && s1) {
        SendTo(s0, here->a1Position);
        SendTo(s1, here->b1Position);
    } else {
        // The survivor takes the b1 point. With nobody alive both pointers are null and SendTo
        // does nothing.
        SendTo(s0 ? s0 : s1, here->b1Position);
    }
}

// ---- voice lines ----

SwatAI* AIManager::Living0() const { return swat0.get(); }
SwatAI* AIManager::Living1() const { return swat1.get(); }

// Officer 0 speaks for the squad while he lives, then officer 1.
SwatAI* AIManager::Speaker() const { return Living0() ? Living0() : Living1(); }

// The voice number goes with the man, so officer 1 keeps voice 1 when he takes over as speaker.
int AIManager::VoiceOf(const SwatAI* officer) const { return officer && officer == Living1() ? 1 : 0; }

// From the player's eyes to the officer's: anything but the two of them in the way hides him.
bool AIManager::SeenByPlayer(SwatAI& officer) const {
    platform::Transform* eyes = player.get();
    // With no player, or with an empty mask, the officer counts as seen and his answer is not put
    // through the radio.
    if (!eyes || replySightMask == 0) return true;
    const platform::Vector3 up{0.0f, kEyeHeight, 0.0f};
    const platform::Vector3 from = eyes->position() + up;
    const platform::Vector3 to = officer.transform().position() + up;
    const float distance = platform::Vector3::Distance(from, to);
    // Protects the division below. Written as a negated comparison, it also catches a distance
    // that is not a number.
    if (!(distance > 1e-3f)) return true;
    constexpr int kHits = 8;
    platform::RaycastHit hits[kHits];
    const int count = platform::Physics::RaycastAll(from, (to - from) / distance, hits, kHits, distance, replySightMask);
    // Roots are compared because the ray may strike a limb or a carried object; anything under
    // either man's root does not block the view.
    const platform::Transform* officerRoot = officer.transform().root();
    const platform::Transform* playerRoot = eyes->root();
    for (int i = 0; i < count; ++i) {
        platform::Transform* blocker = hits[i].transform();
        if (blocker && blocker->root() != officerRoot && blocker->root() != playerRoot) return false;
    }
    return true;
}

// An officer's answer, in his own voice; over the radio when the player cannot see him.
void AIManager::Reply(const std::vector<platform::AudioClipPtr>& clips, float volume) {
    SwatAI* speaker = Speaker();
    if (!speaker) return;
    const platform::AudioClipPtr* clip = ClipAt(clips, Pick(clips.size()));
    if (!clip) return;
    // The last argument asks for the radio version and is therefore true when the player cannot
    // see him.
    const platform::AudioClipPtr& said = platform::AudioClip::Spoken(*clip, VoiceOf(speaker), !SeenByPlayer(*speaker));
    if (platform::AudioSource* source = speaker->swatAudioSource.get()) source->PlayOneShot(said, volume);
}

void AIManager::SwatSpeak1() { Reply(gotItClips, 1.0f); }

void AIManager::SwatSpeak2() {
    // Stays silent at an unlocked door, so the message can be sent after every check.
    if (door && door->isLocked) Reply(doorLockedClips, commandVolume);
}

void AIManager::SwatSpeak3() { Reply(goingInClips, commandVolume); }

void AIManager::PlayWarnAudio() {
    SwatAI* speaker = Speaker();
    if (!speaker) return;
    const platform::AudioClipPtr* picked = ClipAt(warnClips, Pick(warnClips.size()));
    if (!picked) return;
    // The shout is heard where he stands, in his voice; the volume lasts as long as it sounds.
    const platform::AudioClipPtr& clip = platform::AudioClip::Spoken(*picked, VoiceOf(speaker), false);
    if (platform::AudioSource* source = speaker->swatAudioSource.get()) source->PlayOneShot(clip, warnVolume);
    if (platform::BoxCollider* box = speaker->warnAudioCollider.get()) box->size = {audioColliderSize, 1.0f, audioColliderSize};
    // Timed by the spoken clip and not by the one picked, as that is what plays.
    Invoke(kSetDefaultSize, clip->length());
}

void AIManager::SetDefaultSize() {
    // Resets both officers, because the speaker may have changed since the shout began.
    for (SwatAI* officer : {Living0(), Living1()})
        if (officer)
            if (platform::BoxCollider* box = officer->warnAudioCollider.get()) box->size = {0.0f, 1.0f, 0.0f};
}

// ---- door actions and paced calls ----

void AIManager::TakePositive() {
    // Takes the value from officer 0 if he lives, otherwise from officer 1. With neither alive the
    // previous one stays.
    if (SwatAI* s0 = Living0())
        positive = s0->positive;
    else if (SwatAI* s1 = Living1())
        positive = s1->positive;
}

void AIManager::OpenDoor() {
    DoorMain* d = door.get();
    // A locked door neither opens nor advances the step, which leaves step 1 waiting for a breach
    // choice.
    if (!d || d->isLocked) return;
    TakePositive();
    StartSequence(d->AIOpenDoor(positive));
    // Adds to whatever step is current when the delay ends, not to the step at the time of the
    // call.
    Invoke(kIncreaseOrderCount, kOpenIncrementDelay);
}

// Unlike OpenDoor, this ignores the lock and does not advance the step; the routines notice the
// result by watching the door's opened and closed flags.
void AIManager::BreachDoor() {
    DoorMain* d = door.get();
    if (!d) return;
    TakePositive();
    StartSequence(d->AIBreachDoor(positive));
}

void AIManager::AiShotGunOpenDoor() {
    DoorMain* d = door.get();
    if (!d) return;
    TakePositive();
    StartSequence(d->AIShotgunOpenDoor(positive));
}

void AIManager::IncreaseOrderCount() { clearOrderCount += 1; }
void AIManager::CheckDoorTrue() { checkedDoor = true; }
void AIManager::CanGoInTrue() { StartSequence(CanGoInEnum()); }
void AIManager::DoingSomthingTrueSwat0() { doingSomethingSwat0 = true; }
void AIManager::DoingSomthingTrueSwat1() { doingSomethingSwat1 = true; }

platform::Sequence AIManager::CanGoInEnum() {
    co_await platform::WaitSeconds{timeAfterGetIn};
    canGoIn = true;
}

void AIManager::IsStoppedFalse() {
    SwatAI* s0 = Living0();
    SwatAI* s1 = Living1();
    for (SwatAI* officer : {s0, s1}) {
        if (platform::NavMeshAgent* a = AgentOf(officer)) {
            // The old path is dropped before the agent is released, so he does not set off along
            // it. Below, the first-leg points are sent again, because the approach was
            // interrupted.
            a->ResetPath();
            a->isStopped = false;
        }
    }
    const PositionHolder* here = positionHolder.get();
    if (!here) return;
    if (s0 && s1) {
        SendTo(s0, here->a1Position);
        SendTo(s1, here->b1Position);
    } else {
        SendTo(s0 ? s0 : s1, here->b1Position);
    }
}

void AIManager::MoveSwat2() {
    // Called after a delay, so officer 1, the holder and its neighbour are all looked up again and
    // may be gone by now.
    SwatAI* s1 = Living1();
    const PositionHolder* here = positionHolder.get();
    const PositionHolder* far = here ? here->Neighbour.get() : nullptr;
    if (!s1 || !far || !far->cPosition) return;
    const Vector3 inside = far->cPosition->position();
    if (platform::NavMeshAgent* a = s1->agent.get()) a->SetDestination(inside);
    s1->LookAtTarget(inside);
}

platform::GameObject* AIManager::GetNearDoor() {
    const SwatAI* from = Living0() ? Living0() : Living1();
    for (const platform::Ref<platform::GameObject>& candidate : doors) {
        if (!candidate) continue;
        // nearestDoor keeps its value between calls and serves as the first candidate, but its
        // distance is measured afresh. With doors at 6, 2 and 4 metres and nothing remembered, it
        // starts at 6, moves to 2 and stays there. An equal distance does not replace it, and with
        // nobody alive no distances are compared.
        if (!nearestDoor) {
            nearestDoor = candidate;
            continue;
        }
        if (!from) continue;
        const Vector3 here = from->transform().position();
        if (Vector3::Distance(candidate->transform().position(), here) <
            Vector3::Distance(nearestDoor->transform().position(), here))
            nearestDoor = candidate;
    }
    return nearestDoor.get();
}

// ---- the mission's population ----

// The clones wake only once every draw of the set-up is made, so their own draws at waking (a
// suspect's morale) come after the set-up's, in the order the set-up's are given.
void AIManager::PopulateMission() {
    std::vector<platform::Ref<platform::GameObject>> placed;
    // Suspects are placed before hostages and use up the same spawn points, so in a crowded area
    // the hostages are the ones left without a place.
    PlaceClones(true, placed);
    PlaceClones(false, placed);
    DressSquad();
    LockDoors();
    // Activated last, when position, type, clothing and locks are all settled.
    for (const platform::Ref<platform::GameObject>& clone : placed)
        if (clone) clone->SetActive(true);
}

void AIManager::PlaceClones(bool suspects, std::vector<platform::Ref<platform::GameObject>>& placed) {
    const std::vector<const platform::Prefab*>& templates = suspects ? enemies : hostages;
    // Taken by reference because the area's spawn list shrinks as points are used.
    for (AiSpawner& area : aiSpawner) {
        const int count = suspects ? area.noOfEnemies : area.noOfHostages;
        for (int i = 0; i < count; ++i) {
            const int t = Pick(templates.size());
            const platform::Prefab* chosen = t >= 0 ? templates[static_cast<size_t>(t)] : nullptr;
            platform::GameObject* clone = chosen ? platform::Instantiate(*chosen) : nullptr;
            // The point is drawn even if no clone was made, and so is the aggressive roll for
            // suspects. An empty template slot therefore does not shift the random draws that
            // follow.
            const int s = Pick(area.enemySpawnList.size());
            if (suspects && platform::Random::Range(0, 100) < kAggressivePercent && clone)
                if (EnemyAI* enemy = clone->GetComponent<EnemyAI>()) enemy->enemyType = EnemyType::agressive;
            if (!clone) continue;
            // No points are left. An area with two points and three suspects places two and
            // destroys the third clone.
            if (s < 0) {
                platform::Destroy(clone);
                continue;
            }
            const auto point = area.enemySpawnList.begin() + s;
            // An empty entry leaves the clone where its prefab put it, yet still counts as used.
            if (const platform::Transform* at = point->get()) {
                clone->transform().SetPosition(at->position());
                clone->transform().SetRotation(at->rotation());
            }
            // Removing the point keeps two clones from sharing it. This invalidates the iterator,
            // so it comes after the last read.
            area.enemySpawnList.erase(point);
            placed.emplace_back(clone);
        }
    }
}

void AIManager::DressSquad() {
    const StartUpInventory* loadout = startUpInventory;
    if (!loadout) return;
    // The order of these flags is the order of swatMesh and swatMaterial: with only swatSnow set,
    // index 2 is used in both. If several are set, the first wins.
    const bool flags[] = {loadout->swatBlue, loadout->swatDesert, loadout->swatSnow,
                          loadout->swatBlack, loadout->swatGreen, loadout->swatMilitary};
    int index = -1;
    for (int i = 0; i < 6 && index < 0; ++i)
        if (flags[i]) index = i;
    // With no flag set, or an entry lacking in either list, the squad keeps its present look
    // instead of getting a mesh without its material.
    if (index < 0 || index >= static_cast<int>(swatMesh.size()) || index >= static_cast<int>(swatMaterial.size())) return;
    // The ragdolls are dressed too, so an officer's look does not change when his ragdoll takes
    // over.
    for (const auto* body : {&swat0Mesh, &swat1Mesh, &swat0RagdollMesh, &swat1RagdollMesh}) {
        if (platform::SkinnedMeshRenderer* r = body->get()) {
            r->sharedMesh = swatMesh[static_cast<size_t>(index)];
            r->sharedMaterial = swatMaterial[static_cast<size_t>(index)];
        }
    }
}

void AIManager::LockDoors() {
    for (const platform::Ref<platform::GameObject>& entry : doors) {
        // Drawn before the entry is tested, so an empty slot uses up a draw as well. The range is
        // used as 0 to 99; a kLockedPercent of 30, for example, would lock on 0 to 29.
        const int r = platform::Random::Range(0, 100);
        if (r >= kLockedPercent || !entry) continue;
        if (DoorMain* main = entry->GetComponent<DoorMain>()) main->isLocked = true;
    }
}
