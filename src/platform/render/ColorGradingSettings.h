#pragma once

#include "platform/math/Color.h"

namespace platform {

class FieldTable;

// A colour look over the whole picture (the under-door camera's feed switches it on).
struct ColorGradingSettings {
    static const FieldTable& Fields();  // the values a level's effects may set

    bool enabled = false;
    float saturation = 0.0f;  // -100 grey to 100 doubled
    float contrast = 0.0f;    // -100 to 100
    float temperature = 0.0f;
    Color colorFilter = Color::white();
};

}  // namespace platform
