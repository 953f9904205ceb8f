/*
 * Turns the collider's fields and the object's scale into a Bullet capsule, resizing the existing
 * shape where it can and refusing sizes that are not finite or have almost no radius.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CapsuleShape.h"

namespace platform {

bool CapsuleCollider::BuildShape(Vector3 lossyScale) {
    builtRadius_ = radius;
    builtHeight_ = height;
    builtDirection_ = direction;
    builtCenter_ = center;
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const float s[3] = {std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)};
    // The larger scale across the axis wins, since a capsule's cross-section must stay round.
    const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float r = std::fabs(radius) * radial;
    const float length = std::fabs(height) * s[axis];
    if (!std::isfinite(r) || !std::isfinite(length) || !center.IsFinite() || r < 1e-6f) return false;
    // Height 2 and radius 0.5 at scale 1 leave 0.5 from the centre to each cap's centre.
    const float halfHeight = std::max(0.0f, length * 0.5f - r);
    auto* capsule = static_cast<CapsuleShape*>(shape_.get());
    // Resize cannot turn a capsule, so a new axis needs a new shape.
    if (!capsule || capsule->axis() != axis) {
        shape_ = std::make_unique<CapsuleShape>(axis, r, halfHeight);
    } else {
        capsule->Resize(r, halfHeight);
    }
    return true;
}

}  // namespace platform
