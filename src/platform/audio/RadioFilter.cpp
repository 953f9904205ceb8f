/*
 * Makes a voice line sound as if it came over a radio. Apply builds a longer buffer with the
 * saturated line between two stretches of noise, adds the clicks, and passes it all through
 * BandPass before clamping. The filter comes after the noise and clicks so that they are narrowed
 * to the same band as the voice.
 */
#include "platform/audio/RadioFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

// One second-order section (RBJ cookbook), run in double precision.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Dividing each coefficient by a0 here saves Step from doing it per sample. The high-pass b
    // terms add up to 0, so a constant offset dies out; the low-pass leaves one unchanged.
    static Biquad Make(bool highPass, double cutoff, double rate, double q) {
        const double w = 2.0 * 3.14159265358979323846 * cutoff / rate;
        const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
        const double a0 = 1.0 + alpha;
        Biquad f;
        if (highPass) {
            f.b0 = (1.0 + c) / 2.0 / a0;
            f.b1 = -(1.0 + c) / a0;
        } else {
            f.b0 = (1.0 - c) / 2.0 / a0;
            f.b1 = (1.0 - c) / a0;
        }
        f.b2 = f.b0;
        f.a1 = -2.0 * c / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }
    double Step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value has to move first, or both slots would hold the newest sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two sections of a fourth-order Butterworth slope.
constexpr double kButterworthQ[2] = {0.5411961001, 1.3065629649};

}  // namespace

void RadioFilter::BandPass(std::vector<float>& samples, int sampleRate) {
    if (sampleRate <= 0 || samples.empty()) return;
    const double rate = sampleRate;
    // Keeps the upper cutoff below half the sample rate, where the design breaks down: at 8000 Hz
    // it is at most 3600.
    const double high = std::min(kHighHz, rate * 0.45);
    // Filter memory starts at zero on each call, so a clip must be passed whole, not in pieces.
    Biquad stages[4] = {Biquad::Make(true, kLowHz, rate, kButterworthQ[0]), Biquad::Make(true, kLowHz, rate, kButterworthQ[1]),
                        Biquad::Make(false, high, rate, kButterworthQ[0]), Biquad::Make(false, high, rate, kButterworthQ[1])};
    for (float& s : samples) {
        double v = s;
        for (Biquad& stage : stages) v = stage.Step(v);
        s = static_cast<float>(v);
    }
}

// The result is longer than the input, and the line starts open samples in.
void RadioFilter::Apply(std::vector<float>& samples, int sampleRate) {
    if (sampleRate <= 0) return;
    const size_t open = static_cast<size_t>(kOpenSeconds * sampleRate);
    const size_t close = static_cast<size_t>(kCloseSeconds * sampleRate);
    std::vector<float> radio(open + samples.size() + close, 0.0f);
    // Light saturation: a soft curve that flattens the loudest peaks.
    const float drive = 2.2f, norm = std::tanh(drive);
    // Dividing by norm maps a full-scale 1 to 0.8, while 0.5 comes out near 0.66, so quiet parts
    // gain on loud ones.
    for (size_t i = 0; i < samples.size(); ++i) radio[open + i] = std::tanh(drive * samples[i]) / norm * 0.8f;
    // Static under the squelch, from a fixed generator so a line always sounds the same.
    uint32_t state = 0x9e3779b9u;
    const auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388607.5f - 1.0f;
    };
    for (size_t i = 0; i < open; ++i) radio[i] += 0.12f * noise() * static_cast<float>(open - i) / static_cast<float>(open);
    for (size_t i = 0; i < close; ++i) radio[open + samples.size() + i] += 0.15f * noise() * static_cast<float>(close - i) / static_cast<float>(close);
    // The key-up and key-down clicks: a short square pulse where each squelch starts.
    const size_t click = static_cast<size_t>(sampleRate / 400);
    // A click lasts 1/400 second, 40 samples at 16000 Hz; the bounds checks matter when the buffer
    // is shorter than that.
    for (size_t i = 0; i < click && i < radio.size(); ++i) {
        radio[i] += 0.6f;
        if (open + samples.size() + i < radio.size()) radio[open + samples.size() + i] += 0.6f;
    }
    BandPass(radio, sampleRate);
    // Filtering can push peaks past the input's range, so the clamp has to come last.
    for (float& s : radio) s = Mathf::Clamp(s, -1.0f, 1.0f);
    samples.swap(radio);
}

}  // namespace platform
