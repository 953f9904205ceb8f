#include "platform/physics/BoxCollider.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "platform/physics/BulletMath.h"

namespace platform {

namespace {

// A Bullet box resized in place. Its margin shrinks with thin boxes (a door leaf), since
// Bullet's default margin would be thicker than the leaf itself.
class ResizableBox : public btBoxShape {
public:
    ResizableBox() : btBoxShape(btVector3(0.5f, 0.5f, 0.5f)) {}
    void Resize(const btVector3& halfExtents) {
        m_localScaling.setValue(1.0f, 1.0f, 1.0f);
        setMargin(CONVEX_DISTANCE_MARGIN);
        setSafeMargin(halfExtents);
        const btScalar m = getMargin();
        m_implicitShapeDimensions = halfExtents - btVector3(m, m, m);
    }
};

constexpr float kMinExtent = 1e-6f;

}  // namespace

bool BoxCollider::BuildShape(Vector3 lossyScale) {
    builtSize_ = size;
    builtCenter_ = center;
    builtEmpty_ = false;
    const Vector3 half{std::fabs(size.x * lossyScale.x) * 0.5f, std::fabs(size.y * lossyScale.y) * 0.5f,
                       std::fabs(size.z * lossyScale.z) * 0.5f};
    if (!half.IsFinite() || !center.IsFinite()) return false;
    // A box with no depth in some direction holds nothing: an idle sound volume is such a box.
    if (half.x < kMinExtent || half.y < kMinExtent || half.z < kMinExtent) {
        builtEmpty_ = true;
        return false;
    }
    if (!shape_) shape_ = std::make_unique<ResizableBox>();
    static_cast<ResizableBox*>(shape_.get())->Resize(ToBt(half));
    return true;
}

}  // namespace platform
