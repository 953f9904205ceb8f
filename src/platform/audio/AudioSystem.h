#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Subtitles.h"
#include "platform/core/EngineService.h"
#include "platform/core/Ref.h"

namespace platform {

class AudioListener;
class AudioSource;
class Engine;
class RecordingMixer;

// The voices that play and the mixer they go to. Each frame, after drawing, playing voices
// advance by the frame's real time times their source's pitch; a voice that reaches its clip's
// end finishes (or starts over, for a looping clip). Headless runs and tests use a
// RecordingMixer, the default; a windowed run puts the SDL mixer in its place.
class AudioSystem final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::Audio;
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Of(Engine& engine);

    void SetMixer(std::unique_ptr<AudioMixer> mixer);
    AudioMixer& mixer() { return *mixer_; }
    // The recording mixer, when that is the mixer in use; else null.
    RecordingMixer* recording() const;

    // Moves every playing voice on by this many real seconds (the frame does it itself).
    void Advance(float realSeconds);
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The captions of the spoken clips playing now.
    Subtitles& subtitles() { return subtitles_; }
    const Subtitles& subtitles() const { return subtitles_; }

    // How much of a sound's volume reaches the listener: full within minDistance, falling as
    // minDistance / distance beyond it, nothing past maxDistance, blended with the flat sound by
    // spatialBlend. 1 when there is no listener.
    float GainAt(const AudioSource& source) const;

    // Used by AudioSource.
    void StartVoice(AudioSource& source, const AudioClipPtr& clip, float volumeScale, bool oneShot);
    void StopVoices(const AudioSource& source, bool clipOnly);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float ClipTime(const AudioSource& source) const;
    void SetClipTime(const AudioSource& source, float seconds);

    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

    void OnPresent() override;

private:
    struct Voice {
        uint32_t id = 0;
        Ref<AudioSource> source;
        AudioClipPtr clip;
        double time = 0.0;   // seconds into the clip
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
    };

    Voice* ClipVoice(const AudioSource& source);
    const Voice* ClipVoice(const AudioSource& source) const;
    void Finish(size_t index, bool finished);
    VoiceState StateOf(const Voice& voice, const AudioSource& source) const;

    std::unique_ptr<AudioMixer> mixer_;
    std::vector<Voice> voices_;
    std::vector<AudioListener*> listeners_;
    Subtitles subtitles_;
    uint32_t nextVoice_ = 1;
};

}  // namespace platform
