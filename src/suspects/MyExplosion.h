#pragma once

#include <cstdint>
#include <vector>

#include "foundation/GrenadeType.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {
class AudioSource;
class Collider;
class Light;
class MeshCollider;
}  // namespace platform
class Player;

// A thrown flash or smoke grenade: a fresh clone of its template, pushed by the physics. Its
// own collider comes on 0.05 s after it is enabled, so it clears the hand that threw it. Once
// timer passes timeAfterExplode it bursts, once: the effect shows, and every suspect and
// civilian with a collider on enemyLayer inside checkRadius and a clear line on
// obstructionMask (exactly as long as the distance) is stunned, unless it gave up, was
// arrested or is stunned already. A flash also lights the room for an instant, bangs and
// shakes the player's camera. The grenade stays where it lies.
class MyExplosion : public platform::Component {
public:
    using GrenadeType = ::GrenadeType;
    PLATFORM_FIELDS

    static constexpr float kColliderDelay = 0.05f;
    static constexpr float kLightHold = 0.1f;
    static constexpr float kLightFade = 0.3f;
    static constexpr float kLightPeak = 200.0f;

    GrenadeType grenadeType = GrenadeType::flash;
    float checkRadius = 5.0f;
    uint32_t enemyLayer = 0;
    uint32_t obstructionMask = 0;
    // The burst's buffer: sized by the template, grown (and the query made again) when full.
    std::vector<platform::Collider*> checkCollider;
    platform::Ref<platform::GameObject> particleEffect;
    platform::Ref<platform::Light> pointLight;
    float timer = 0.0f;
    float timeAfterExplode = 2.0f;
    bool doOnce = true;
    platform::Ref<Player> player;
    platform::Ref<platform::MeshCollider> meshCollider;
    platform::Ref<platform::AudioSource> audioSource;
    platform::AudioClipPtr clip;

    // With the suspects, after the player, so a burst's requests reach them in the next frame.
    int UpdateOrder() const override { return 30; }

    void OnEnable() override;
    void Update() override;

    platform::Sequence EnableGrenade();
    platform::Sequence SetFalse();

    // Colliders found by the last burst, in checkCollider.
    int found() const { return found_; }

private:
    void Burst();
    int Collect();
    void Stun(platform::Collider& collider);

    int found_ = 0;
};
