#pragma once

#include <string>

#include "foundation/InteractionType.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Player;

// The base of everything the player acts on by hand: a door to open, peek or kick, the
// under-door camera, and later arrests, pick-ups, reports and the bomb. HandleInteraction
// shows the prompt of the one under the crosshair and turns the interaction button into a
// press (Normal) or a hold (Hold) on it. A subclass overrides the action its type triggers;
// one configured with the other type offers its prompt and does nothing when acted on.
//
// Interactables update after the player and before HandleInteraction, so a prompt refreshed
// from a door's state is the one the look test shows in the same frame.
class Interactable : public platform::Component {
public:
    PLATFORM_FIELDS

    static constexpr int kUpdateOrder = 10;

    InteractionType interactionType = InteractionType::Normal;
    std::string interactionMessage;     // the prompt while under the crosshair
    float interactionTime = 0.0f;       // seconds a Hold object must be held
    bool canInteract = true;            // the object offers its action now
    platform::Ref<Player> player;

    int UpdateOrder() const override { return kUpdateOrder; }

    // The entry points the handler calls; each runs the matching overridable action.
    void BaseInteract() { Interact(); }
    void BaseHoldInteract() { HoldInteract(); }

protected:
    virtual void Interact() {}
    virtual void HoldInteract() {}

    // Sets the prompt only when it differs, so a message re-set every frame never reallocates.
    void SetMessage(std::string_view message);
};
