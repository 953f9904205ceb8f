#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace platform {

// Input from SDL. The window pushes every SDL_Event it polls into HandleEvent; the events
// wait here and become input state at the start of the next frame. Needs no window: tests
// build SDL_Event values by hand.
//
// - Touch events (SDL_FINGERDOWN/MOTION/UP) come in normalised window coordinates with y down;
//   they become pixels of the screen with the origin at the bottom-left. SDL's long finger ids
//   are given small ones (the lowest free, from 0), as phones do.
// - In the touch scheme the left mouse button stands in for one finger; SDL's own mouse events
//   made up from touches, and touch events made up from the mouse, are dropped so no finger
//   is seen twice.
// - Keys by their label; key repeats are not new presses.
// - Mouse motion (relative, so it works with the cursor captured) feeds "Mouse X"/"Mouse Y".
// - Losing the window's focus lets go of every key, button and finger this device holds (the
//   window will not hear them let go); what other sources hold, such as a script's keys, stays.
class SdlInputSource final : public InputSource {
public:
    SdlInputSource();

    void HandleEvent(const SDL_Event& event);
    void Poll(InputService& input) override;

    // The window's size in the units of mouse events. When it differs from the screen's size
    // in pixels (high-DPI displays) mouse positions are scaled; 0 means "same as the screen".
    void SetWindowSize(int width, int height);

    static KeyCode KeyFromSdl(SDL_Keycode key);
    // SDL's button number as the input counts buttons (0 left, 1 right, 2 middle, 3 and 4
    // side), -1 for any other.
    static int ButtonFromSdl(Uint8 button);

private:
    static constexpr int kMaxFingers = 16;

    struct Finger {
        bool used = false;
        bool mouse = false;      // the mouse standing in for a finger
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
    };

    void Apply(InputService& input, const SDL_Event& event);
    void ReleaseHeld(InputService& input);
    void ApplyFinger(InputService& input, const SDL_TouchFingerEvent& e);
    void ApplyMouseButton(InputService& input, const SDL_MouseButtonEvent& e);
    void ApplyMouseMotion(InputService& input, const SDL_MouseMotionEvent& e);
    int FindFinger(bool mouse, SDL_TouchID touch, SDL_FingerID finger) const;
    int ClaimFinger(InputService& input, bool mouse, SDL_TouchID touch, SDL_FingerID finger);
    Vector2 MousePixels(int x, int y) const;

    std::vector<SDL_Event> queue_;
    std::array<Finger, kMaxFingers> fingers_{};
    std::array<bool, kKeyCodeCount> keysHeld_{};
    std::array<bool, 5> buttonsHeld_{};
    int windowWidth_ = 0;
    int windowHeight_ = 0;
};

}  // namespace platform
