#pragma once

namespace platform {

class FieldTable;

// Film grain noise (the under-door camera's feed switches it on).
struct GrainSettings {
    static const FieldTable& Fields();  // the values a level's effects may set

    bool enabled = false;
    float intensity = 0.5f;  // 0 to 1
    float size = 1.0f;       // 0.3 to 3
    bool colored = true;
};

}  // namespace platform
