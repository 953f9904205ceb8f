#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A sphere around center; the radius scales with the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vector3 center;

protected:
    bool BuildShape(Vector3 lossyScale) override;
    bool ShapeOutdated() const override { return radius != builtRadius_ || center != builtCenter_; }
    Vector3 LocalCenter() const override { return builtCenter_; }

private:
    float builtRadius_ = -1.0f;
    Vector3 builtCenter_;
};

}  // namespace platform
