#pragma once

#include <vector>

#include "interaction/Interactable.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class AudioSource;
}  // namespace platform

// A radio report of an arrested or dead person: offered once the suspect is arrested.
// hostage and isAlive choose the spoken report; reporting with a press comes with the
// arrests, until then a press does nothing.
class Report : public Interactable {
public:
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
};
