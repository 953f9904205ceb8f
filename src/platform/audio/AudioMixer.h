#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class GameObject;

// What a voice starts with. `volume` is the source's volume times the one-shot's scale; `gain`
// is what distance to the listener leaves of it (1 for a flat, non-spatial sound).
struct VoiceStart {
    uint32_t voice = 0;
    AudioClipPtr clip;
    GameObject* source = nullptr;   // valid during the call only
    float volume = 1.0f;
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    Vector3 position;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float startTime = 0.0f;   // seconds into the clip
    bool loop = false;
    bool oneShot = false;
    double gameTime = 0.0;
    double realTime = 0.0;
    uint64_t frame = 0;
};

// A voice's state each frame while it plays.
struct VoiceState {
    uint32_t voice = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    Vector3 position;
    float time = 0.0f;   // seconds into the clip
    bool paused = false;
};

// Where voices go: the SDL device in a windowed run, a recording in headless runs and tests.
// The audio system decides when voices start and end (clip length at the pitch, in real time);
// a mixer only makes them heard.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;

    virtual void StartVoice(const VoiceStart& start) = 0;
    virtual void UpdateVoice(const VoiceState& state) { (void)state; }
    // finished: the clip ran out; otherwise it was stopped.
    virtual void StopVoice(uint32_t voice, bool finished) = 0;
    virtual void SetListener(Vector3 position, Quaternion rotation) { (void)position; (void)rotation; }
};

}  // namespace platform
