#pragma once

#include "interaction/Interactable.h"

// On a suspect's gun: offered once the gun is dropped or its suspect arrested. Securing it
// with a press comes with the arrests; until then a press does nothing.
class PickUpGun : public Interactable {
public:
    PickUpGun() { canInteract = false; }
};
