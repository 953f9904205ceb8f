#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/input/ControlScheme.h"
#include "platform/input/InputActions.h"
#include "platform/ui/HelpSheet.h"

namespace platform {
class FloatingJoystick;
}
// The game's actions (foundation/GameAction.h); the app above content sees only this name.
enum class GameAction : int;

namespace content {

// The desktop actions, named once: each one's name, default keys and buttons, and its line in
// the controls help, with the rows that describe the touch scheme's on-screen controls. The
// engine's input holds the live bindings: Install writes these defaults there at start-up, and a
// rebinding writes that same table by action name; the help is drawn from whatever is bound.
class ActionTable {
public:
    // Tester: bound on every scheme but listed in no help (a tool for testing, not a control).
    enum class Shown { Desktop, Touch, Both, Tester };

    struct Entry {
        const char* name;            // how saved bindings name the action ("jump")
        bool isAction;               // false: a help row for a control that is no action (the mouse's look)
        GameAction action;
        std::array<platform::InputBinding, platform::InputActions::kMaxBindings> keys;   // defaults
        const char* control;         // what the help shows when nothing is bound ("Mouse", "Left half")
        const char* help;
        Shown shown;
    };

    static std::span<const Entry> Entries();
    // The entry of an action's name, or null.
    static const Entry* Find(std::string_view name);

    // Writes every action's default bindings, replacing what was bound.
    static void Install(platform::InputActions& actions);
    // The joystick's desktop push comes from the four movement actions.
    static void BindJoystick(platform::FloatingJoystick& joystick);

    // The controls help of a scheme, from the bindings in force.
    static platform::HelpSheet Help(platform::ControlScheme scheme, const platform::InputActions& actions);
    // The action that closes the game window.
    static int QuitAction();
};

}  // namespace content
