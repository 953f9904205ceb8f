/*
 * Ties a collider's life to the physics world: enabling registers it with the engine's world, and
 * disabling or destroying it unregisters it through world_, which is null while no world holds it.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return attached_.get(); }

GameObject& Collider::hitObject() const {
    if (Rigidbody* rb = attached_.get()) return rb->gameObject();
    return gameObject();
}

bool Collider::GetWorldBounds(Vector3& min, Vector3& max) const {
    // A parked trigger passes this test, so it has bounds while inWorld() is false. On failure min
    // and max stay untouched.
    if (!inBullet_ || !object_ || !shape_) return false;
    btVector3 lo, hi;
    shape_->getAabb(object_->getWorldTransform(), lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
    return true;
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject().engine()).Register(*this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace platform
