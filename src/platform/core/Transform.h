#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. The local pose reads as
// plain data; the world pose, rotation, scale and matrix are cached and computed again only
// after this transform or one of its parents changed (see docs/architecture.md).
class Transform final : public Component {
public:
    // A local pose value. It reads and converts as the value itself; assigning it (whole, or
    // through its compound operators) marks the world pose of the transform and its children
    // stale. Write whole values: a component written on its own (`localPosition.x = 1`) is
    // not seen by the cache.
    template <class T>
    class Field : public T {
    public:
        Field(Transform* owner, T value) : T(value), owner_(owner) {}
        Field(const Field&) = delete;
        Field& operator=(const Field& other) { return *this = static_cast<const T&>(other); }
        Field& operator=(const T& value) {
            static_cast<T&>(*this) = value;
            owner_->PoseChanged();
            return *this;
        }
        Field& operator+=(const T& o) { return *this = static_cast<const T&>(*this) + o; }
        Field& operator-=(const T& o) { return *this = static_cast<const T&>(*this) - o; }
        Field& operator*=(float s) { return *this = static_cast<const T&>(*this) * s; }
        Field& operator/=(float s) { return *this = static_cast<const T&>(*this) / s; }
        void Normalize() { *this = static_cast<const T&>(*this).normalized(); }
        float operator[](int i) const { return T::operator[](i); }

    private:
        Transform* owner_;
    };

    Field<Vector3> localPosition{this, Vector3::zero()};
    Field<Quaternion> localRotation{this, Quaternion::identity()};
    Field<Vector3> localScale{this, Vector3::one()};

    Vector3 position() const {
        if (stale_ & kPosition) RefreshPosition();
        CheckCache();
        return worldPosition_;
    }
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const {
        if (stale_ & kRotation) RefreshRotation();
        CheckCache();
        return worldRotation_;
    }
    void SetRotation(Quaternion worldRotation);
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion r) {
        localPosition = p;
        localRotation = r;
    }

    // A local rotation set from Euler angles reads back as exactly those angles brought into
    // [0, 360) until the rotation is changed another way; otherwise it reads by conversion.
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Vector3 lossyScale() const {
        if (stale_ & kScale) RefreshScale();
        CheckCache();
        return worldScale_;
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    Transform* parent() const { return parent_; }
    Transform* root();
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_[static_cast<size_t>(index)]; }
    // A child by name, or by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const {
        return Quaternion::Inverse(rotation()) * worldDirection;
    }
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;
    Matrix4x4 localToWorldMatrix() const {
        if (stale_ & kMatrix) RefreshMatrix();
        CheckCache();
        return worldMatrix_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

    // Changes whenever the world pose of this transform may have changed: by its own local
    // pose, a parent's, or a new parent. A reader that keeps a copy of the world pose (the
    // physics world) compares it with the value it saw last and skips the work when equal.
    uint32_t poseVersion() const { return poseVersion_; }

private:
    friend class GameObject;
    friend class Engine;

    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kAll = 15 };

    // Marks this transform and its children stale. A transform already marked has its
    // children marked too (a read clears the mark along the chain it walks), so the walk
    // down stops there.
    void PoseChanged();
    Vector3 WalkPosition() const;
    Quaternion WalkRotation() const;
    Vector3 WalkScale() const;
    Matrix4x4 WalkMatrix() const;
    void RefreshPosition() const;
    void RefreshRotation() const;
    void RefreshScale() const;
    void RefreshMatrix() const;
    // Clears the marks of this transform and its parents after a value was derived from them.
    void Unmark() const;
#ifdef NDEBUG
    void CheckCache() const {}
#else
    // Checked builds compare each cached read with the value computed from scratch.
    void CheckCache() const;
#endif

    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    mutable Matrix4x4 worldMatrix_;
    mutable uint8_t stale_ = kAll;   // which cached values are out of date
    mutable bool marked_ = true;     // this and every descendant have all values out of date
    uint32_t poseVersion_ = 0;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 eulerHint_;
    Quaternion eulerHintFor_;
    bool hasEulerHint_ = false;
};

}  // namespace platform
