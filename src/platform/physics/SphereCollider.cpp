/*
 * Sizes a Bullet sphere from the collider's radius and scale, refusing results that are not finite
 * or nearly zero.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace platform {

bool SphereCollider::BuildShape(Vector3 lossyScale) {
    // Recorded before the checks, so ShapeOutdated compares with the last attempt, even a refused
    // one.
    builtRadius_ = radius;
    builtCenter_ = center;
    const float s = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
    const float r = std::fabs(radius) * s;
    if (!std::isfinite(r) || !center.IsFinite() || r < 1e-6f) return false;
    if (!shape_) shape_ = std::make_unique<btSphereShape>(r);
    static_cast<btSphereShape*>(shape_.get())->setUnscaledRadius(r);
    return true;
}

}  // namespace platform
