#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

// On a ragdoll: its bones, in the order and number of the animated body's bones, parents
// (in the joint chain) first, so a dead character's pose can be copied onto it bone by bone.
class RagdollBones : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> ragdollBones;

    // A character's death: the ragdoll (under ragdollSet, which may be gone) takes the animated
    // bones' world pose, bone by bone as far as both lists go, is switched on and handed to the
    // holder with its world pose kept, so it stays when the character is removed.
    static void Release(const std::vector<platform::Ref<platform::Transform>>& bones, const RagdollBones* ragdollSet,
                        platform::GameObject* ragdoll, platform::Transform* holder);
};
