#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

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
    const double wanted = std::isfinite(seconds) && seconds > 0.0f ? static_cast<double>(seconds) : 0.0;
    const size_t count = static_cast<size_t>(std::llround(wanted * kPlaceholderRate));

    // Different names sound different, so a headless recording played back is still readable.
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const double frequency = 220.0 + static_cast<double>(hash % 660u);

    std::vector<float> samples(count);
    const double rate = kPlaceholderRate;
    const double duration = count > 0 ? static_cast<double>(count) / rate : 1.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::exp(-4.0 * t / duration) * std::min(1.0, t * 200.0);
        samples[i] = static_cast<float>(0.5 * envelope * std::sin(2.0 * Mathf::PI * frequency * t));
    }
    return Create(std::move(name), std::move(samples), kPlaceholderRate);
}

}  // namespace platform
