#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

namespace platform {

// A control that pointers press: the base of Button and Slider. The UI system routes a press to
// the nearest active and enabled selectable at or above the graphic it hit; a selectable that is
// not interactable still takes the press away from what lies below it, but acts on nothing.
class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

    // Routing from the UI system. OnPointerDown returns whether the control took the press; a
    // control that took it gets that pointer's moves and exactly one OnPointerUp, with
    // releasedOver telling whether the pointer came up over this control (false when the press
    // was cancelled).
    virtual bool OnPointerDown(const PointerEvent& event) { (void)event; return false; }
    virtual void OnPointerMove(const PointerEvent& event) { (void)event; }
    virtual void OnPointerUp(const PointerEvent& event, bool releasedOver) { (void)event; (void)releasedOver; }

    // A control that is switched off or hidden while pressed is released at once, so that a
    // held action (firing, running, a timed interaction) never stays on without its finger.
    void OnDisable() override;
};

}  // namespace platform
