#pragma once

// What a player can ask for from the keyboard and mouse. Game code reads these through
// platform::Input::GetAction / GetActionDown / GetActionUp, never a key code, so a rebinding
// reaches every reader. content::ActionTable gives each its name, default keys and help line.
// Saved bindings name actions by the table's names, not by these numbers; new actions (fire,
// reload, switch weapon, the squad's orders) go before Count.
enum class GameAction : int {
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    Run,
    Crouch,
    Jump,
    PeekLeft,
    PeekRight,
    Aim,
    Warn,
    Help,
    Quit,
    Interact,
    Settings,   // a mission: open the settings panel
    DebugKill,
    Fire,       // pressed: one pull of the trigger; held: automatic fire
    Count
};
