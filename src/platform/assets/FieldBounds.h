#pragma once

#include <cmath>

#include "platform/assets/AssetLimits.h"

namespace platform {

// The bounds and unit of one editor field, as in {.min = 0, .unit = "s"}. The bounds are
// inclusive and checked on the value as written; the unit is what the docs print beside it.
struct FieldBounds {
    double min = -HUGE_VAL;
    double max = HUGE_VAL;
    const char* unit = "";

    AssetLimits limits() const { return {min, max}; }
};

}  // namespace platform
