/*
 * Drives buttons from small JSON scripts that name the button to click, and checks both the click
 * and the ways it can fail. Mistakes in the script itself come back from LoadText as an error
 * message. Problems with the scene can show only when the click's frame is reached, so they end up
 * in the engine's fatalError together with a quit request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UITestSupport.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"

namespace {

using namespace platform;

// A script's click on a button by name, through the hit test.
struct ClickWorld : uitest::UIWorld {
    // Shared by every button made through Counted, so a press on the wrong one is counted as well.
    int clicks = 0;

    // Loads a script with a key press on frame 1 and the click on frame 2, then steps the engine;
    // the default of two frames is just enough to reach the click. The key event comes first, so
    // the click is events[1] in the expected messages. The target is pasted into the JSON
    // unescaped and must not contain quotes or backslashes.
    void Play(const std::string& target, int frames = 2) {
        auto source = std::make_unique<ScriptedInputSource>();
        const AssetError error =
            source->LoadText(R"({"events": [{"frame": 1, "key": "W", "down": true}, {"frame": 2, "click": ")" + target +
                                 R"("}]})",
                             "clicks.json");
        ASSERT_TRUE(error.ok()) << error.message;
        InputService::Of(engine).AddSource(std::move(source));
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    }
    // The listener captures this, so the world must stay at its address for as long as the button
    // can be clicked.
    Button* Counted(const std::string& name, Vector2 centre) {
        Button* b = ButtonAt(name, centre);
        b->onClick.AddListener([this] { ++clicks; });
        return b;
    }
};

TEST(ScriptClick, PressesTheNamedButtonWhereItIsDrawn) {
    ClickWorld world;
    world.Counted("Play", {300.0f, 200.0f});
    // The shared count cannot tell which button was pressed, so this extra listener fails the test
    // if it is the other one.
    world.Counted("Other", {800.0f, 200.0f})->onClick.AddListener([] { ADD_FAILURE() << "the wrong button"; });
    world.Play("Play");
    EXPECT_EQ(world.clicks, 1);
    EXPECT_TRUE(world.engine.fatalError().empty()) << world.engine.fatalError();
    EXPECT_FALSE(world.engine.quitRequested());
}

TEST(ScriptClick, AButtonThatCannotBePressedStopsTheRunWithOneLine) {
    struct Case {
        const char* what;
        void (*arrange)(ClickWorld&, Button&);
        const char* line;
    };
    // Each arrange step runs after Play is built and before the script starts. Cover is created
    // later and sits only 10 units off in each direction, so it lies on top of Play.
    const Case cases[] = {
        {"missing", [](ClickWorld&, Button&) {}, "clicks.json: events[1].click: the button \"Nope\" is not in the scene"},
        {"hidden", [](ClickWorld&, Button& b) { b.gameObject().SetActive(false); },
         "clicks.json: events[1].click: the button \"Play\" is hidden"},
        {"not interactable", [](ClickWorld&, Button& b) { b.interactable = false; },
         "clicks.json: events[1].click: the button \"Play\" is not interactable"},
        {"covered", [](ClickWorld& w, Button&) { w.ButtonAt("Cover", {310.0f, 210.0f}); },
         "clicks.json: events[1].click: the button \"Play\" is covered by \"Cover\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case keeps one case's fatal error and quit request out of the next.
        ClickWorld world;
        Button* play = world.Counted("Play", {300.0f, 200.0f});
        c.arrange(world, *play);
        world.Play(std::string(c.what) == std::string("missing") ? "Nope" : "Play");
        EXPECT_EQ(world.clicks, 0);
        EXPECT_EQ(world.engine.fatalError(), c.line);
        EXPECT_TRUE(world.engine.quitRequested());
    }
}

// These are refused while loading, so no engine or button is needed. The third message names the
// whole event, because the conflict is between two of its fields.
TEST(ScriptClick, TheScriptRefusesAClickWithoutOneMomentOrName) {
    ScriptedInputSource source;
    EXPECT_EQ(source.LoadText(R"({"events": [{"frames": [1, 3], "click": "Play"}]})", "s.json").message,
              "s.json: events[0].frames: a click happens once: give a frame or a time");
    EXPECT_EQ(source.LoadText(R"({"events": [{"frame": 1, "click": ""}]})", "s.json").message,
              "s.json: events[0].click: must name a button");
    EXPECT_EQ(source.LoadText(R"({"events": [{"frame": 1, "click": "Play", "key": "W"}]})", "s.json").message,
              "s.json: events[0]: needs exactly one of key, button, touch, mouse, click");
}

}  // namespace
