#pragma once

#include <string>

#include "platform/input/KeyCode.h"

namespace platform {

// One key or mouse button that triggers an action. Plain data, so a binding table can be a
// constant array and a rebinding can overwrite one in place.
struct InputBinding {
    enum class Device : unsigned char { None, Key, MouseButton };

    Device device = Device::None;
    KeyCode key = KeyCode::None;
    int button = -1;   // 0 left, 1 right, 2 middle, 3 and 4 side

    static constexpr InputBinding Key(KeyCode k) { return {Device::Key, k, -1}; }
    static constexpr InputBinding Mouse(int b) { return {Device::MouseButton, KeyCode::None, b}; }

    bool bound() const { return device != Device::None; }
    bool operator==(const InputBinding&) const = default;

    // What a player reads on the key or the mouse: "W", "Left Shift", "Up Arrow", "1",
    // "Right button". Empty for no binding.
    std::string Label() const;
};

}  // namespace platform
