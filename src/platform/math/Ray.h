/*
 * A ray whose constructor normalises its direction, so GetPoint's distance is a true length unless
 * that direction is zero.
 */
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // normalised on construction

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
