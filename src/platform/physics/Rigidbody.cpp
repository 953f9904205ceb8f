/*
 * Gathers velocities and pushes in plain fields without touching the Bullet body, so they can be
 * given before that body is in Bullet. Velocity reads prefer a set value still waiting over
 * Bullet's own. Enabling registers the component with its engine's world; disabling or destroying
 * it unregisters it.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject().engine()).Register(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

Vector3 Rigidbody::velocity() const {
    // After SetVelocity with (0, 5, 0) this reads back (0, 5, 0), even while Bullet still holds
    // the old velocity.
    if (hasSetVelocity_) return setVelocity_;
    return inBullet_ ? FromBt(body_->getLinearVelocity()) : Vector3();
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!v.IsFinite()) return;
    setVelocity_ = v;
    hasSetVelocity_ = true;
}

Vector3 Rigidbody::angularVelocity() const {
    if (hasSetAngularVelocity_) return setAngularVelocity_;
    return inBullet_ ? FromBt(body_->getAngularVelocity()) : Vector3();
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!w.IsFinite()) return;
    setAngularVelocity_ = w;
    hasSetAngularVelocity_ = true;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // A push on a kinematic body is dropped, not kept for when it turns dynamic.
    if (!force.IsFinite() || isKinematic) return;
    switch (mode) {
    // Modes sum separately because mass and step length count differently in each; Force calls of
    // 3 and 4 along one axis leave 7.
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!torque.IsFinite() || isKinematic) return;
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    case ForceMode::VelocityChange: pendingAngularVelocityChange_ += torque; break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    // Uses the rotation at the time of the call, so turning the object later does not redirect the
    // torque.
    AddTorque(transform().rotation() * torque, mode);
}

bool Rigidbody::IsSleeping() const { return inBullet_ && !body_->isActive(); }

void Rigidbody::WakeUp() {
    if (inBullet_) body_->activate(true);
}

}  // namespace platform
