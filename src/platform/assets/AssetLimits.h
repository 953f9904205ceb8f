#pragma once

#include <cmath>

namespace platform {

// Inclusive bounds on a number read from an asset, as in {.min = 0.5} or {.min = 0, .max = 1}.
// They are checked on the value as written, before it is narrowed to int or float.
struct AssetLimits {
    double min = -HUGE_VAL;
    double max = HUGE_VAL;
};

}  // namespace platform
