#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace platform {

// Mixes the playing voices into interleaved stereo float samples at an output rate: each voice's
// clip resampled by its pitch (clip rate to output rate, linear between samples), scaled by its
// volume and the distance gain the audio system gives it, and panned left-right by where it lies
// from the listener (positional sounds only; a flat sound plays in the middle).
//
// It keeps no clock of its own beyond the voices' read positions: the audio system decides when a
// voice starts and ends, so clip timing is the same whatever the device (or none) does. Not
// thread-safe by itself: SdlAudioMixer locks the device around every call. Render allocates
// nothing; StartVoice allocates only when more than `capacity` voices play at once.
class SoftwareMixer final : public AudioMixer {
public:
    static constexpr int kDefaultRate = 48000;

    explicit SoftwareMixer(int outputRate = kDefaultRate, int capacity = 128);

    float masterVolume = 1.0f;

    // Adds `frames` stereo frames of the mix to out (2 * frames floats, left then right), after
    // clearing it; samples are kept within [-1, 1].
    void Render(float* out, int frames);

    int outputRate() const { return outputRate_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    // The pan of a playing voice, -1 full left to 1 full right; 0 for an unknown voice.
    float PanOf(uint32_t voice) const;

    void StartVoice(const VoiceStart& start) override;
    void UpdateVoice(const VoiceState& state) override;
    void StopVoice(uint32_t voice, bool finished) override;
    void SetListener(Vector3 position, Quaternion rotation) override;

    // Left-right pan of a sound at `position` heard from a listener at `listener` facing
    // `rotation`, scaled by how positional the sound is.
    static float Pan(Vector3 position, Vector3 listener, Quaternion rotation, float spatialBlend);

private:
    struct Voice {
        uint32_t id = 0;
        AudioClipPtr clip;
        double position = 0.0;   // in clip samples
        float volume = 1.0f;
        float gain = 1.0f;
        float pitch = 1.0f;
        float spatialBlend = 0.0f;
        Vector3 where;
        float pan = 0.0f;
        bool loop = false;
        bool paused = false;
    };

    Voice* Find(uint32_t voice);
    const Voice* Find(uint32_t voice) const;

    int outputRate_;
    std::vector<Voice> voices_;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
    bool hasListener_ = false;
};

}  // namespace platform
