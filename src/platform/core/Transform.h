#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. The local pose is plain
// data; the world pose is derived from the parents when read.
class Transform final : public Component {
public:
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::one();

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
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
    Vector3 lossyScale() const;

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
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

private:
    friend class GameObject;
    friend class Engine;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 eulerHint_;
    Quaternion eulerHintFor_;
    bool hasEulerHint_ = false;
};

}  // namespace platform
