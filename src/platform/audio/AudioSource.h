#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

// A sound emitter on a scene object.
//
// Play starts its clip from the beginning (cutting the clip it was playing); PlayOneShot plays
// another clip over whatever sounds, so one-shots overlap each other and the clip. Stop silences
// all of it, one-shots included; Pause holds all of it where it is.
//
// Sound runs in real time: a voice lasts length / pitch seconds of unscaled time, so pausing the
// game with a time scale of 0 does not freeze or cut its sounds. The volume and pitch are read
// every frame while a sound plays, one-shots included. Clearing or changing `clip` stops the
// clip that Play started. Switching the source off stops everything it plays, and a switched-off
// source plays nothing.
class AudioSource final : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.0f;        // 0 to 1
    float pitch = 1.0f;         // playback rate: 2 plays twice as fast; negative plays backwards
    bool loop = false;          // the clip of Play starts over when it ends
    bool playOnAwake = true;    // Play when the source is switched on, if it has a clip
    bool mute = false;
    float spatialBlend = 0.0f;  // 0 flat, 1 fully positional
    float minDistance = 1.0f;   // full volume within this distance of the listener
    float maxDistance = 500.0f; // silent beyond it

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    // Whether any of its sounds plays now (the clip or a one-shot), paused ones aside.
    bool isPlaying() const;
    // Seconds into the clip that Play started, or 0 when it does not play.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
