#pragma once

#include <vector>

#include "interaction/Interactable.h"
#include "platform/assets/FieldTable.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class AudioSource;
}  // namespace platform

// A radio report of an arrested or dead person, made once: +20 score, one spoken report
// chosen by hostage and isAlive, then, after that clip's length, command's answer from
// radioClips. The report's own box collider goes off so the look no longer finds it.
// hostile is scene data only. An arrest's entry offers the person's report; a kill report
// rides on the ragdoll and is offered from the start.
class Report : public Interactable {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr int kScore = 20;

    bool hostage = false;
    bool hostile = false;
    bool isAlive = false;
    std::vector<platform::AudioClipPtr> hostageKilledClips;
    std::vector<platform::AudioClipPtr> hostageArrestedClips;
    std::vector<platform::AudioClipPtr> hostileKilledClips;
    std::vector<platform::AudioClipPtr> hostileArrestedClips;
    std::vector<platform::AudioClipPtr> radioClips;
    platform::Ref<platform::AudioSource> audioSource;

    Report() { canInteract = false; }

    // The list the report speaks from, by hostage and isAlive.
    const std::vector<platform::AudioClipPtr>& SpokenClips() const;

    void PlayRadioClip();

protected:
    void Interact() override;
};
