#pragma once

namespace platform {

// How the player controls the game. Touch: real touch events, or the mouse standing in for
// one finger, driving the on-screen joystick, the look half of the screen and the buttons.
// Desktop: keyboard (WASD feeds the joystick's values) and mouse look with the cursor captured.
enum class ControlScheme { Desktop, Touch };

}  // namespace platform
