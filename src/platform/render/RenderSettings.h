#pragma once

#include "platform/math/Color.h"

namespace platform {

// Scene-wide lighting that belongs to no light: the ambient term every surface gets, so faces
// turned away from every light are still readable.
class RenderSettings {
public:
    static inline Color ambientLight{0.32f, 0.33f, 0.36f, 1.0f};
};

}  // namespace platform
