#pragma once

#include "interaction/Interactable.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class AudioSource;
}  // namespace platform

// The bomb of a bomb mission: ticks from the scene's load, unseen by the player, and goes off
// once when timer reaches timeToExplode (the frame's time added first): its source stops
// whatever it played, carries 500 m and plays the blast; the player takes 1000 damage. A
// press defuses it by removing the bomb, which is what a bomb mission waits for; a press
// after the blast still removes it.
class C4 : public Interactable {
public:
    PLATFORM_FIELDS

    static constexpr float kBlastDamage = 1000.0f;
    static constexpr float kBlastDistance = 500.0f;

    float timer = 0.0f;
    float timeToExplode = 60.0f;
    platform::Ref<platform::AudioSource> audioSource;
    platform::AudioClipPtr clip;
    float volume = 1.0f;
    bool doOnce = true;

    void Update() override;

protected:
    void Interact() override;
};
