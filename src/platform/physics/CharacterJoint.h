#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btConeTwistConstraint;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// A ragdoll joint: ties the Rigidbody on its own object to connectedBody (or, without one,
// to the point of the world where it stands) at a shared pivot, leaving a cone of swing and
// a range of twist about `axis`. It is a Bullet cone-twist constraint, and the two bodies it
// joins no longer collide with each other.
//
// The joint takes hold at the first physics step at which both bodies simulate (dynamic,
// enabled, active), with the bodies' poses of that moment as its rest pose, and keeps that
// rest pose while it lives. It lets go while either body stops simulating and takes hold
// again (at the same rest pose) when they are back; destroying either body is safe, and a
// joint whose connected body was destroyed stays loose.
//
// Dynamic bodies pull their world poses each step, so ragdoll bones are siblings (children
// of the ragdoll's root, not of one another) and the joints carry the hierarchy.
class CharacterJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;                  // the pivot, in this object's local frame
    Vector3 axis = Vector3::right(); // the twist axis, in this object's local frame
    float swingLimit = 45.0f;        // degrees off the axis, either way
    float twistLimit = 30.0f;        // degrees about the axis, either way

    CharacterJoint();
    ~CharacterJoint() override;

    // True while the constraint is in the physics world.
    bool holding() const { return inBullet_; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;  // the bodies the constraint was made for (compared, never read)
    Rigidbody* bodyB_ = nullptr;
    int index_ = -1;
    bool inBullet_ = false;
    bool hasRestPose_ = false;
    // The joint's frame in each body's local space, fixed when it first took hold.
    Vector3 framePositionA_, framePositionB_;
    Quaternion frameRotationA_, frameRotationB_;
};

}  // namespace platform
