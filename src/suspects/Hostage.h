#pragma once

#include <cstdint>
#include <vector>

#include "foundation/HostageState.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animator;
class AudioSource;
class Collider;
}  // namespace platform
class HostageInteraction;
class RagdollBones;
class Report;

// A civilian: stands where it was placed and never moves. Shouts heard while the player or an
// officer is in sight, and hits that do not kill, wear it down until it gives up (after `a`
// of them, drawn at Start); a grenade stuns it for 8 s; the player then arrests it and
// reports it by radio. Its death counts against the player as unauthorized force, once.
//
// hostageState is the state others request; the next frame's CheckCurrentState runs the new
// state's entry actions once, so within a frame every reaction sees the request.
class Hostage : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kCheckColliders = 5;
    static constexpr float kStunSeconds = 8.0f;
    static constexpr float kPleaDelay = 1.0f;
    static constexpr float kRubberShare = 0.25f;

    HostageState hostageState = HostageState::idle;
    HostageState currentState = HostageState::idle;
    platform::Ref<HostageInteraction> hostageInteraction;
    bool isAware = false;
    float checkRadius = 10.0f;
    uint32_t swatLayer = 0;
    uint32_t obstructionMask = 0;
    std::vector<platform::Collider*> checkCollider;
    std::vector<platform::AudioClipPtr> hostagePleaseClips;
    std::vector<platform::AudioClipPtr> hostageSurrenderClips;
    platform::Ref<platform::Animator> anim;
    float health = 100.0f;
    platform::Ref<platform::Transform> playerTransform;
    platform::Ref<platform::AudioSource> audioSource;
    float timer = 0.0f;
    int a = 0;
    int b = 0;
    platform::Ref<platform::Transform> weaponHolder;
    platform::Ref<platform::GameObject> ragdoll;
    std::vector<platform::Ref<platform::Transform>> bones;
    platform::Ref<RagdollBones> ragdollBones;
    platform::Ref<Report> report;
    // Set by the lethal hit: a civilian dies once, and hits before its removal are ignored.
    bool isDead = false;

    // With the suspects, after the player and the interaction handler.
    int UpdateOrder() const override { return 30; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void CheckCurrentState();
    void Surrender();
    void GoToSurrender();
    bool IsTargeted();
    void TakeDamage(float damage, bool rubberBullet);

    // Delayed calls and the surrender clip's event.
    void PlayAudio();
    void NextState();
    void CanInteractTrue();

private:
    void RunEntryActions(HostageState state);
    void PressureEvent();
    void Die();
    void SetFlag(std::string_view flag, bool value);
};
