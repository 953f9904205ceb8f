#pragma once

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace platform {

// A Bullet capsule whose radius and length can change in place, so a crouch or a resize
// keeps the same shape object (and the pairs Bullet holds for it).
class CapsuleShape : public btCapsuleShape {
public:
    CapsuleShape(int axis, float radius, float halfHeight) : btCapsuleShape(radius, 2.0f * halfHeight) {
        m_upAxis = axis;
        Resize(radius, halfHeight);
    }
    void Resize(float radius, float halfHeight) {
        m_localScaling.setValue(1.0f, 1.0f, 1.0f);
        m_implicitShapeDimensions.setValue(radius, radius, radius);
        m_implicitShapeDimensions[m_upAxis] = halfHeight;
        m_collisionMargin = radius;
    }
    int axis() const { return m_upAxis; }
};

}  // namespace platform
