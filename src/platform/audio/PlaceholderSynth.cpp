/*
 * Fills a buffer with a synthetic sound chosen by words in its name. Fill sorts the name into a
 * family and hashes it; the hash seeds the noise and shifts the pitch, so the same name repeats
 * exactly while names of one family can differ. Each branch computes sample i at time i / rate
 * from oscillators and filtered noise under an envelope. Noise and filters carry state from sample
 * to sample, so the loops must run in order.
 */
#include "platform/audio/PlaceholderSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

enum class Family { Step, Landing, Shot, Creak, Knock, Voice, Tone };

bool Has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// The first match wins, so the order of the tests settles names that fit several families:
// "door_slam" is a Knock because slam is tested before door, and "warning_shot" is a Shot.
// Matching is case-sensitive, so "Door" falls through to Tone.
Family FamilyOf(std::string_view n) {
    if (Has(n, "landing") || Has(n, "land")) return Family::Landing;
    if (Has(n, "footstep") || Has(n, "step")) return Family::Step;
    if (Has(n, "shot") || Has(n, "gun") || Has(n, "fire") || Has(n, "bang")) return Family::Shot;
    if (Has(n, "slam") || Has(n, "kick") || Has(n, "knock") || Has(n, "impact") || Has(n, "lock")) return Family::Knock;
    if (Has(n, "creak") || Has(n, "door")) return Family::Creak;
    if (Has(n, "shout") || Has(n, "warn") || Has(n, "voice") || Has(n, "yell")) return Family::Voice;
    return Family::Tone;
}

// FNV-1a in 32 bits. The unsigned cast gives bytes above 127 the same hash whether char is signed
// or not.
uint32_t Hash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Uniform noise in [-1, 1] from a small generator, so clips are the same on every run.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // Uses the upper 24 bits, as the low bits of such a generator repeat quickly; 0 maps to -1
        // and 16777215 to 1.
        return static_cast<float>(state >> 8) / 8388607.5f - 1.0f;
    }
};

// A one-pole low-pass: smooths noise into a thump.
struct LowPass {
    float a, y = 0.0f;
    // Closes the share a of the gap to the input: with a = 0.25 and a steady input of 1, y goes
    // 0.25, then 0.4375.
    float Step(float x) { return y += a * (x - y); }
};

// Turns a cutoff in Hz into LowPass's a; 420 Hz at a rate of 16000 gives about 0.15. For positive
// arguments it stays between 0 and 1, which keeps the filter stable.
float Coefficient(double cutoff, double rate) {
    return static_cast<float>(1.0 - std::exp(-2.0 * Mathf::PI * cutoff / rate));
}

}  // namespace

