#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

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
};
