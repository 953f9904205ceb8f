/*
 * Feeds touches and keys to the input service and checks the direction a floating joystick derives
 * from them. A scripted input source holds one batch of events, which the service polls during the
 * next engine step, so a test queues events, runs a frame and reads the stick. In the touch scheme
 * the stick belongs to one finger from its landing until it is lifted or cancelled, or until the
 * scheme changes or the stick is switched off. In the desktop scheme four actions drive it
 * instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/InputService.h"
#include "platform/packages/FloatingJoystick.h"

namespace {

using platform::ControlScheme;
using platform::FloatingJoystick;
using platform::InputService;
using platform::KeyCode;
using platform::Vector2;

// Hands the service whatever the test queued for the next frame.
class NextFrameSource : public platform::InputSource {
public:
    // Empty means a frame without new events; fingers and keys already down stay down.
    std::function<void(InputService&)> next;
    void Poll(InputService& input) override {
        if (next) next(input);
        // Cleared after the call, so a batch runs once. Anything a callback stored in this member
        // while running would be lost.
        next = nullptr;
    }
};

// A world with one joystick whose radius is 100 px and whose dead zone is a tenth of that, so a
// pixel of travel is worth 0.01 and the first 10 px count as rest.
struct StickWorld {
    platform::Engine engine;
    // The service takes over the source through a unique_ptr; this plain pointer is for queueing
    // events and owns nothing.
    NextFrameSource* source = nullptr;
    FloatingJoystick* stick = nullptr;

    explicit StickWorld(ControlScheme scheme) {
        InputService& input = InputService::Of(engine);
        input.SetControlScheme(scheme);
        source = input.AddSource(std::make_unique<NextFrameSource>());
        stick = platform::GameObject::Create("joystick")->AddComponent<FloatingJoystick>();
        stick->radius = 100.0f;
        stick->deadZone = 0.1f;
        // The desktop push comes from four actions; this world binds them as the game does.
        using B = platform::InputBinding;
        // Two keys share each action, which lets the desktop test check that pressing both does
        // not push twice as hard.
        const B forward[] = {B::Key(KeyCode::W), B::Key(KeyCode::UpArrow)};
        const B back[] = {B::Key(KeyCode::S), B::Key(KeyCode::DownArrow)};
        const B left[] = {B::Key(KeyCode::A), B::Key(KeyCode::LeftArrow)};
        const B right[] = {B::Key(KeyCode::D), B::Key(KeyCode::RightArrow)};
        input.actions().Bind(0, forward);
        input.actions().Bind(1, back);
        input.actions().Bind(2, left);
        input.actions().Bind(3, right);
        // These numbers must match the slots bound just above, in the order forward, back, left,
        // right.
        stick->forwardAction = 0;
        stick->backAction = 1;
        stick->leftAction = 2;
        stick->rightAction = 3;
    }
    void Frame(std::function<void(InputService&)> events = nullptr) {
        // Queued before the step, because the source is polled within it and the stick's value is
        // read right after.
        source->next = std::move(events);
        engine.Step(1.0f / 60.0f);
    }
};

// Screen 1280 x 720: the left half is x <= 640.
TEST(FloatingJoystick, HandleOffsetOverRadiusWithDeadZoneAndNormalisation) {
    struct Case {
        Vector2 to;
        float h, v;
    };
    // Measured from a finger that lands at 200, 200. The point 260, 280 is 60 and 80 px away,
    // exactly 100 px, giving 0.6 and 0.8. The point 500, 600 is 500 px away and is cut back to the
    // same pair. The point 205, 205 is about 7 px away, inside the 10 px of rest.
    const Case cases[] = {
        {{250, 200}, 0.5f, 0.0f},      // half way right
        {{200, 130}, 0.0f, -0.7f},     // down the screen is backwards
        {{260, 280}, 0.6f, 0.8f},      // exactly at the edge
        {{500, 600}, 0.6f, 0.8f},      // far past it: same direction, length 1
        {{205, 205}, 0.0f, 0.0f},      // inside the dead zone
        {{209, 200}, 0.0f, 0.0f},
        {{211, 200}, 0.11f, 0.0f},     // just outside it: the raw value, no jump to fill in
        {{900, 200}, 1.0f, 0.0f},      // a finger that strays onto the right half still steers
    };
    StickWorld w(ControlScheme::Touch);
    w.Frame([](InputService& in) { in.TouchDown(0, {200, 200}); });
    EXPECT_EQ(w.stick->fingerId, 0);
    EXPECT_TRUE(w.stick->shown);
    // The stick appears where the finger lands, and later offsets count from there.
    EXPECT_EQ(w.stick->origin, (Vector2{200, 200}));
    EXPECT_EQ(w.stick->Horizontal(), 0.0f);
    // One finger stays down through all the rows, so the origin has to keep still even when the
    // finger goes far beyond the radius.
    for (const Case& c : cases) {
        SCOPED_TRACE("to " + std::to_string(c.to.x) + ", " + std::to_string(c.to.y));
        w.Frame([&](InputService& in) { in.TouchMove(0, c.to); });
        EXPECT_NEAR(w.stick->Horizontal(), c.h, 1e-5f);
        EXPECT_NEAR(w.stick->Vertical(), c.v, 1e-5f);
        EXPECT_LE(w.stick->Direction().magnitude(), 1.0f + 1e-6f);
        // The drawn handle obeys the same limit as the value: it stops at the edge while the
        // finger goes on.
        EXPECT_LE(Vector2::Distance(w.stick->handle, w.stick->origin), w.stick->radius + 1e-3f);
    }
    // Holding still keeps the value; lifting returns it to rest.
    w.Frame();
    // No event came in this frame; the value holds because the finger is still down at its last
    // place.
    EXPECT_NEAR(w.stick->Horizontal(), 1.0f, 1e-5f);
    w.Frame([](InputService& in) { in.TouchUp(0, {900, 200}); });
    EXPECT_EQ(w.stick->Horizontal(), 0.0f);
    EXPECT_EQ(w.stick->Vertical(), 0.0f);
    EXPECT_EQ(w.stick->fingerId, -1);
    EXPECT_FALSE(w.stick->shown);
}

// Ownership is decided by where a touch begins. Moving into the left half later, or off a button,
// does not earn the stick.
TEST(FloatingJoystick, OnlyALeftHalfTouchThatBeganOffTheUiTakesIt) {
    StickWorld w(ControlScheme::Touch);
    // Right half: the look's.
    w.Frame([](InputService& in) { in.TouchDown(0, {641, 100}); });
    // The move ends well inside the left half, but the touch began at 641, one pixel beyond it.
    w.Frame([](InputService& in) { in.TouchMove(0, {500, 300}); });
    EXPECT_EQ(w.stick->fingerId, -1);
    EXPECT_EQ(w.stick->Direction(), Vector2::zero());

    // On a button: the button's.
    InputService::Of(w.engine).SetTouchOverUI([](const platform::Touch& t) { return t.startPosition.y < 50; });
    w.Frame([](InputService& in) { in.TouchDown(1, {100, 20}); });
    // Refused at its start for lying over the UI, and a later move does not make up for that.
    w.Frame([](InputService& in) { in.TouchMove(1, {180, 20}); });
    EXPECT_EQ(w.stick->fingerId, -1);

    // A fresh left-half touch takes it, while the ones refused above are still down.
    w.Frame([](InputService& in) { in.TouchDown(2, {300, 300}); });
    EXPECT_EQ(w.stick->fingerId, 2);
    // A second left-half finger while the first holds the stick changes nothing.
    w.Frame([](InputService& in) {
        // Finger 3 goes 100 px to the left, which would give a full push if it counted. Finger 2
        // goes 50 px up in the same frame, which gives the 0.5 checked below.
        in.TouchDown(3, {100, 300});
        in.TouchMove(3, {0, 300});
        in.TouchMove(2, {300, 350});
    });
    // Here just the other finger moves, so the stick must keep the value it had from its own.
    w.Frame([](InputService& in) { in.TouchMove(3, {10, 300}); });
    EXPECT_EQ(w.stick->fingerId, 2);
    EXPECT_NEAR(w.stick->Vertical(), 0.5f, 1e-5f);
    EXPECT_EQ(w.stick->Horizontal(), 0.0f);

    // Cancelled like lifted.
    w.Frame([](InputService& in) { in.TouchCancel(2); });
    EXPECT_EQ(w.stick->fingerId, -1);
    EXPECT_EQ(w.stick->Vertical(), 0.0f);
}

// Opposite keys cancel, two keys of one action count once, and a diagonal is brought back to
// length 1.
TEST(FloatingJoystick, KeysInTheDesktopScheme) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        float h, v;
    };
    // The share of each axis on a diagonal: 1, 1 has length 1.414, and divided by it leaves about
    // 0.707 on each.
    const float d = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {"none", {}, 0, 0},
        {"W", {KeyCode::W}, 0, 1},
        {"S", {KeyCode::S}, 0, -1},
        {"A", {KeyCode::A}, -1, 0},
        {"D", {KeyCode::D}, 1, 0},
        {"arrows", {KeyCode::UpArrow, KeyCode::LeftArrow}, -d, d},
        {"W+D diagonal", {KeyCode::W, KeyCode::D}, d, d},
        {"W and S cancel", {KeyCode::W, KeyCode::S}, 0, 0},
        {"W and up arrow", {KeyCode::W, KeyCode::UpArrow}, 0, 1},
    };
    StickWorld w(ControlScheme::Desktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.Frame([&](InputService& in) {
            // Lets go of the keys of the row before, which would otherwise still be held and add
            // to this one.
            in.ReleaseAll();
            for (KeyCode k : c.keys) in.SetKey(k, true);
        });
        EXPECT_NEAR(w.stick->Horizontal(), c.h, 1e-6f);
        EXPECT_NEAR(w.stick->Vertical(), c.v, 1e-6f);
    }
    // Touches do not drive it on the desktop.
    w.Frame([](InputService& in) {
        in.ReleaseAll();
        in.TouchDown(0, {100, 100});
    });
    // A move of 100 px that would be a full push in the touch scheme.
    w.Frame([](InputService& in) { in.TouchMove(0, {200, 100}); });
    EXPECT_EQ(w.stick->fingerId, -1);
    EXPECT_EQ(w.stick->Horizontal(), 0.0f);
}

TEST(FloatingJoystick, LetsGoWhenTheSchemeChangesOrItIsSwitchedOff) {
    StickWorld w(ControlScheme::Touch);
    w.Frame([](InputService& in) { in.TouchDown(0, {200, 200}); });
    w.Frame([](InputService& in) { in.TouchMove(0, {250, 200}); });
    ASSERT_NEAR(w.stick->Horizontal(), 0.5f, 1e-6f);
    // Called between frames while the finger is still down; the stick lets go in the frame that
    // follows.
    InputService::Of(w.engine).SetControlScheme(ControlScheme::Desktop);
    w.Frame();
    EXPECT_EQ(w.stick->fingerId, -1);
    EXPECT_EQ(w.stick->Horizontal(), 0.0f);

    InputService::Of(w.engine).SetControlScheme(ControlScheme::Touch);
    // A new finger id, since the first finger was never lifted.
    w.Frame([](InputService& in) { in.TouchDown(1, {200, 200}); });
    w.Frame([](InputService& in) { in.TouchMove(1, {200, 260}); });
    ASSERT_NEAR(w.stick->Vertical(), 0.6f, 1e-6f);
    w.stick->SetEnabled(false);
    // No frame lies between switching off and this check, so the value is dropped inside the call.
    EXPECT_EQ(w.stick->Vertical(), 0.0f);
    EXPECT_FALSE(w.stick->shown);
}

}  // namespace
