#pragma once

namespace platform {

enum class CursorLockMode {
    None,      // free, as in menus
    Locked,    // captured for mouse look: hidden, relative motion only
    Confined,  // kept inside the window
};

// What the game wants the mouse cursor to do. Game code writes these; the window reads them
// every frame and applies them to the platform (relative mouse mode, visibility).
class Cursor {
public:
    static inline CursorLockMode lockState = CursorLockMode::None;
    static inline bool visible = true;
};

}  // namespace platform
