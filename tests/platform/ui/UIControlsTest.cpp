#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"

using namespace platform;
using uitest::UIWorld;

namespace {

// Logs every event of a button as a letter: d(own), u(p), c(lick).
struct ButtonLog {
    std::string events;
    void Watch(Button* b) {
        b->onPointerDown.AddListener([this] { events += 'd'; });
        b->onPointerUp.AddListener([this] { events += 'u'; });
        b->onClick.AddListener([this] { events += 'c'; });
    }
};

const Vector2 kOn{200, 200};
const Vector2 kOff{700, 500};

TEST(UIButton, ClicksOnlyOnReleaseOverTheButtonThatWasPressed) {
    struct Gesture {
        const char* name;
        Vector2 down, up;
        bool pressOther;   // press the other button, release over this one
        const char* events;
    };
    const Gesture gestures[] = {
        {"tap", kOn, kOn, false, "duc"},
        {"slide off and release", kOn, kOff, false, "du"},
        {"press elsewhere, release over it", kOff, kOn, false, ""},
        {"press the other button, release over it", {}, kOn, true, ""},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        UIWorld world;
        Button* button = world.ButtonAt("button", kOn);
        Button* other = world.ButtonAt("other", {400, 200});
        ButtonLog log, otherLog;
        log.Watch(button);
        otherLog.Watch(other);
        UISystem& ui = world.ui();

        ui.PointerDown(3, g.pressOther ? Vector2{400, 200} : g.down);
        ui.PointerMove(3, {300, 300});
        ui.PointerUp(3, g.up);
        EXPECT_EQ(log.events, g.events);
        EXPECT_EQ(otherLog.events, g.pressOther ? "du" : "");
        EXPECT_FALSE(button->pressed());
    }
}

TEST(UIButton, HeldButtonReportsPressAndReleaseAndPressedFlag) {
    UIWorld world;
    Button* fire = world.ButtonAt("fire", kOn);
    ButtonLog log;
    log.Watch(fire);
    UISystem& ui = world.ui();

    ui.PointerDown(1, kOn);
    EXPECT_TRUE(fire->pressed());
    EXPECT_EQ(log.events, "d");
    // Holding across frames keeps it pressed.
    for (int i = 0; i < 5; ++i) world.engine.Step(0.02f);
    ui.PointerMove(1, {210, 190});
    EXPECT_TRUE(fire->pressed());

    // A second finger gets its own down and up; pressed holds until the last one lifts.
    ui.PointerDown(2, {190, 210});
    ui.PointerUp(2, {190, 210});
    EXPECT_TRUE(fire->pressed());
    ui.PointerUp(1, kOff);
    EXPECT_FALSE(fire->pressed());
    EXPECT_EQ(log.events, "dducu");
}

TEST(UIButton, NotInteractableTakesThePressButDoesNothing) {
    UIWorld world;
    Image* under = UIWorld::ImageAt(world.canvasObject, "under", kOn, {400, 400});
    Button* below = under->gameObject().AddComponent<Button>();
    Button* locked = world.ButtonAt("locked", kOn);
    locked->interactable = false;
    ButtonLog log, belowLog;
    log.Watch(locked);
    belowLog.Watch(below);
    UISystem& ui = world.ui();

    ui.PointerDown(0, kOn);
    EXPECT_FALSE(locked->pressed());
    EXPECT_TRUE(ui.IsPointerClaimedByUI(0));
    // Made interactable while the finger is down: the press it refused never clicks.
    locked->interactable = true;
    ui.PointerUp(0, kOn);
    EXPECT_EQ(log.events, "");
    EXPECT_EQ(belowLog.events, "");   // the press does not fall through to what lies below

    // Pressed while interactable, locked before release: the release comes, the click does not.
    ui.PointerDown(0, kOn);
    locked->interactable = false;
    ui.PointerUp(0, kOn);
    EXPECT_EQ(log.events, "du");
}

TEST(UIButton, HidingAHeldButtonReleasesIt) {
    UIWorld world;
    Button* run = world.ButtonAt("run", kOn);
    ButtonLog log;
    log.Watch(run);
    UISystem& ui = world.ui();

    ui.PointerDown(4, kOn);
    run->gameObject().SetActive(false);
    EXPECT_FALSE(run->pressed());
    EXPECT_EQ(log.events, "du");
    // The finger's own release later changes nothing, and the finger stays the UI's.
    ui.PointerUp(4, kOn);
    EXPECT_EQ(log.events, "du");
    EXPECT_TRUE(ui.IsPointerClaimedByUI(4));

    // A lost touch releases without a click.
    run->gameObject().SetActive(true);
    ui.PointerDown(5, kOn);
    ui.PointerCancel(5);
    EXPECT_EQ(log.events, "dudu");
    // A down without the up before it: the old press ends first.
    ui.PointerDown(6, kOn);
    ui.PointerDown(6, kOn);
    ui.PointerUp(6, kOn);
    EXPECT_EQ(log.events, "dudududuc");
}

TEST(UIPointers, OverUIAndClaimedByUITellTheJoystickWhichFingersToIgnore) {
    UIWorld world;
    world.ButtonAt("jump", kOn);
    UISystem& ui = world.ui();

    ui.PointerDown(0, kOn);    // on a button
    ui.PointerDown(1, kOff);   // on empty screen: the joystick's
    EXPECT_TRUE(ui.IsPointerOverUI(0));
    EXPECT_TRUE(ui.IsPointerClaimedByUI(0));
    EXPECT_FALSE(ui.IsPointerOverUI(1));
    EXPECT_FALSE(ui.IsPointerClaimedByUI(1));

    // Sliding: over-ness follows the finger, the claim stays with where it began.
    ui.PointerMove(0, kOff);
    ui.PointerMove(1, kOn);
    EXPECT_FALSE(ui.IsPointerOverUI(0));
    EXPECT_TRUE(ui.IsPointerClaimedByUI(0));
    EXPECT_TRUE(ui.IsPointerOverUI(1));
    EXPECT_FALSE(ui.IsPointerClaimedByUI(1));

    // Still known in the frame it lifts; an unknown finger is nobody's.
    ui.PointerUp(0, kOff);
    EXPECT_TRUE(ui.IsPointerClaimedByUI(0));
    EXPECT_FALSE(ui.IsPointerDown(0));
    EXPECT_FALSE(ui.IsPointerOverUI(42));
    EXPECT_FALSE(ui.IsPointerClaimedByUI(42));

    // The mouse hovers without pressing.
    ui.PointerMove(UISystem::kMousePointerId, kOn);
    EXPECT_TRUE(ui.IsPointerOverUI(UISystem::kMousePointerId));
    EXPECT_FALSE(ui.IsPointerDown(UISystem::kMousePointerId));
}

TEST(UIPointers, ALabelOnAButtonPassesThePressToTheButton) {
    UIWorld world;
    Button* button = world.ButtonAt("buy", kOn);
    Text* label = UIWorld::Panel(&button->gameObject(), "label", {0.5f, 0.5f}, {80, 20})->gameObject().AddComponent<Text>();
    label->text = "Buy";
    ButtonLog log;
    log.Watch(button);
    ASSERT_EQ(world.ui().Raycast(kOn), label);
    world.ui().PointerDown(0, kOn);
    world.ui().PointerUp(0, kOn);
    EXPECT_EQ(log.events, "duc");
}

}  // namespace

