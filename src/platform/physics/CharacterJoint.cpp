#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
    if (world_) world_->Unregister(*this);
}

void CharacterJoint::OnEnable() {
    // A joint switched on again takes the bodies' poses of that moment as its rest pose.
    hasRestPose_ = false;
    PhysicsWorld::Of(gameObject().engine()).Register(*this);
}

void CharacterJoint::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace platform