void PlaceholderSynth::Fill(std::string_view name, std::vector<float>& samples, int sampleRate) {
    const size_t count = samples.size();
    // Also guards the divisions by rate and duration below.
    if (count == 0 || sampleRate <= 0) return;
    const double rate = sampleRate;
    const double duration = static_cast<double>(count) / rate;
    const uint32_t hash = Hash(name);
    Noise noise{hash | 1u};
    const double pi2 = 2.0 * Mathf::PI;
    // A few milliseconds of fade at both ends keep every sound free of clicks.
    const auto edges = [&](double t) { return std::min({1.0, t * 400.0, (duration - t) * 400.0}); };

    switch (FamilyOf(name)) {
        case Family::Step:
        case Family::Landing: {
            const bool landing = FamilyOf(name) == Family::Landing;
            LowPass body{Coefficient(landing ? 260.0 : 420.0, rate)};
            // Gives 70 to 99 Hz for a landing and 95 to 124 Hz for a step.
            const double pitch = (landing ? 70.0 : 95.0) + static_cast<double>(hash % 30u);
            // The smaller figure rings longer: after 0.1 seconds a landing is still at exp(-1.8),
            // about 17%, a step at exp(-3), about 5%.
            const double decay = landing ? 18.0 : 30.0;
            for (size_t i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / rate;
                const double env = std::exp(-decay * t) * edges(t);
                const double thump = std::sin(pi2 * pitch * t) * 0.6 + body.Step(noise.Next()) * 2.2;
                samples[i] = static_cast<float>(Mathf::Clamp(static_cast<float>(0.55 * env * thump), -0.95f, 0.95f));
            }
            return;
        }
        case Family::Shot: {
            LowPass boom{Coefficient(180.0, rate)};
            for (size_t i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / rate;
                // The crack fades fastest and leaves the boom and the 55 Hz sine behind. Crack and
                // boom take turns drawing from one generator, so reordering these two lines
                // changes the sound.
                const double crack = noise.Next() * std::exp(-45.0 * t);
                const double low = boom.Step(noise.Next()) * 3.0 * std::exp(-9.0 * t) + std::sin(pi2 * 55.0 * t) * 0.4 * std::exp(-7.0 * t);
                samples[i] = static_cast<float>(Mathf::Clamp(static_cast<float>(0.8 * (crack + low) * edges(t)), -0.95f, 0.95f));
            }
            return;
        }
        case Family::Knock: {
            LowPass body{Coefficient(600.0, rate)};
            const double pitch = 120.0 + static_cast<double>(hash % 60u);
            for (size_t i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / rate;
                const double env = std::exp(-22.0 * t) * edges(t);
                const double hit = std::sin(pi2 * pitch * t) * 0.7 + body.Step(noise.Next()) * 1.8;
                samples[i] = static_cast<float>(Mathf::Clamp(static_cast<float>(0.6 * env * hit), -0.95f, 0.95f));
            }
            return;
        }
        case Family::Creak: {
            double phase = 0.0;
            const double base = 180.0 + static_cast<double>(hash % 80u);
            for (size_t i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / rate;
                const double f = base * (1.0 + 0.25 * std::sin(pi2 * 2.3 * t) + 0.1 * std::sin(pi2 * 7.1 * t));
                // The frequency changes from sample to sample, so the phase is summed up;
                // multiplying f by t instead would make it jump.
                phase += f / rate;
                const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
                const double env = (0.6 + 0.4 * std::sin(pi2 * 3.0 * t)) * edges(t);
                // Needs no clamp: the envelope stays within 1 and the sum within 1.2, so the peak
                // is at most 0.36.
                samples[i] = static_cast<float>(0.3 * env * (saw + 0.2 * noise.Next()));
            }
            return;
        }
        case Family::Voice: {
            // A buzz at a speaking pitch, shaped by two resonances and broken into syllables.
            double phase = 0.0;
            const double base = 120.0 + static_cast<double>(hash % 50u);
            // About three syllables a second and at least one: 2 seconds give 6, and 0.1 seconds
            // rounds to 0 and is raised to 1.
            const int syllables = std::max(1, static_cast<int>(std::lround(duration * 3.0)));
            LowPass f1{Coefficient(700.0, rate)}, f2{Coefficient(1800.0, rate)};
            for (size_t i = 0; i < count; ++i) {
                const double t = static_cast<double>(i) / rate;
                // A slight 5 Hz vibrato on a pitch that sinks from 1.1 to 0.95 times the base over
                // the clip.
                const double f = base * (1.0 + 0.04 * std::sin(pi2 * 5.0 * t)) * (1.1 - 0.15 * t / duration);
                phase += f / rate;
                const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
                const double a = f1.Step(static_cast<float>(saw));
                // Taking the narrower low-pass from the wider one leaves mainly the band between
                // their cutoffs.
                const double b = f2.Step(static_cast<float>(saw)) - a;
                // Each syllable is one half sine, so the level returns to zero between them.
                const double syllable = std::sin(Mathf::PI * std::fmod(t / duration * syllables, 1.0));
                samples[i] = static_cast<float>(Mathf::Clamp(static_cast<float>(1.4 * (a + 0.6 * b) * syllable * edges(t)), -0.95f, 0.95f));
            }
            return;
        }
        case Family::Tone:
            break;
    }
    // Gives 220 to 879 Hz. The decay below scales with the duration, so a tone of any length falls
    // to exp(-4), about 2%, by its end.
    const double frequency = 220.0 + static_cast<double>(hash % 660u);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = std::exp(-4.0 * t / duration) * std::min(1.0, t * 200.0);
        samples[i] = static_cast<float>(0.5 * envelope * std::sin(pi2 * frequency * t));
    }
}

}  // namespace platform
