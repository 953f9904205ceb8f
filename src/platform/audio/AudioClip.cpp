/*
 * Makes shared, read-only clips and chooses which recording of a spoken line to use. Create wraps
 * given samples, Placeholder synthesises them from a name and a length, and Spoken follows the
 * links a clip holds to its other voices and radio versions.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>

#include "platform/audio/PlaceholderSynth.h"

namespace platform {

AudioClip::AudioClip(std::string name_, std::vector<float> samples_, int sampleRate_)
    : name(std::move(name_)), samples(std::move(samples_)), sampleRate(sampleRate_) {}

float AudioClip::length() const {
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

AudioClipPtr AudioClip::Placeholder(std::string name, float seconds) {
    // NaN, infinite and negative lengths become 0 and give an empty clip, since llround has no
    // usable result for them.
    const double wanted = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    const size_t count = static_cast<size_t>(std::llround(wanted * kPlaceholderRate));

    // Each family of sound gets its own kind of placeholder (see PlaceholderSynth).
    std::vector<float> samples(count);
    // Fill reads the name, so it must run before the move below.
    PlaceholderSynth::Fill(name, samples, kPlaceholderRate);
    return Create(std::move(name), std::move(samples), kPlaceholderRate);
}

// Returns a reference to the caller's pointer or to one held inside the clip, so it must not
// outlive either.
const AudioClipPtr& AudioClip::Spoken(const AudioClipPtr& clip, int voice, bool radio) {
    if (!clip) return clip;
    // Voice 0 is the clip itself and voice 2 is otherVoices[1]; a number out of range or an empty
    // slot falls back to the clip.
    const AudioClipPtr& said =
        voice > 0 && static_cast<size_t>(voice) <= clip->otherVoices.size() && clip->otherVoices[static_cast<size_t>(voice - 1)]
            ? clip->otherVoices[static_cast<size_t>(voice - 1)]
            : clip;
    return radio && said->overRadio ? said->overRadio : said;
}

}  // namespace platform