namespace {

// Input for the next frame, handed over when the input service polls its sources.
class Feed : public InputSource {
public:
    void Next(std::function<void(InputService&)> event) { queued_.push_back(std::move(event)); }
    void Poll(InputService& input) override {
        for (auto& e : queued_) e(input);
        queued_.clear();
    }

private:
    std::vector<std::function<void(InputService&)>> queued_;
};

TEST(UIPointers, TouchesAndTheDesktopMouseComeFromTheInputEachFrame) {
    UIWorld world;
    Button* button = world.ButtonAt("fire", kOn);
    ButtonLog log;
    log.Watch(button);
    world.ui();   // the UI takes its place after the input
    InputService& service = InputService::Of(world.engine);
    Feed& input = *service.AddSource(std::make_unique<Feed>());
    service.SetControlScheme(ControlScheme::Touch);

    input.Next([](InputService& in) { in.TouchDown(0, kOn); });
    input.Next([](InputService& in) { in.TouchDown(1, kOff); });
    world.engine.Step(0.02f);
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(Input::IsTouchOverUI(0));
    EXPECT_FALSE(Input::IsTouchOverUI(1));

    input.Next([](InputService& in) { in.TouchMove(0, {210, 210}); });
    world.engine.Step(0.02f);   // stationary and moved fingers keep the press
    world.engine.Step(0.02f);
    EXPECT_TRUE(button->pressed());
    input.Next([](InputService& in) { in.TouchUp(0, {210, 210}); });
    world.engine.Step(0.02f);
    EXPECT_FALSE(button->pressed());
    EXPECT_TRUE(Input::IsTouchOverUI(0));   // in the frame it ends
    EXPECT_EQ(log.events, "duc");

    // Desktop scheme: the left mouse button clicks while the cursor is free.
    service.SetControlScheme(ControlScheme::Desktop);
    Cursor::lockState = CursorLockMode::None;
    input.Next([](InputService& in) { in.SetMousePosition(kOn); });
    input.Next([](InputService& in) { in.SetMouseButton(0, true); });
    world.engine.Step(0.02f);
    input.Next([](InputService& in) { in.SetMouseButton(0, false); });
    world.engine.Step(0.02f);
    EXPECT_EQ(log.events, "ducduc");

    // Captured for mouse look: a held press is let go, and clicks do not reach the buttons.
    input.Next([](InputService& in) { in.SetMouseButton(0, true); });
    world.engine.Step(0.02f);
    EXPECT_TRUE(button->pressed());
    Cursor::lockState = CursorLockMode::Locked;
    world.engine.Step(0.02f);
    EXPECT_FALSE(button->pressed());
    input.Next([](InputService& in) { in.SetMouseButton(0, false); });
    world.engine.Step(0.02f);
    input.Next([](InputService& in) { in.SetMouseButton(0, true); });
    world.engine.Step(0.02f);
    EXPECT_EQ(log.events, "ducducdu");
    Cursor::lockState = CursorLockMode::None;
}

}  // namespace
