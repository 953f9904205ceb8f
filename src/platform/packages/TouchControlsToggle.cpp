/*
 * Compares the object's own active flag with the current scheme, so SetActive is called only when
 * they differ.
 */
#include "platform/packages/TouchControlsToggle.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace platform {

void TouchControlsToggle::Apply() {
    if (!controls) return;
    const bool touch = Input::controlScheme() == ControlScheme::Touch;
    if (controls->activeSelf() != touch) controls->SetActive(touch);
}

}  // namespace platform
