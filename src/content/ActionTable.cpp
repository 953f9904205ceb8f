/*
 * Holds a fixed table of controls and turns it into input bindings and help rows. Install copies
 * the default keys into the live bindings, and Help later reads the live bindings back, so a help
 * sheet shows rebound keys rather than the defaults. Rows that are no action share the table so
 * the help can list them in order, but they carry GameAction::Count and are kept out of the
 * bindings.
 */
#include "content/ActionTable.h"

#include "foundation/GameAction.h"
#include "platform/packages/FloatingJoystick.h"

namespace content {

namespace {

using platform::InputBinding;
using platform::KeyCode;
using Shown = ActionTable::Shown;

constexpr InputBinding Key(KeyCode k) { return InputBinding::Key(k); }
constexpr InputBinding Mouse(int b) { return InputBinding::Mouse(b); }

// In the order the help lists them.
const ActionTable::Entry kEntries[] = {
    {"moveForward", true, GameAction::MoveForward, {Key(KeyCode::W), Key(KeyCode::UpArrow)}, "", "move forward", Shown::Desktop},
    {"moveBack", true, GameAction::MoveBack, {Key(KeyCode::S), Key(KeyCode::DownArrow)}, "", "move back", Shown::Desktop},
    {"moveLeft", true, GameAction::MoveLeft, {Key(KeyCode::A), Key(KeyCode::LeftArrow)}, "", "move left", Shown::Desktop},
    {"moveRight", true, GameAction::MoveRight, {Key(KeyCode::D), Key(KeyCode::RightArrow)}, "", "move right", Shown::Desktop},
    {"look", false, GameAction::Count, {}, "Mouse", "look (the cursor is captured)", Shown::Desktop},
    {"run", true, GameAction::Run, {Key(KeyCode::LeftShift)}, "", "run while held", Shown::Desktop},
    {"crouch", true, GameAction::Crouch, {Key(KeyCode::C)}, "", "crouch / stand up", Shown::Desktop},
    {"jump", true, GameAction::Jump, {Key(KeyCode::Space)}, "", "jump", Shown::Desktop},
    {"peekLeft", true, GameAction::PeekLeft, {Key(KeyCode::Q)}, "", "peek left", Shown::Desktop},
    {"peekRight", true, GameAction::PeekRight, {Key(KeyCode::E)}, "", "peek right", Shown::Desktop},
    {"fire", true, GameAction::Fire, {Mouse(0)}, "", "fire (hold for automatic fire)", Shown::Desktop},
    {"aim", true, GameAction::Aim, {Mouse(1)}, "", "aim / lower the sights", Shown::Desktop},
    {"warn", true, GameAction::Warn, {Key(KeyCode::V)}, "", "shout a warning", Shown::Desktop},
    {"interact", true, GameAction::Interact, {Key(KeyCode::F)}, "", "act on what you look at (hold for the under-door camera); shout at nothing", Shown::Desktop},
    {"settings", true, GameAction::Settings, {Key(KeyCode::Tab)}, "", "open the settings panel", Shown::Both},
    {"debugKill", true, GameAction::DebugKill, {Key(KeyCode::K)}, "", "kill the suspect under the crosshair", Shown::Tester},
    {"joystick", false, GameAction::Count, {}, "Left half", "touch and drag: the joystick moves you", Shown::Touch},
    {"touchLook", false, GameAction::Count, {}, "Right half", "drag to look around", Shown::Touch},
    {"buttons", false, GameAction::Count, {}, "Buttons", "fire, run, crouch, jump, peek left / right, aim", Shown::Touch},
    {"mouseFinger", false, GameAction::Count, {}, "Mouse", "stands in for one finger", Shown::Touch},
    {"help", true, GameAction::Help, {Key(KeyCode::F1)}, "", "this help", Shown::Both},
    {"quit", true, GameAction::Quit, {Key(KeyCode::Escape)}, "", "quit", Shown::Both},
};

// Both and Tester are settled first, so the last line compares two yes/no answers: a Touch row
// needs the touch scheme, and a Desktop row needs a scheme that is not touch. For example, "jump"
// under Touch gives false == true, so it is left out.
bool ShownIn(Shown shown, platform::ControlScheme scheme) {
    if (shown == Shown::Both) return true;
    if (shown == Shown::Tester) return false;
    return (shown == Shown::Touch) == (scheme == platform::ControlScheme::Touch);
}

// Joins the labels of the live bindings with " / ", so moveForward with its two defaults gives two
// labels with one separator. An action left with no binding reads "(not bound)"; a row that is no
// action shows its control text instead.
std::string KeysText(const ActionTable::Entry& entry, const platform::InputActions& actions) {
    std::string text;
    if (entry.isAction) {
        for (const InputBinding& b : actions.Bindings(static_cast<int>(entry.action))) {
            if (!text.empty()) text += " / ";
            text += b.Label();
        }
    }
    if (text.empty()) text = entry.isAction ? "(not bound)" : entry.control;
    return text;
}

}  // namespace

std::span<const ActionTable::Entry> ActionTable::Entries() { return kEntries; }

// The match is exact and takes in the help rows as well, so a caller that wants to bind the result
// must check isAction: "look" is found but has no action to bind.
const ActionTable::Entry* ActionTable::Find(std::string_view name) {
    for (const Entry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

// Rows that are no action are skipped because their action field is GameAction::Count, which must
// not reach the bindings as an index.
void ActionTable::Install(platform::InputActions& actions) {
    for (const Entry& e : kEntries)
        if (e.isAction) actions.Bind(static_cast<int>(e.action), e.keys);
}

int ActionTable::QuitAction() { return static_cast<int>(GameAction::Quit); }

void ActionTable::BindJoystick(platform::FloatingJoystick& joystick) {
    joystick.forwardAction = static_cast<int>(GameAction::MoveForward);
    joystick.backAction = static_cast<int>(GameAction::MoveBack);
    joystick.leftAction = static_cast<int>(GameAction::MoveLeft);
    joystick.rightAction = static_cast<int>(GameAction::MoveRight);
}

// Rows keep the table's order, so moving an entry in kEntries moves its line in the help.
platform::HelpSheet ActionTable::Help(platform::ControlScheme scheme, const platform::InputActions& actions) {
    platform::HelpSheet sheet;
    sheet.title = scheme == platform::ControlScheme::Touch ? "Touch controls" : "Keyboard and mouse";
    sheet.toggleAction = static_cast<int>(GameAction::Help);
    for (const Entry& e : kEntries)
        if (ShownIn(e.shown, scheme)) sheet.rows.push_back({KeysText(e, actions), e.help});
    return sheet;
}

}  // namespace content
