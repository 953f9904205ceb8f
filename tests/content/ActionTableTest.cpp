/*
 * Holds the table of named controls against the bindings and help sheets made from it. The table
 * is installed into an InputActions, and the help is then built from those live bindings, so a
 * later Bind or Unbind changes the sheet. The checks cover unique names and actions, the complete
 * rows of both control schemes, rebinding, and the return of the defaults on a second install.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/ActionTable.h"
#include "foundation/GameAction.h"
#include "platform/input/InputActions.h"

namespace {

using content::ActionTable;
using platform::ControlScheme;
using platform::HelpSheet;
using platform::InputActions;

// Both columns must match in one row; the right key beside another row's text does not count.
bool HasRow(const HelpSheet& sheet, const std::string& keys, const std::string& text) {
    for (const HelpSheet::Row& row : sheet.rows)
        if (row.keys == keys && row.text == text) return true;
    return false;
}

TEST(ActionTable, NamesEveryActionOnceWithADefaultBinding) {
    std::set<int> actions;
    std::set<std::string> names;
    for (const ActionTable::Entry& e : ActionTable::Entries()) {
        EXPECT_TRUE(names.insert(e.name).second) << "two entries named " << e.name;
        // Compares addresses: Find must hand back the table's own entry, not an equal copy.
        EXPECT_EQ(ActionTable::Find(e.name), &e);
        // Entries that are no action still need a unique name, but have no GameAction to count and
        // may go without a default.
        if (!e.isAction) continue;
        EXPECT_TRUE(actions.insert(static_cast<int>(e.action)).second) << e.name;
        EXPECT_TRUE(e.keys[0].bound()) << e.name << " has no default";
    }
    // Duplicates were refused above, so reaching Count distinct actions means that no action lacks
    // an entry.
    EXPECT_EQ(actions.size(), static_cast<size_t>(GameAction::Count));
    EXPECT_EQ(ActionTable::Find("nothing"), nullptr);
}

TEST(ActionTable, TheHelpOfEachSchemeListsItsActionsFromTheBindingsInForce) {
    InputActions actions;
    ActionTable::Install(actions);
    const HelpSheet desktop = ActionTable::Help(ControlScheme::Desktop, actions);
    EXPECT_EQ(desktop.title, "Keyboard and mouse");
    EXPECT_EQ(desktop.toggleAction, static_cast<int>(GameAction::Help));
    struct Row {
        const char* keys;
        const char* text;
    };
    const Row desktopRows[] = {
        {"W / Up Arrow", "move forward"}, {"S / Down Arrow", "move back"}, {"A / Left Arrow", "move left"},
        {"D / Right Arrow", "move right"}, {"Mouse", "look (the cursor is captured)"},
        {"Left Shift", "run while held"}, {"C", "crouch / stand up"}, {"Space", "jump"}, {"Q", "peek left"},
        {"E", "peek right"}, {"Left button", "fire (hold for automatic fire)"},
        {"Right button", "aim / lower the sights"}, {"V", "shout a warning"},
        {"F", "act on what you look at (hold for the under-door camera); shout at nothing"},
        {"Tab", "open the settings panel"}, {"F1", "this help"}, {"Escape", "quit"},
    };
    // The count catches an extra row, which the search below for each expected row would miss.
    EXPECT_EQ(desktop.rows.size(), std::size(desktopRows));
    for (const Row& r : desktopRows) EXPECT_TRUE(HasRow(desktop, r.keys, r.text)) << r.keys << ": " << r.text;

    const HelpSheet touch = ActionTable::Help(ControlScheme::Touch, actions);
    EXPECT_EQ(touch.title, "Touch controls");
    const Row touchRows[] = {
        {"Left half", "touch and drag: the joystick moves you"}, {"Right half", "drag to look around"},
        {"Buttons", "fire, run, crouch, jump, peek left / right, aim"}, {"Mouse", "stands in for one finger"},
        {"Tab", "open the settings panel"}, {"F1", "this help"}, {"Escape", "quit"},
    };
    EXPECT_EQ(touch.rows.size(), std::size(touchRows));
    for (const Row& r : touchRows) EXPECT_TRUE(HasRow(touch, r.keys, r.text)) << r.keys << ": " << r.text;

    // A rebinding shows in the help; an action left with nothing says so.
    const platform::InputBinding j[] = {platform::InputBinding::Key(platform::KeyCode::J)};
    // Bind replaces what the action had: the row must read exactly "J", so a leftover Space would
    // fail it.
    actions.Bind(static_cast<int>(GameAction::Jump), j);
    actions.Unbind(static_cast<int>(GameAction::Warn));
    const HelpSheet rebound = ActionTable::Help(ControlScheme::Desktop, actions);
    EXPECT_TRUE(HasRow(rebound, "J", "jump"));
    EXPECT_TRUE(HasRow(rebound, "(not bound)", "shout a warning"));
}

TEST(ActionTable, QuitIsEscapeAndInstallingAgainRestoresTheDefaults) {
    InputActions actions;
    const platform::InputBinding j[] = {platform::InputBinding::Key(platform::KeyCode::J)};
    actions.Bind(ActionTable::QuitAction(), j);
    // Install has to drop the J binding, not add Escape beside it, which is why both keys are
    // checked.
    ActionTable::Install(actions);
    EXPECT_TRUE(actions.IsBoundTo(ActionTable::QuitAction(), platform::InputBinding::Key(platform::KeyCode::Escape)));
    EXPECT_FALSE(actions.IsBoundTo(ActionTable::QuitAction(), j[0]));
}

}  // namespace
