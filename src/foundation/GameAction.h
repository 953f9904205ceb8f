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
    Fire,           // pressed: one pull of the trigger, or a grenade's throw; held: automatic fire
    Reload,         // reload keeping the magazine (a shell reload for a shell-fed gun)
    DropReload,     // reload dropping the magazine
    Slot1,          // the inventory's slots, in order
    Slot2,
    Slot3,
    Slot4,
    Slot5,
    Slot6,
    ChemLight,      // drop a chemical light
    Inventory,      // show or hide the inventory panel
    SquadCommand,  // the squad's command mode
    SquadOrder1,   // the order boxes' buttons, by place
    SquadOrder2,
    SquadOrder3,
    SquadOrder4,
    Count
};
