#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

// A push button. onClick runs when a pointer that pressed the button comes up over it while it
// is interactable. Held controls (fire, run, the interaction hold) bind onPointerDown and
// onPointerUp instead: every press that the button took is followed by exactly one release,
// wherever the pointer comes up. Each finger presses on its own: with two fingers on the button,
// each gets its down and up, and `pressed` holds until the last one lifts.
class Button final : public Selectable {
public:
    UIEvent onClick;
    UIEvent onPointerDown;
    UIEvent onPointerUp;

    bool pressed() const { return pressCount_ > 0; }

    bool OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool releasedOver) override;
    void OnDisable() override;

private:
    int pressCount_ = 0;
};

}  // namespace platform
