#pragma once

#include <vector>

namespace platform {

// Makes speech sound as though it came over a police radio: a squelch click and a breath of
// static before and after it, light saturation, and a telephone band (about 300 to 3,400 Hz,
// each edge a fourth-order Butterworth slope). The clip grows by the squelch at each end.
// Done once, when a line is made, never while sound plays.
class RadioFilter {
public:
    static constexpr double kLowHz = 300.0;
    static constexpr double kHighHz = 3400.0;
    static constexpr double kOpenSeconds = 0.06;   // squelch before the words
    static constexpr double kCloseSeconds = 0.09;  // and after them

    static void Apply(std::vector<float>& samples, int sampleRate);
    // The band alone, in place (no squelch, no saturation).
    static void BandPass(std::vector<float>& samples, int sampleRate);
};

}  // namespace platform
