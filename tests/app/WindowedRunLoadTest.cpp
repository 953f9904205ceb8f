// A windowed run over a scene load made slow on purpose: once the load has run past the card's
// delay the run draws the loading card between stages and keeps taking the window's events,
// dropping the input (none reaches the game) but keeping a close request for the run loop. A
// quick load shows no card.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/WindowedRun.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"
#include "platform/input/KeyCode.h"
#include "platform/render/GlApi.h"
#include "platform/ui/LoadingCard.h"

namespace {

using platform::SceneLoadProgress;

TEST(WindowedRunLoad, ASlowLoadShowsTheCardAndTheWindowKeepsAnswering) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::Engine engine;
    platform::InputService& input = platform::InputService::Of(engine);
    app::WindowedRun windowed(0.0);

    int cardsAtBuild = -1;
    int eventsLeft = -1;
    int cardRed = -1;
    engine.scenes().Register(0, "Quick", [](platform::Engine&, std::string&) { return true; });
    engine.scenes().Register(1, "Slow", [&](platform::Engine& e, std::string&) {
        // A key press and a close request arrive while the assets are read.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_w;
        key.key.state = SDL_PRESSED;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&key);
        SDL_PushEvent(&quit);
        std::this_thread::sleep_for(std::chrono::duration<double>(platform::LoadingCard::kShowAfterSeconds + 0.1));
        e.scenes().Report(SceneLoadProgress::Stage::Build);
        cardsAtBuild = windowed.loadingCardsDrawn();
        eventsLeft = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The card as drawn: the bar's filled part at a third of the width (35% of the load is done).
        unsigned char pixel[4] = {};
        glReadBuffer(GL_FRONT);
        glReadPixels(320 * 3 / 10, static_cast<GLint>(180 * (1.0f - 0.56f)) - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glReadBuffer(GL_BACK);
        cardRed = pixel[0];
        return true;
    });

    app::Options options;
    options.width = 320;
    options.height = 180;
    options.touch = true;   // leaves the cursor free
    options.dtGiven = true;
    std::string error;
    if (!windowed.Open(engine, input, options, error)) GTEST_SKIP() << "no window here: " << error;

    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    EXPECT_EQ(windowed.loadingCardsDrawn(), 0) << "a quick load flashes no card";

    ASSERT_TRUE(engine.LoadSceneNow(1, error)) << error;
    EXPECT_EQ(cardsAtBuild, 1);
    EXPECT_GE(windowed.loadingCardsDrawn(), 2) << "each later stage of the slow load shows it again";
    EXPECT_EQ(eventsLeft, 0) << "the window's events were taken during the load";
    EXPECT_GT(cardRed, 180) << "the card's progress bar";

    // The press never reached the game; the close request ends the run at its next frame.
    EXPECT_FALSE(windowed.BeginFrame());
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.GetKey(platform::KeyCode::W));
}

}  // namespace
