#pragma once

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"

// On a scenery collider: what its surface is. Of the four only wood changes what the player's
// shot does (a splinter puff, a hole and the wood sound); the others are carried for the scene.
class ImpactSelector : public platform::Component {
public:
    PLATFORM_FIELDS

    bool metal = false;
    bool wood = false;
    bool concrete = false;
    bool flesh = false;
};
