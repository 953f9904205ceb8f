/*
 * Looks up a hit's object, transform and body through its collider at the moment of the call,
 * giving null when no collider is set.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace platform {

GameObject* RaycastHit::hitObject() const { return collider ? &collider->hitObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->hitObject().transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace platform
