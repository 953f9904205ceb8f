#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A capsule around center: height is the full length including both caps (a height below
// twice the radius gives a sphere), direction the local axis it lies along (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Vector3 center;

protected:
    bool BuildShape(Vector3 lossyScale) override;
    bool ShapeOutdated() const override {
        return radius != builtRadius_ || height != builtHeight_ || direction != builtDirection_ ||
               center != builtCenter_;
    }
    Vector3 LocalCenter() const override { return builtCenter_; }
    bool RebuildsInPlace() const override { return direction == builtDirection_; }

private:
    float builtRadius_ = -1.0f;
    float builtHeight_ = -1.0f;
    int builtDirection_ = -1;
    Vector3 builtCenter_;
};

}  // namespace platform
