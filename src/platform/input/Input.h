#pragma once

#include <string_view>
#include <type_traits>

#include "platform/input/ControlScheme.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace platform {

// What game code asks about this frame's input. Answers come from the current engine's
// InputService; with no engine or no service, or while the service holds the game's input
// back (a full-screen advertisement), every key is up and no finger is down.
class Input {
public:
    static bool GetKey(KeyCode key);        // held this frame
    static bool GetKeyDown(KeyCode key);    // pressed this frame
    static bool GetKeyUp(KeyCode key);      // released this frame
    static bool anyKey();
    static bool anyKeyDown();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The game's actions (see InputActions): held, pressed this frame, released this frame.
    // The game passes its own enumeration; an id nothing is bound to reads false.
    static bool GetAction(int action);
    static bool GetActionDown(int action);
    static bool GetActionUp(int action);
    template <class Action>
        requires std::is_enum_v<Action> && (!std::is_same_v<Action, KeyCode>)
    static bool GetAction(Action action) { return GetAction(static_cast<int>(action)); }
    template <class Action>
        requires std::is_enum_v<Action> && (!std::is_same_v<Action, KeyCode>)
    static bool GetActionDown(Action action) { return GetActionDown(static_cast<int>(action)); }
    template <class Action>
        requires std::is_enum_v<Action> && (!std::is_same_v<Action, KeyCode>)
    static bool GetActionUp(Action action) { return GetActionUp(static_cast<int>(action)); }

    // "Mouse X" and "Mouse Y": the mouse's motion this frame in pixels × 0.1 (up is positive);
    // "Mouse ScrollWheel": wheel notches × 0.1. Any other name reads 0.
    static float GetAxis(std::string_view name);
    static Vector2 mousePosition();          // pixels, origin bottom-left
    static Vector2 mouseScrollDelta();

    static int touchCount();
    static const Touch& GetTouch(int index);
    // Whether the UI's hit test claims this finger (false until the UI installs its test).
    static bool IsTouchOverUI(int fingerId);

    // The app picks the scheme: a window starts in Desktop, --touch selects Touch.
    static ControlScheme controlScheme();
    static void SetControlScheme(ControlScheme scheme);
};

}  // namespace platform
