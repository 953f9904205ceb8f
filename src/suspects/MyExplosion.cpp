/*
 * Runs a thrown grenade from the moment it is enabled to its burst. Enabling starts a short wait
 * before the grenade's own collider comes on, while the per-frame update counts up to the burst.
 * The burst shows the effect, adds light, sound and camera shake for a flash, then gathers
 * colliders into a reused buffer, drops those behind an obstruction and writes a stun request into
 * the characters left. The light fades over later frames as a sequence of its own.
 */
#include "suspects/MyExplosion.h"

#include <algorithm>

#include "foundation/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/packages/CameraShaker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "player/Player.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"

using platform::Vector3;

const platform::FieldTable& MyExplosion::Fields() {
    using M = MyExplosion;
    static const platform::FieldTable table = platform::FieldTable::Of<MyExplosion>("MyExplosion")
        .Enum("grenadeType", &M::grenadeType, {"smoke", "flash"})
        .Float("checkRadius", &M::checkRadius, {.min = 0.0, .max = 100.0, .unit = "m"})
        .LayerMask("enemyLayer", &M::enemyLayer)
        .LayerMask("obstructionMask", &M::obstructionMask)
        .Float("timeAfterExplode", &M::timeAfterExplode, {.min = 0.0, .max = 60.0, .unit = "s"})
        .Sound("clip", &M::clip);
    return table;
}

void MyExplosion::OnEnable() {
    audioSource = GetComponent<platform::AudioSource>();
    if (platform::GameObject* found = platform::GameObject::FindWithTag(Tags::Player)) player = found->GetComponent<Player>();
    StartSequence(EnableGrenade());
}

platform::Sequence MyExplosion::EnableGrenade() {
    co_await platform::WaitSeconds{kColliderDelay};
    if (platform::MeshCollider* collider = meshCollider.get()) collider->SetEnabled(true);
}

void MyExplosion::Update() {
    timer += platform::Time::deltaTime();
    // The timer keeps counting after the burst, so doOnce is what stops a second one. It is
    // strictly greater: at exactly 2.0 s with the default delay the burst waits one more frame.
    if (timer > timeAfterExplode && doOnce) {
        doOnce = false;
        Burst();
    }
}

void MyExplosion::Burst() {
    if (platform::GameObject* effect = particleEffect.get()) effect->SetActive(true);
    const Vector3 here = transform().position();
    if (grenadeType == GrenadeType::flash) {
        if (platform::Light* light = pointLight.get()) {
            light->SetEnabled(true);
            StartSequence(SetFalse());
        }
        if (platform::AudioSource* source = audioSource.get()) source->PlayOneShot(clip, 1.0f);
        if (const Player* p = player.get()) platform::CameraShaker::ShakeAt(p->grenadeShakeParams, here);
    }
    // Both grenade types go through this part. found_ counts the colliders before the
    // line-of-sight check, and only that many entries of the buffer belong to this burst.
    found_ = Collect();
    for (int i = 0; i < found_; ++i) {
        platform::Collider* collider = checkCollider[static_cast<size_t>(i)];
        const Vector3 toward = collider->transform().position() - here;
        // The ray ends at the collider's origin: on a 4 m line a wall at 3 m blocks the stun, one
        // at 5 m does not.
        if (platform::Physics::Raycast(here, toward, toward.magnitude(), obstructionMask)) continue;
        Stun(*collider);
    }
}

// Every collider in range: a full buffer may have left some out, so it grows and asks again.
int MyExplosion::Collect() {
    // Doubling an empty buffer would leave it at 0 and the loop below would never end.
    if (checkCollider.empty()) checkCollider.resize(8, nullptr);
    const Vector3 here = transform().position();
    for (;;) {
        const int capacity = static_cast<int>(checkCollider.size());
        const int n = platform::Physics::OverlapSphere(here, checkRadius, checkCollider.data(), capacity, enemyLayer);
        // A count equal to the capacity may have been cut off: 8 hits in 8 slots ask again with
        // 16, and 8 of 16 is then known to be complete.
        if (n < capacity) return n;
        checkCollider.resize(checkCollider.size() * 2, nullptr);
    }
}

// Only components on the collider's own object count: a character's parts below it do not.
void MyExplosion::Stun(platform::Collider& collider) {
    platform::GameObject& object = collider.gameObject();
    if (EnemyAI* suspect = object.GetComponent<EnemyAI>()) {
        const EnenmyState s = suspect->enemyState;
        if (s != EnenmyState::surrender && s != EnenmyState::arrested && s != EnenmyState::flashed)
            suspect->enemyState = EnenmyState::flashed;
    } else if (Hostage* civilian = object.GetComponent<Hostage>()) {
        const HostageState s = civilian->hostageState;
        if (s != HostageState::arrested && s != HostageState::surrender && s != HostageState::flashed)
            civilian->hostageState = HostageState::flashed;
    }
}

// The flash holds its template intensity for 0.1 s, then falls from 200 to 0 over 0.3 s, one
// value a frame, and goes off.
platform::Sequence MyExplosion::SetFalse() {
    co_await platform::WaitSeconds{kLightHold};
    float t = 0.0f;
    do {
        // The fade is linear: 200 at t = 0, 100 at 0.15 s, 0 from 0.3 s on. The light is fetched
        // again each frame, since it may go away while the sequence waits.
        if (platform::Light* light = pointLight.get()) light->intensity = kLightPeak * (1.0f - std::min(t / kLightFade, 1.0f));
        t += platform::Time::deltaTime();
        co_await platform::NextFrame{};
    } while (t <= kLightFade);
    if (platform::Light* light = pointLight.get()) light->SetEnabled(false);
}
