/*
 * Runs a hostage who gives in under pressure. Hits and shouts taken while idle, and calls to
 * GoToSurrender, feed one counter, and reaching the threshold drawn in Start brings surrender.
 * Code that wants a new state only writes hostageState; the next Update notices that it differs
 * from currentState and runs the entry actions. Delayed calls end the stun and play the plea, and
 * death cancels them.
 */
#include "suspects/Hostage.h"

#include <algorithm>

#include "foundation/Tags.h"
#include "interaction/HostageInteraction.h"
#include "interaction/Report.h"
#include "mission/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "suspects/RagdollBones.h"

using platform::Vector3;

namespace {

void PlayOneOf(platform::AudioSource* source, const std::vector<platform::AudioClipPtr>& clips) {
    // The empty check must come before the draw, since an empty list has no valid index.
    if (!source || clips.empty()) return;
    const int pick = platform::Random::Range(0, static_cast<int>(clips.size()));
    source->PlayOneShot(clips[static_cast<size_t>(pick)], 1.0f);
}

}  // namespace

// The names passed to Invoke in this class, NextState and PlayAudio, are entries here, so renaming
// one means changing both places.
const platform::MessageTable& Hostage::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("PlayAudio", &Hostage::PlayAudio)
                                                    .Add("NextState", &Hostage::NextState)
                                                    .Add("CanInteractTrue", &Hostage::CanInteractTrue)
                                                    .Add("GoToSurrender", &Hostage::GoToSurrender);
    return table;
}

// The draw of `a` comes after every draw made while the scene was created.
void Hostage::Start() {
    checkCollider.assign(kCheckColliders, nullptr);
    a = platform::Random::WholeNumber(2, 6);
    if (ragdoll) ragdollBones = ragdoll->GetComponent<RagdollBones>();
}

void Hostage::Update() {
    // Testing health stops a dead hostage, still present until the frame ends, from entering
    // another state.
    if (health > 0.0f) CheckCurrentState();
}

void Hostage::CheckCurrentState() {
    // Only the state found at this check counts: one written and then reverted between two updates
    // runs no entry actions, and writing the current state again does not restart it.
    if (hostageState == currentState) return;
    currentState = hostageState;
    RunEntryActions(currentState);
}

void Hostage::SetFlag(std::string_view flag, bool value) {
    if (platform::Animator* animator = anim.get()) animator->SetBool(flag, value);
}

void Hostage::RunEntryActions(HostageState state) {
    switch (state) {
    case HostageState::flashed:
        SetFlag("idle", false);
        SetFlag("flashed", true);
        // A surrender during the stun leaves this call pending; the guard in NextState deals with
        // it.
        Invoke("NextState", kStunSeconds);
        break;
    case HostageState::arrested:
        PlayOneOf(audioSource.get(), hostageSurrenderClips);
        SetFlag("arrested", true);
        // Interaction passes from the hostage to the report once the arrest is made.
        if (HostageInteraction* box = hostageInteraction.get()) box->canInteract = false;
        if (Report* radio = report.get()) radio->canInteract = true;
        break;
    case HostageState::surrender: SetFlag("surrender", true); break;
    case HostageState::idle: break;
    }
}

// Only the state changes here; the animator flag follows at the next check.
void Hostage::Surrender() {
    hostageState = HostageState::surrender;
    Invoke("PlayAudio", kPleaDelay);
}

void Hostage::PressureEvent() {
    b += 1;
    // With a at 3 and b at 2, the next event raises b to 3 and the hostage surrenders.
    if (b >= a) Surrender();
}

void Hostage::GoToSurrender() { PressureEvent(); }

void Hostage::PlayAudio() { PlayOneOf(audioSource.get(), hostagePleaseClips); }

void Hostage::NextState() {
    // Without this, a stun ending late would pull a hostage who has given in back to idle.
    if (hostageState == HostageState::surrender || hostageState == HostageState::arrested) return;
    SetFlag("flashed", false);
    SetFlag("idle", true);
    hostageState = HostageState::idle;
}

void Hostage::CanInteractTrue() {
    if (isDead) return;
    if (HostageInteraction* box = hostageInteraction.get()) box->canInteract = true;
}

// Civilians hear shouts only; gunshot noise and everything else passes them by.
void Hostage::OnTriggerEnter(platform::Collider& other) {
    if (isDead || !other.CompareTag(Tags::WarnAudioCollider)) return;
    if (hostageState == HostageState::idle) {
        // An idle hostage needs someone in clear view for a shout to count, while a flashed one
        // surrenders at once, whatever the counter says.
        if (IsTargeted()) PressureEvent();
    } else if (hostageState == HostageState::flashed) {
        Surrender();
    }
}

// The player or an officer in the radius with a clear line: the line is exactly as long as
// the distance, so a wall behind the character does not hide it.
bool Hostage::IsTargeted() {
    // Covers a call that arrives before Start has sized the buffer.
    if (checkCollider.size() < static_cast<size_t>(kCheckColliders)) checkCollider.assign(kCheckColliders, nullptr);
    const Vector3 origin = transform().position();
    const int found = platform::Physics::OverlapSphere(origin, checkRadius, checkCollider.data(),
                                                       static_cast<int>(checkCollider.size()), swatLayer);
    for (int i = 0; i < found; ++i) {
        const Vector3 toward = checkCollider[static_cast<size_t>(i)]->transform().position() - origin;
        // A hit here means an obstruction blocks the line, so one unblocked collider is enough.
        if (!platform::Physics::Raycast(origin, toward, toward.magnitude(), obstructionMask)) return true;
    }
    return false;
}

void Hostage::TakeDamage(float damage, bool rubberBullet) {
    if (isDead) return;
    // A hit of 30 takes health from 100 to 70, while a rubber one takes only 30 times
    // kRubberShare.
    health -= rubberBullet ? damage * kRubberShare : damage;
    if (health <= 0.0f) {
        Die();
        return;
    }
    if (hostageState == HostageState::idle) PressureEvent();
}

void Hostage::Die() {
    // Set first so that a further hit before removal returns early and the death is tallied once.
    // Every death counts as unauthorized force, as TakeDamage is not told who fired.
    isDead = true;
    if (GameManager* manager = GameManager::instance.get()) manager->unAuthorizedForce += 1;
    RagdollBones::Release(bones, ragdollBones.get(), ragdoll.get(), weaponHolder.get());
    // Removal waits for the frame's end: no plea or stun's end may run before then.
    CancelInvoke();
    platform::Destroy(&gameObject());
}
