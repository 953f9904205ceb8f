#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

// A light source at its object's pose; spot and directional lights shine along forward (+z).
class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // metres, point and spot lights
    float spotAngle = 30.0f;  // full cone angle, degrees
    // The rooms a point or spot light shines in (bit 0 is outdoors, the level numbers the rest):
    // it lights only renderers that share one of them, so no lamp shines through a wall.
    uint32_t roomMask = ~0u;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
