#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace platform {

class FieldTable;

// Darkened screen edges (the player's bleeding drives the intensity).
struct VignetteSettings {
    static const FieldTable& Fields();  // the values a level's effects may set

    bool enabled = true;
    float intensity = 0.0f;  // 0: no effect, 1: edges fully coloured
    float smoothness = 0.2f;
    Color color = Color::black();
    Vector2 center{0.5f, 0.5f};  // viewport point
};

}  // namespace platform
