#pragma once

#include "platform/math/Color.h"

namespace platform {

// Scene-wide lighting that belongs to no light: the ambient term every surface gets, so faces
// turned away from every light are still readable. With hemisphere on, a surface facing up gets
// the sky's colour, one facing down the ground's, and one facing sideways their mean; otherwise
// every surface gets ambientLight.
class RenderSettings {
public:
    static inline Color ambientLight{0.32f, 0.33f, 0.36f, 1.0f};
    static inline bool hemisphere = false;
    static inline Color ambientSky{0.36f, 0.38f, 0.42f, 1.0f};
    static inline Color ambientGround{0.24f, 0.22f, 0.2f, 1.0f};
};

}  // namespace platform
