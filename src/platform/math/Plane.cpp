/*
 * Builds planes with normalised normals from a point, an offset or three points, and intersects
 * rays with them.
 */
#include "platform/math/Plane.h"

#include <cmath>

namespace platform {

Plane::Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()) {
    distance = -Vector3::Dot(normal, inPoint);
}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

// Point order picks the facing: (0,0,0), (0,0,1), (1,0,0) gives +y.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : normal(Vector3::Cross(b - a, c - a).normalized()) {
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float vdot = Vector3::Dot(ray.direction, normal);
    const float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) {
        enter = 0.0f;
        return false;
    }
    // Solves the plane equation for origin + direction * enter; a plane behind leaves enter
    // negative.
    enter = ndot / vdot;
    return enter > 0.0f;
}

}  // namespace platform
