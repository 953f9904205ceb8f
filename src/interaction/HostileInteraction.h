#pragma once

#include "interaction/Interactable.h"

class EnemyAI;

// A suspect's arrest box: offered once the suspect's hands are up (its CanInteractTrue
// event), withdrawn when the arrest has run. Pressing it to arrest comes with the arrests;
// until then it is only offered and withdrawn, and a press does nothing.
class HostileInteraction : public Interactable {
public:
    platform::Ref<EnemyAI> hostile;

    HostileInteraction() { canInteract = false; }
};
