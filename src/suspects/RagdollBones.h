#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// On a ragdoll: its bones, in the order and number of the animated body's bones, parents
// (in the joint chain) first, so a dead character's pose can be copied onto it bone by bone.
class RagdollBones : public platform::Component {
public:
    std::vector<platform::Ref<platform::Transform>> ragdollBones;
};
