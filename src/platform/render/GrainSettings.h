#pragma once

namespace platform {

// Film grain noise (the under-door camera's feed switches it on).
struct GrainSettings {
    bool enabled = false;
    float intensity = 0.5f;  // 0 to 1
    float size = 1.0f;       // 0.3 to 3
    bool colored = true;
};

}  // namespace platform
