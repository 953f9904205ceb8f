#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray, line or sphere cast hit. The collider is valid for the frame of the query;
// keep a Ref to it (or to its object) to hold on to it longer.
struct RaycastHit {
    Vector3 point;          // on the surface that was hit (for sphere casts: the contact point)
    Vector3 normal;         // of that surface, facing the query
    float distance = 0.0f;  // from the origin along the direction (sphere casts: travel of the centre)
    Collider* collider = nullptr;

    // The object the hit counts for: the rigid body's object when the collider belongs to
    // one (a Rigidbody on the collider's object or a parent), otherwise the collider's own.
    GameObject* hitObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace platform
