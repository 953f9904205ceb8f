/*
 * Builds the text shown for a binding: a digit key as its digit, other keys as their KeyCode name
 * with spaces, mouse buttons from a table or by number.
 */
#include "platform/input/InputBinding.h"

#include <cctype>

namespace platform {

namespace {

constexpr const char* kButtonLabels[] = {"Left button", "Right button", "Middle button", "Back button",
                                         "Forward button"};

// "LeftShift" -> "Left Shift", "Keypad0" -> "Keypad 0"; "F1" stays whole.
std::string Spaced(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 4);
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const auto prev = i > 0 ? static_cast<unsigned char>(name[i - 1]) : 0;
        // Only a lower-case letter before a capital or digit earns a space, so "PageUp" gives
        // "Page Up" while "F12" has no such spot.
        if (i > 0 && std::islower(prev) && (std::isupper(c) || std::isdigit(c))) out += ' ';
        out += name[i];
    }
    return out;
}

}  // namespace

std::string InputBinding::Label() const {
    switch (device) {
        case Device::Key: {
            // Relies on Alpha0 to Alpha9 being consecutive in the enum: Alpha7 is 7 past Alpha0
            // and gives "7".
            if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)
                return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Alpha0))));
            return Spaced(KeyCodeName(key));
        }
        case Device::MouseButton:
            if (button >= 0 && button < static_cast<int>(std::size(kButtonLabels))) return kButtonLabels[button];
            return "Mouse button " + std::to_string(button);
        case Device::None:
            break;
    }
    return {};
}

}  // namespace platform
