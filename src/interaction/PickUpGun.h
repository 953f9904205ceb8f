#pragma once

#include "platform/core/Component.h"

// On a suspect's gun: offered once the gun is dropped or its suspect arrested. Securing it
// comes with the arrests.
class PickUpGun : public platform::Component {
public:
    bool canInteract = false;
};
