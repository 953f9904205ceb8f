#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A box of size (full extents) around center, both in the object's local frame. Size and
// centre may change at run time (the gunshot and shout volumes grow and shrink); a box with
// a zero extent is empty and overlaps nothing.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();
    Vector3 center;

protected:
    bool BuildShape(Vector3 lossyScale) override;
    bool ShapeOutdated() const override { return size != builtSize_ || center != builtCenter_; }
    Vector3 LocalCenter() const override { return builtCenter_; }
    bool BuiltEmpty() const override { return builtEmpty_; }

private:
    bool builtEmpty_ = false;
    Vector3 builtSize_{-1.0f, -1.0f, -1.0f};
    Vector3 builtCenter_;
};

}  // namespace platform
