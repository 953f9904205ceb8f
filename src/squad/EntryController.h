#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
}
class PositionHolder;

// On a door's entrance box (tagged "entrance"): the door and its two stack-up sets, of which
// positionHolder2 is the positive side's and positionHolder1 the other's.
class EntryController : public platform::Component {
public:
    platform::Ref<platform::GameObject> door;
    platform::Ref<PositionHolder> positionHolder1;
    platform::Ref<PositionHolder> positionHolder2;

    // True when position lies strictly on the positive side of the door's dividing plane; false
    // on the plane itself and without a door.
    bool GetDoorSide(platform::Vector3 position) const;
};
