#pragma once

#include "interaction/Interactable.h"

class EnemyAI;

// A suspect's arrest box: offered once the suspect's hands are up (its CanInteractTrue
// event), withdrawn by the arrested state's entry. A press holsters the player's weapon,
// marks the suspect arrested at once (its clip events go quiet) and freezes the player; a
// second later "StartAnimation" requests the arrested state, whose entry counts the arrest.
// The draw at 2 s and the release at 2.7 s are the player's own delayed calls, so a suspect
// removed meanwhile cannot leave the player frozen; "StartAnimation" goes with it.
class HostileInteraction : public Interactable {
public:
    PLATFORM_MESSAGES

    static constexpr float kStateDelay = 1.0f;

    platform::Ref<EnemyAI> hostile;

    HostileInteraction() { canInteract = false; }
    void Start() override;

    void StartAnimation();

protected:
    void Interact() override;
};
