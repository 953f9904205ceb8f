#include "platform/packages/FloatingJoystick.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace platform {

void FloatingJoystick::Update() {
    if (Input::controlScheme() == ControlScheme::Touch) {
        ReadTouches();
    } else {
        if (fingerId != -1) Release();
        ReadActions();
    }
}

void FloatingJoystick::OnDisable() {
    Release();
    input_ = Vector2::zero();
}

void FloatingJoystick::ReadTouches() {
    const float half = static_cast<float>(Screen::width()) * 0.5f;
    bool held = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (fingerId == -1) {
            // The right half belongs to the look; a touch on a button is the button's.
            if (t.phase != TouchPhase::Began || t.position.x > half || Input::IsTouchOverUI(t.fingerId)) continue;
            fingerId = t.fingerId;
            origin = t.position;
            shown = true;
        }
        if (t.fingerId != fingerId) continue;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
        held = true;
        const float r = radius > 0.0f ? radius : 1.0f;
        input_ = Shape((t.position - origin) / r);
        handle = origin + Vector2::ClampMagnitude(t.position - origin, r);
        break;
    }
    // Lifted, cancelled, or gone without a word (the service let go of everything).
    if (!held) Release();
}

void FloatingJoystick::ReadActions() {
    const float right = Input::GetAction(rightAction) ? 1.0f : 0.0f;
    const float left = Input::GetAction(leftAction) ? 1.0f : 0.0f;
    const float up = Input::GetAction(forwardAction) ? 1.0f : 0.0f;
    const float down = Input::GetAction(backAction) ? 1.0f : 0.0f;
    input_ = Shape(Vector2{right - left, up - down});
}

Vector2 FloatingJoystick::Shape(Vector2 v) const {
    // Diagonals are as long as straight pushes, so moving at an angle is no faster.
    if (v.sqrMagnitude() > 1.0f) v = v.normalized();
    if (v.magnitude() < deadZone) return Vector2::zero();
    return v;
}

void FloatingJoystick::Release() {
    fingerId = -1;
    shown = false;
    input_ = Vector2::zero();
    handle = origin;
}

}  // namespace platform
