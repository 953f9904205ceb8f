#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace platform {

// The on-screen stick that moves the player. In the touch scheme it appears wherever a touch
// begins on the left half of the screen (unless the touch landed on a UI element), follows
// that finger, and gives the handle's offset from where it appeared over its radius as
// Horizontal and Vertical, each in [-1, 1] with the pair never longer than 1. Inside the dead
// zone, and once the finger lifts, both read 0. In the desktop scheme four of the game's
// actions push it forward, back, left and right (the game names them and binds their keys).
// It updates before the game's components, so they read this frame's values.
class FloatingJoystick : public Component {
public:
    // editor
    float radius = 100.0f;     // pixels from the centre to the edge of the stick's travel
    float deadZone = 0.1f;     // fraction of the radius that reads as no input
    // desktop: the actions that push the stick (InputActions ids; -1 pushes nothing)
    int forwardAction = -1;
    int backAction = -1;
    int leftAction = -1;
    int rightAction = -1;

    // run time
    int fingerId = -1;         // the finger holding the stick, -1 when none
    bool shown = false;        // the stick is on screen (for drawing)
    Vector2 origin;            // where the stick appeared, pixels
    Vector2 handle;            // where the handle is drawn, pixels (within radius of origin)

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    Vector2 Direction() const { return input_; }

    void Update() override;
    void OnDisable() override;
    int UpdateOrder() const override { return -1000; }

private:
    void ReadTouches();
    void ReadActions();
    void Release();
    Vector2 Shape(Vector2 offsetOverRadius) const;

    Vector2 input_;
};

}  // namespace platform
