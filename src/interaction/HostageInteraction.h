#pragma once

#include "interaction/Interactable.h"

class Hostage;

// A civilian's arrest box: offered once the civilian's hands are up (the surrender clip's
// CanInteractTrue), withdrawn by the arrested state's entry. A press holsters the player's
// weapon and freezes the player; a second later "StartAnimation" requests the arrested
// state. The draw at 2 s and the release at 2.7 s are the player's own delayed calls, so a
// civilian removed meanwhile cannot leave the player frozen; "StartAnimation" goes with it.
class HostageInteraction : public Interactable {
public:
    PLATFORM_MESSAGES

    static constexpr float kStateDelay = 1.0f;

    platform::Ref<Hostage> hostage;

    HostageInteraction() { canInteract = false; }
    void Start() override { canInteract = false; }

    void StartAnimation();

protected:
    void Interact() override;
};
