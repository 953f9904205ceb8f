#pragma once

#include "interaction/Interactable.h"

// On a suspect's gun: offered once the gun is dropped or its suspect arrested. A press
// secures it: one more weapon on the scoreboard, and the gun leaves the scene.
class PickUpGun : public Interactable {
public:
    PickUpGun() { canInteract = false; }

protected:
    void Interact() override;
};
