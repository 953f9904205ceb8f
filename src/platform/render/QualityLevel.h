#pragma once

#include <string>

namespace platform {

// One graphics quality preset.
struct QualityLevel {
    std::string name;
    float resolutionScale = 1.0f;  // fraction of the window's pixels drawn
    int antiAliasing = 0;          // MSAA samples: 0, 2, 4 or 8
    bool shadows = true;
};

}  // namespace platform
