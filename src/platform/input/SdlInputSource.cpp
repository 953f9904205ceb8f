/*
 * Holds SDL events in a queue as they arrive and replays them, in order, into an InputService when
 * Poll runs. Each handler turns window units into screen pixels with y up before passing positions
 * on. Alongside the queue it remembers which keys, buttons and fingers it has put down: the index
 * of a finger's slot is the id the input service sees, which ties a press to its later moves and
 * release. The same tables let a loss of focus undo what this source pressed and nothing else.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL2/SDL_touch.h>

#include "platform/core/Screen.h"
#include "platform/input/InputService.h"

namespace platform {

// Poll empties the queue with clear, which keeps the capacity, so the vector grows again only when
// more than the reserved number of events pile up between two polls.
SdlInputSource::SdlInputSource() { queue_.reserve(256); }

// Filters and copies, without touching any input state. A type handled in Apply must be listed
// here too, or it never reaches the queue.
void SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            queue_.push_back(event);
            break;
        case SDL_WINDOWEVENT:
            // Apply takes any queued window event for a loss of focus and does not look at its
            // subtype, so no other window event may be let through here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) queue_.push_back(event);
            break;
        default:
            break;
    }
}

// Negative sizes are stored as 0, which the scaling code reads as a factor of 1.
void SdlInputSource::SetWindowSize(int width, int height) {
    windowWidth_ = width > 0 ? width : 0;
    windowHeight_ = height > 0 ? height : 0;
}

void SdlInputSource::Poll(InputService& input) {
    // The mouse gives up its finger when the game leaves the touch scheme mid-press.
    if (input.controlScheme() != ControlScheme::Touch) {
        // This runs before the queue is replayed, so a motion or release of the left button still
        // waiting there finds no mouse finger and changes the mouse state alone.
        for (size_t i = 0; i < fingers_.size(); ++i) {
            if (fingers_[i].used && fingers_[i].mouse) {
                input.TouchCancel(static_cast<int>(i));
                fingers_[i] = Finger{};
            }
        }
    }
    // Arrival order matters: a press and release queued between two polls must reach the input as
    // down, then up.
    for (size_t i = 0; i < queue_.size(); ++i) Apply(input, queue_[i]);
    queue_.clear();
}

void SdlInputSource::Apply(InputService& input, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            if (down && event.key.repeat != 0) break;
            const KeyCode key = KeyFromSdl(event.key.keysym.sym);
            // Keys without a mapping all come back as None; leaving here keeps them from sharing
            // one held slot.
            if (key == KeyCode::None) break;
            keysHeld_[static_cast<size_t>(key)] = down;
            input.SetKey(key, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ApplyMouseButton(input, event.button);
            break;
        case SDL_MOUSEMOTION:
            ApplyMouseMotion(input, event.motion);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports both axes negated, so a preciseY of -1.5 is turned back into
            // 1.5.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.AddScroll(Vector2{event.wheel.preciseX, event.wheel.preciseY} * flip);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ApplyFinger(input, event.tfinger);
            break;
        case SDL_WINDOWEVENT:
            ReleaseHeld(input);
            break;
        default:
            break;
    }
}

// Lets go by walking this source's own tables, then clears them. A finger's late motion or release
// then finds no slot and is ignored, while a late key release merely sets false again.
void SdlInputSource::ReleaseHeld(InputService& input) {
    for (size_t k = 0; k < keysHeld_.size(); ++k)
        if (keysHeld_[k]) input.SetKey(static_cast<KeyCode>(k), false);
    for (size_t b = 0; b < buttonsHeld_.size(); ++b)
        if (buttonsHeld_[b]) input.SetMouseButton(static_cast<int>(b), false);
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used) input.TouchCancel(static_cast<int>(i));
    keysHeld_.fill(false);
    buttonsHeld_.fill(false);
    fingers_.fill(Finger{});
}

void SdlInputSource::ApplyFinger(InputService& input, const SDL_TouchFingerEvent& e) {
    // SDL can make touches up from the mouse; the mouse is handled as itself.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL's y runs from 0 at the top to 1 at the bottom. On a 1920 by 1080 screen a touch at (0.5,
    // 0.25) becomes (960, 810).
    const Vector2 position{e.x * static_cast<float>(Screen::width()),
                           (1.0f - e.y) * static_cast<float>(Screen::height())};
    int id = FindFinger(false, e.touchId, e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // A second down for a finger already in the table reuses its id. When no id is free the
        // touch is not tracked, and its later motion and release stop at the id check below.
        if (id < 0) id = ClaimFinger(input, false, e.touchId, e.fingerId);
        if (id >= 0) input.TouchDown(id, position);
        return;
    }
    if (id < 0) return;
    if (e.type == SDL_FINGERMOTION) {
        input.TouchMove(id, position);
    } else {
        input.TouchUp(id, position);
        fingers_[static_cast<size_t>(id)] = Finger{};
    }
}

// The result indexes buttonsHeld_, which has five entries, so returning a higher number needs a
// larger array. Right and middle are in the opposite order to SDL's numbering.
int SdlInputSource::ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

void SdlInputSource::ApplyMouseButton(InputService& input, const SDL_MouseButtonEvent& e) {
    // SDL also reports every touch as a mouse click; the touch itself has been seen already.
    if (e.which == SDL_TOUCH_MOUSEID) return;
    const int button = ButtonFromSdl(e.button);
    if (button < 0) return;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const Vector2 position = MousePixels(e.x, e.y);
    // The position goes in before the button, so the press lands where the click happened even if
    // no motion event came first.
    input.SetMousePosition(position);
    buttonsHeld_[static_cast<size_t>(button)] = down;
    input.SetMouseButton(button, down);
    if (button != 0) return;

    // A press claims a finger only in the touch scheme and only if the mouse has none yet. A
    // release checks just the table, so a finger that was claimed gets its TouchUp whatever the
    // scheme is by then.
    int id = FindFinger(true, 0, 0);
    if (down) {
        if (id < 0 && input.controlScheme() == ControlScheme::Touch) {
            id = ClaimFinger(input, true, 0, 0);
            if (id >= 0) input.TouchDown(id, position);
        }
    } else if (id >= 0) {
        input.TouchUp(id, position);
        fingers_[static_cast<size_t>(id)] = Finger{};
    }
}

void SdlInputSource::ApplyMouseMotion(InputService& input, const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    // Relative motion is scaled like positions: with an 800 wide window on a 1600 wide screen, an
    // xrel of 5 counts as 10 pixels.
    const float scaleX = windowWidth_ > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(windowWidth_) : 1.0f;
    const float scaleY =
        windowHeight_ > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(windowHeight_) : 1.0f;
    // Screen y grows upwards, SDL's downwards.
    input.AddMouseMotion(Vector2{static_cast<float>(e.xrel) * scaleX, -static_cast<float>(e.yrel) * scaleY});
    const Vector2 position = MousePixels(e.x, e.y);
    input.SetMousePosition(position);
    const int id = FindFinger(true, 0, 0);
    // The mouse has a finger only while a claimed left press lasts, so plain hovering moves the
    // pointer and no touch.
    if (id >= 0) input.TouchMove(id, position);
}

// Returns the slot index, which is also the finger id, or -1. For the mouse the touch and finger
// arguments are ignored, since it holds at most one slot; a real finger must match on both.
int SdlInputSource::FindFinger(bool mouse, SDL_TouchID touch, SDL_FingerID finger) const {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        const Finger& f = fingers_[i];
        if (!f.used || f.mouse != mouse) continue;
        if (mouse || (f.touch == touch && f.finger == finger)) return static_cast<int>(i);
    }
    return -1;
}

int SdlInputSource::ClaimFinger(InputService& input, bool mouse, SDL_TouchID touch, SDL_FingerID finger) {
    // The lowest id that neither a finger here nor a touch still being reported holds: an id
    // whose Ended is showing this frame is not handed to a new finger until it has gone.
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i].used || input.IsFingerInUse(static_cast<int>(i))) continue;
        fingers_[i] = Finger{true, mouse, touch, finger};
        return static_cast<int>(i);
    }
    // Every slot is taken or still being reported; callers then drop the press.
    return -1;
}

// The extra 1 puts window row 0 on the topmost pixel row: unscaled on a 1080 high screen, y 0
// gives 1079 and y 1079 gives 0.
Vector2 SdlInputSource::MousePixels(int x, int y) const {
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const float scaleX = windowWidth_ > 0 ? width / static_cast<float>(windowWidth_) : 1.0f;
    const float scaleY = windowHeight_ > 0 ? height / static_cast<float>(windowHeight_) : 1.0f;
    return Vector2{static_cast<float>(x) * scaleX, height - 1.0f - static_cast<float>(y) * scaleY};
}

// The ranges are mapped by offset, so SDLK_c becomes KeyCode::A plus 2. This relies on the
// letters, digits, F1 to F12 and Keypad1 to Keypad9 each being consecutive in KeyCode; reordering
// them there would mismap keys without a compile error.
KeyCode SdlInputSource::KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // SDL numbers keypad 0 after keypad 9, so it cannot join this run and has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_CAPSLOCK: return KeyCode::CapsLock;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        default: return KeyCode::None;
    }
}

}  // namespace platform
