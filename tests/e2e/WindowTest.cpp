// The window's event pump on the shared offscreen window: keys reach the game's input, the UI
// hook can keep an event from it, a resize reaches Screen, and a key bound to the quit action (or
// the close request) quits.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "GlTestWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputService.h"
#include "platform/input/KeyCode.h"
#include "platform/input/SdlInputSource.h"

using namespace platform;

namespace {

SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

TEST(Window, EventsReachTheInputAndEscapeQuits) {
    Window* window = e2e::GlTestWindow::Get();
    if (!window) GTEST_SKIP() << e2e::GlTestWindow::error();
    Engine engine;
    InputService& input = InputService::Of(engine);
    SdlInputSource* sdl = input.AddSource(std::make_unique<SdlInputSource>());
    // Escape quits because the game binds it to its quit action; this test binds its own.
    const InputBinding escapeKey[] = {InputBinding::Key(KeyCode::Escape)};
    input.actions().Bind(7, escapeKey);
    window->SetQuitAction(7);

    int hooked = 0;
    window->SetEventHook([&](const SDL_Event& e) {
        // The hook keeps C from the game, as the help window keeps its own clicks.
        if (e.type == SDL_KEYDOWN) ++hooked;
        return e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_c;
    });
    SDL_Event w = Key(SDLK_w, true);
    SDL_Event c = Key(SDLK_c, true);
    SDL_PushEvent(&w);
    SDL_PushEvent(&c);
    window->PumpEvents(sdl);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(hooked, 2);
    EXPECT_TRUE(input.GetKey(KeyCode::W));
    EXPECT_FALSE(input.GetKey(KeyCode::C));
    EXPECT_FALSE(window->quitRequested());
    window->SetEventHook(nullptr);

    // The cursor follows what the game asks, without trouble on a display with no mouse.
    Cursor::lockState = CursorLockMode::Locked;
    window->ApplyCursor();
    Cursor::lockState = CursorLockMode::None;
    window->ApplyCursor();

    SDL_Event escape = Key(SDLK_ESCAPE, true);
    SDL_PushEvent(&escape);
    window->PumpEvents(sdl);
    EXPECT_TRUE(window->quitRequested());
}

TEST(Window, ScreenFollowsTheDrawableSize) {
    Window* window = e2e::GlTestWindow::Get();
    if (!window) GTEST_SKIP() << e2e::GlTestWindow::error();
    Screen::SetSize(1, 1);
    window->PumpEvents(nullptr);
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    EXPECT_EQ(window->drawableWidth(), e2e::GlTestWindow::kWidth);
    Screen::SetSize(1280, 720);
}

}  // namespace
