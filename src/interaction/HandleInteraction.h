#pragma once

#include <cstdint>

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform
class Interactable;
class Player;

// On the player's root: looks every frame at what lies under the crosshair, shows its prompt,
// and turns the interaction button into a press or a hold on it; with nothing under the
// crosshair the button shouts a warning.
//
// The button's press runs WarnMobile and its release HoldInteractionFalse (bound on the HUD);
// on the desktop the "interact" action does the same, read here because the player's own input
// step does not run in the under-door view.
//
// A hold counts on the handler, not on the object: the count pauses while the crosshair rests
// on nothing actionable, carries on against another object's time and action, and ends when the
// object under the crosshair stops offering its action. Once the player is dead the handler
// hides the prompt, empties the indicator, ends any hold and ignores the button, so nothing can
// change a lost mission's results.
class HandleInteraction : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    // After the player and the interactables' own refresh.
    static constexpr int kUpdateOrder = 20;

    float interactionDistance = 2.5f;                 // reach of the look ray, m
    uint32_t mask = 0;                                // layers the look ray hits
    platform::Ref<platform::GameObject> interactionText;  // the prompt panel
    float interactionProgress = 0.0f;                 // seconds held so far
    platform::Ref<platform::Text> text;               // the prompt's label
    bool interactionComplete = false;                 // a hold completed this frame
    platform::Ref<Player> player;
    platform::Ref<Interactable> interactable1;        // what lies under the crosshair
    bool holdInteraction = false;                     // a hold is in progress
    platform::Ref<platform::Image> indicator;         // the hold's fill

    int UpdateOrder() const override { return kUpdateOrder; }
    void Awake() override;
    void Update() override;

    // Bound to the interaction button's press and release.
    void WarnMobile();
    void HoldInteractionFalse();

    // The look test.
    void GeneralInteraction();

private:
    void ReadDesktopAction();
    void HoldStep();
    void ShowPrompt(const Interactable& target);
    void HidePrompt();
    void SetFill(float amount);
    void EndHold();
};
