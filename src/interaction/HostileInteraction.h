#pragma once

#include "platform/core/Component.h"

// A suspect's arrest box: offered once the suspect's hands are up (its CanInteractTrue
// event), withdrawn when the arrest has run. The arrest itself comes with the arrests.
class HostileInteraction : public platform::Component {
public:
    bool canInteract = false;
};
