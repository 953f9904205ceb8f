#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
}

// Hands a detachable magazine between the weapon and the left hand during a reload animation,
// whose events call the two operations.
class MagParenting : public platform::Component {
public:
    PLATFORM_MESSAGES

    platform::Ref<platform::GameObject> leftHand;
    platform::Ref<platform::GameObject> gun;
    platform::Ref<platform::GameObject> mag;
    platform::Vector3 magPosition;             // local pose back in the gun
    platform::Vector3 magRotation;
    platform::Vector3 magPositionLeftparent;   // local pose in the left hand
    platform::Vector3 magRotationLeftParent;
    bool changeLeftPosition = true;
    bool changeRightPosition = true;

    // The magazine goes to the left hand, keeping its world pose, then takes its pose there.
    void ParentLeftHand();
    // The magazine goes back into the gun the same way.
    void ParentRighthand();
};
