/*
 * Feeds hand-made SDL events to an SdlInputSource and checks what the Input queries report after
 * the next engine step. HandleEvent only queues its effect, so the usual pattern is events, then a
 * step, then checks. The tests cover the change from SDL's top-left coordinates to a bottom-left
 * origin, the small finger ids, the mouse acting as a finger in the touch scheme, and the release
 * of held input when the window loses focus. The screen size and the control scheme decide how an
 * event is read, so they are set up before the events are sent.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SdlInputSource.h"

namespace {

using platform::ControlScheme;
using platform::Input;
using platform::InputService;
using platform::KeyCode;
using platform::TouchPhase;

// SDL events built by hand, as the window would pass them on; no window is opened.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    // The braces clear the fields not set below. x and y are fractions of the window from 0 to 1,
    // as SDL reports fingers; the default touch device id only has to differ from
    // SDL_MOUSE_TOUCHID.
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A repeat other than 0 marks the auto-repeat of a key that is already held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// x and y are window pixels with y counted down from the top. The which field names the mouse;
// SDL_TOUCH_MOUSEID there marks a click SDL derived from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL carries the position and the relative motion separately, so a test has to pass values that
// agree if it checks both.
SDL_Event Motion(int x, int y, int xrel, int yrel, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

// An engine with an SDL source on a 1000 by 500 screen, a size that turns finger fractions into
// round pixels: 0.25 across is 250. The sdl pointer is owned by the input service and lives no
// longer than the engine.
struct SdlWorld {
    platform::Engine engine;
    platform::SdlInputSource* sdl = nullptr;
    SdlWorld() {
        platform::Screen::SetSize(1000, 500);
        sdl = InputService::Of(engine).AddSource(std::make_unique<platform::SdlInputSource>());
    }
    // The screen size is static and outlasts the engine, so it is set to 1280 by 720 again for
    // whichever test runs next.
    ~SdlWorld() { platform::Screen::SetSize(1280, 720); }
    void Step() { engine.Step(1.0f / 60.0f); }
};

TEST(SdlInput, FingersBecomePixelsFromTheBottomLeftWithSmallIds) {
    SdlWorld w;
    // Too large for 32 bits, so the small id 0 expected below can only come from a mapping and not
    // from truncating SDL's id.
    const SDL_FingerID big = 0x7fff'0000'1234;
    w.sdl->HandleEvent(Finger(SDL_FINGERDOWN, big, 0.25f, 0.2f));
    w.sdl->HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.75f, 0.5f));
    EXPECT_EQ(Input::touchCount(), 0);   // events wait for the next frame
    w.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 250.0f);
    // The y axis is flipped: (1 - 0.2) * 500 = 400 pixels from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 400.0f);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    w.sdl->HandleEvent(Finger(SDL_FINGERMOTION, big, 0.3f, 0.1f));
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (250, 400) to (300, 450). A smaller SDL y is higher on the screen, so
    // the delta in y is positive.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 50.0f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, 50.0f);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // The first finger lifts and a new one lands in the same frame: the new one must not take
    // id 0 while id 0 is still reporting its end.
    w.sdl->HandleEvent(Finger(SDL_FINGERUP, big, 0.3f, 0.1f));
    w.sdl->HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    w.Step();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Id 0 is still reporting its end and id 1 is held, so the newcomer gets 2, the lowest id
    // left.
    EXPECT_EQ(Input::GetTouch(2).fingerId, 2);
    w.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST(SdlInput, TouchesMadeUpFromTheMouseAndMouseMadeUpFromTouchesAreDropped) {
    SdlWorld w;
    // In this scheme a real left press would itself become a finger, so a touch count of 0 shows
    // that the derived mouse press was dropped as well as the derived touch.
    InputService::Of(w.engine).SetControlScheme(ControlScheme::Touch);
    w.sdl->HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    w.sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
    w.sdl->HandleEvent(Motion(20, 20, 10, 10, SDL_TOUCH_MOUSEID));
    w.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST(SdlInput, TheMouseIsAFingerOnlyInTheTouchScheme) {
    SdlWorld w;
    // Desktop: a click is a click.
    w.sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 99));
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    // Mouse rows are whole pixels, so the flip is height - 1 - y: 500 - 1 - 99 = 400.
    EXPECT_EQ(Input::mousePosition(), (platform::Vector2{100, 400}));
    w.sdl->HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 99));
    w.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // Touch: the left button is one finger, dragged by the mouse.
    Input::SetControlScheme(ControlScheme::Touch);
    EXPECT_EQ(Input::controlScheme(), ControlScheme::Touch);
    w.sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 800, 249));
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (platform::Vector2{800, 250}));
    w.sdl->HandleEvent(Motion(810, 239, 10, -10));
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // SDL's y fell from 249 to 239, which is 250 to 260 from the bottom, so the drag reads as 10
    // upwards.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (platform::Vector2{10, 10}));
    w.sdl->HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 810, 239));
    w.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    // Leaving the touch scheme mid-press cancels the mouse's finger.
    w.sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    // The first step begins a new finger as the ended one leaves the list; after the second it is
    // merely held, which is the state the scheme change has to deal with.
    w.Step();
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    Input::SetControlScheme(ControlScheme::Desktop);
    // The cancellation is reported for one frame like any other end, and the finger is gone in the
    // frame after.
    w.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    w.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(SdlInput, KeysIgnoreRepeatsAndMouseMotionFeedsTheAxes) {
    SdlWorld w;
    w.sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_w));
    w.sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    w.sdl->HandleEvent(Motion(500, 250, 7, 4));
    w.sdl->HandleEvent(Motion(510, 250, 3, -1));
    w.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    // Both motions fall in one frame and are summed before scaling: (7 + 3) * 0.1 = 1.0 across,
    // and 4 - 1 = 3 rows down gives -0.3.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.3f);   // SDL's y grows downwards

    // An auto-repeat must not count as a new press, or holding a key would trigger its action
    // again and again.
    w.sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_w, 1));
    w.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    w.sdl->HandleEvent(Key(SDL_KEYUP, SDLK_w));
    w.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST(SdlInput, LosingFocusLetsGoOfEverything) {
    SdlWorld w;
    Input::SetControlScheme(ControlScheme::Touch);
    w.sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_d));
    w.sdl->HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
    w.Step();
    w.Step();
    // The window sends no releases of its own for held input here, so this one event must produce
    // them all: an ordinary key up for D, and Canceled rather than Ended for the finger.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    w.sdl->HandleEvent(focus);
    w.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The finger's later lift is for a touch that is gone already.
    w.sdl->HandleEvent(Finger(SDL_FINGERUP, 3, 0.1f, 0.1f));
    w.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The window lets go only of what its devices hold: a script playing beside them (a demo in a
// window) keeps its keys, button and finger through a focus loss, as in a run without a window.
TEST(SdlInput, LosingFocusLeavesWhatAScriptHolds) {
    platform::Engine engine;
    platform::Screen::SetSize(1000, 500);
    InputService& input = InputService::Of(engine);
    // The script's finger uses id 0 and the mouse's finger is expected to get id 1. The ranges run
    // to frame 10, well past the two steps taken, so nothing in the script ends by itself.
    auto* script = input.AddSource(std::make_unique<platform::ScriptedInputSource>());
    ASSERT_TRUE(script->LoadText(R"({"events": [{"frames": [1, 10], "key": "W"}, {"frames": [1, 10], "button": "right"},
                                                {"frames": [1, 10], "touch": {"id": 0, "x": 100, "y": 100}}]})",
                                 "held")
                    .ok());
    auto* sdl = input.AddSource(std::make_unique<platform::SdlInputSource>());
    Input::SetControlScheme(ControlScheme::Touch);
    sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_d));
    sdl->HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    engine.Step(1.0f / 60.0f);
    ASSERT_EQ(Input::touchCount(), 2);   // the script's finger and the mouse standing in for one
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    sdl->HandleEvent(focus);
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    // The left button came from the window and is let go; the right one, button 1, is held by the
    // script and stays down.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButton(1));
    ASSERT_EQ(Input::touchCount(), 2);
    // FindTouch looks a finger up by its id and GetTouch by its place in the list. The pointer is
    // checked for null before its phase is read.
    const platform::Touch* scripted = InputService::Of(engine).FindTouch(0);
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->phase, TouchPhase::Stationary);
    const platform::Touch* mouse = InputService::Of(engine).FindTouch(1);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->phase, TouchPhase::Canceled);
    platform::Screen::SetSize(1280, 720);
}

TEST(SdlInput, KeyTable) {
    // Samples the ends of the letter, digit, function key and keypad runs, where an offset that is
    // wrong by one would show. SDL numbers keypad 0 after keypad 9, so it cannot be the base of
    // that run. Print Screen stands for a key with no KeyCode and must give None.
    const std::pair<SDL_Keycode, KeyCode> keys[] = {
        {SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
        {SDLK_5, KeyCode::Alpha5},      {SDLK_F1, KeyCode::F1},         {SDLK_F12, KeyCode::F12},
        {SDLK_SPACE, KeyCode::Space},   {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return},
        {SDLK_TAB, KeyCode::Tab},       {SDLK_UP, KeyCode::UpArrow},    {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_PRINTSCREEN, KeyCode::None},
    };
    for (const auto& [sdl, key] : keys)
        EXPECT_EQ(platform::SdlInputSource::KeyFromSdl(sdl), key) << platform::KeyCodeName(key);
}

}  // namespace
