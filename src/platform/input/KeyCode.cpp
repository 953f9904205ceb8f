/*
 * Converts between KeyCode values and their names through one table indexed by enum value. Going
 * from key to name is a direct lookup; going from name to key is a scan that ignores case, with a
 * shortcut for single digits.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>

namespace platform {

namespace {

// The position in this list is the enum value, so a new key must go in at the same place in both.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "CapsLock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote",
    "Comma", "Period", "Slash",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
};

// The table above must name every key, in enum order; a missed entry shows up here.
static_assert(kNames[static_cast<int>(KeyCode::Z)] == "Z");
// Each check sits at the end of a group, since a missing name shifts all that follow: with one
// letter left out, the entry for Z would read "Alpha0".
static_assert(kNames[static_cast<int>(KeyCode::Alpha9)] == "Alpha9");
static_assert(kNames[static_cast<int>(KeyCode::RightArrow)] == "RightArrow");
static_assert(kNames[static_cast<int>(KeyCode::F12)] == "F12");
static_assert(kNames[static_cast<int>(KeyCode::KeypadPeriod)] == "KeypadPeriod");

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // unsigned casts.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) return false;
    }
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    // Also catches KeyCode::Count, which equals kKeyCodeCount and has no entry.
    if (index < 0 || index >= kKeyCodeCount) return "None";
    return kNames[static_cast<size_t>(index)];
}

KeyCode KeyCodeFromName(std::string_view name) {
    // The table spells digits "Alpha0" and so on, so a lone digit would find no match in the scan;
    // "7" becomes Alpha0 + 7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // "None" is not a key anyone can press.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (EqualsIgnoringCase(name, kNames[static_cast<size_t>(i)])) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

}  // namespace platform
