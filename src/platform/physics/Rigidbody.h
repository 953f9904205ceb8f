#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btRigidBody;
class btCompoundShape;

namespace platform {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the physics step
    Acceleration,    // m/s^2, over the step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// How a moving body finds what it hits. Discrete tests where the body stands after each
// substep, so a small fast body (a thrown grenade) can pass through a thin wall between two
// of them; Continuous also sweeps the body between its poses and stops it at the first solid.
enum class CollisionDetectionMode { Discrete, Continuous };

// Makes its object (and the colliders on it and its children) a rigid body. A dynamic body
// is moved by the physics step and writes its pose back to its transform; a kinematic one
// is moved by its transform only and pushes dynamic bodies out of its way. The body's
// shape is made of the solid (non-trigger) colliders that belong to it; without any it
// still falls, it just touches nothing.
//
// Angular velocities and torques are in radians per second, as physics engines have them.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;            // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    Rigidbody();
    ~Rigidbody() override;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Torque in the body's own frame.
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;

    bool dynamic() const { return !isKinematic; }

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    int index_ = -1;
    bool inBullet_ = false;
    bool shapeDirty_ = true;
    bool builtKinematic_ = false;
    float builtMass_ = -1.0f;
    // The sweep radius the continuous mode last set: 0 while discrete.
    float builtSweepRadius_ = 0.0f;
    // Pushes waiting for the next step: forces act over the whole step (every substep).
    Vector3 pendingForce_;
    Vector3 pendingAcceleration_;
    Vector3 pendingImpulse_;            // linear, newton-seconds
    Vector3 pendingVelocityChange_;
    Vector3 pendingTorque_;
    Vector3 pendingAngularAcceleration_;
    Vector3 pendingAngularImpulse_;
    Vector3 pendingAngularVelocityChange_;
    Vector3 setVelocity_;
    Vector3 setAngularVelocity_;
    bool hasSetVelocity_ = false;
    bool hasSetAngularVelocity_ = false;
    // The pose the step last wrote to the transform, to notice when game code moves it.
    Vector3 pulledPosition_;
    Quaternion pulledRotation_;
};

}  // namespace platform
