#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Ref.h"

namespace platform {

// The mixer of headless runs: it plays nothing and remembers what played, so tests can say
// "the shout played" and "the footstep was at 0.4". Only the latest maxRecords plays are kept,
// so a long headless run does not grow without end.
class RecordingMixer final : public AudioMixer {
public:
    struct Play {
        uint32_t voice = 0;
        std::string clip;         // the clip's name
        std::string sourceName;   // the source object's name when it played
        Ref<GameObject> source;
        float volume = 1.0f;      // source volume times the one-shot's scale
        float volumeScale = 1.0f;
        float pitch = 1.0f;
        float gain = 1.0f;
        Vector3 position;
        float maxDistance = 500.0f;
        float clipLength = 0.0f;
        bool oneShot = false;
        bool loop = false;
        double gameTime = 0.0;    // when it started
        double realTime = 0.0;
        uint64_t frame = 0;
        bool playing = true;      // false once it finished or was stopped
        bool finished = false;    // it ran to its end
    };

    size_t maxRecords = 4096;

    const std::deque<Play>& plays() const { return plays_; }
    int Count(std::string_view clip) const;
    int CountFrom(const GameObject& source) const;
    // The latest play of a clip (any clip when empty), or null.
    const Play* Last(std::string_view clip = {}) const;
    const Play* LastFrom(const GameObject& source) const;
    bool Played(std::string_view clip) const { return Count(clip) > 0; }
    int activeVoices() const { return active_; }
    void Clear();

    void StartVoice(const VoiceStart& start) override;
    void StopVoice(uint32_t voice, bool finished) override;

private:
    std::deque<Play> plays_;
    int active_ = 0;
};

}  // namespace platform
