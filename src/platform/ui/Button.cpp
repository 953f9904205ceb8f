#include "platform/ui/Button.h"

namespace platform {

bool Button::OnPointerDown(const PointerEvent& event) {
    (void)event;
    if (!IsInteractable()) return false;
    ++pressCount_;
    onPointerDown.Invoke();
    return true;
}

void Button::OnPointerUp(const PointerEvent& event, bool releasedOver) {
    (void)event;
    if (pressCount_ > 0) --pressCount_;
    // The release always comes, so a held action ends; the click needs the finger to still be
    // on this button and the button to still accept it.
    onPointerUp.Invoke();
    if (releasedOver && IsInteractable()) onClick.Invoke();
}

void Button::OnDisable() {
    Selectable::OnDisable();
    pressCount_ = 0;
}

}  // namespace platform
