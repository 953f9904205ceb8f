#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioCaption.h"

namespace platform {

class AudioClip;
// Clips are shared assets: sources, clip lists and playing voices all hold the same clip.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A sound: mono samples in [-1, 1] at a sample rate. Its length in seconds follows from them.
class AudioClip {
public:
    // The rate of synthesized placeholders: every length given in milliseconds is a whole
    // number of samples at it, so a placeholder's length is exactly the one asked for.
    static constexpr int kPlaceholderRate = 16000;

    std::string name;
    std::vector<float> samples;
    int sampleRate = kPlaceholderRate;
    // A spoken line's words and speaker; whatever plays the clip shows them as a subtitle.
    AudioCaption caption;
    // The same line over the radio (an officer's reply from out of sight), when it has one.
    AudioClipPtr overRadio;
    // The same line in the other voices of its set, in the set's speaker order (the second
    // officer's "Copy." when the first one is down).
    std::vector<AudioClipPtr> otherVoices;

    AudioClip() = default;
    AudioClip(std::string name_, std::vector<float> samples_, int sampleRate_);

    float length() const;

    static AudioClipPtr Create(std::string name, std::vector<float> samples, int sampleRate);
    // A short synthesized sound of exactly the given length, of the kind its name says (a
    // footstep thumps, a gunshot bursts, a shout buzzes: see PlaceholderSynth), standing in
    // until the real sound exists.
    static AudioClipPtr Placeholder(std::string name, float seconds);

    // The clip as the voice-th speaker of its set says it (0 is the clip itself; a voice it
    // has no recording for falls back to the clip), over the radio when asked and there is one.
    static const AudioClipPtr& Spoken(const AudioClipPtr& clip, int voice, bool radio);
};

}  // namespace platform
