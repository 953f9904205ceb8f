#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Transform;
}
class DoorMain;

// The stack-up points on one side of a door (each door has two sets, one per side): where the
// officers stack beside the door, approach it, and stand inside the room on this side when the
// squad enters from the other. Officer 0 takes a and a1, officer 1 b and b1; a lone officer b.
class PositionHolder : public platform::Component {
public:
    platform::Ref<platform::Transform> aPosition;
    platform::Ref<platform::Transform> bPosition;
    platform::Ref<platform::Transform> cPosition;
    platform::Ref<platform::Transform> dPosition;
    platform::Ref<platform::Transform> a1Position;
    platform::Ref<platform::Transform> b1Position;
    platform::Ref<DoorMain> door;
    platform::Ref<PositionHolder> Neighbour;  // the set on the other side of the same door
};
