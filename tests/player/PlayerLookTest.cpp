/*
 * Feeds scripted finger and mouse motion to a player rig and checks who steers and how far the
 * view turns. Input is set first and then a step is run, in which the player turns the motion into
 * raw sway, scaled look input, a clamped pitch on the view and a yaw on the body. A finger steers
 * only if it went down right of the half line, and it keeps that role until it is lifted. While
 * the player is frozen by an arrest, input has no effect until control returns. Some checks
 * compare floats exactly, because the order of the multiplications is part of what they test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Screen.h"
#include "support/PlayerRig.h"

using namespace player_test;

namespace {

// Euler angles read back between 0 and 360, so a turn of 10 degrees to the left comes back as 350.
// Taking off 360 above 180 gives -10, and a tiny negative rounding error stays near 0 instead of
// near 360.
float Yaw(const Rig& rig) {
    float y = rig.body->transform().eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

// One finger's gesture, step by step.
struct TouchStep {
    // Freeze and Thaw touch no finger: they set and clear the player's arresting flag. Hold
    // changes nothing and just lets a frame pass.
    enum Kind { Down, Move, Hold, Up, Freeze, Thaw } kind;
    int finger = 0;
    Vector2 position;

    // Both constructors are left implicit so that the tables can write steps as plain brace lists;
    // this one serves the kinds that need no finger or position.
    TouchStep(Kind k) : kind(k) {}
    TouchStep(Kind k, int f, Vector2 p) : kind(k), finger(f), position(p) {}
};

// Every entry takes one frame of its own, so a Down and the Move after it are never merged into
// one frame.
void Play(Rig& rig, const std::vector<TouchStep>& steps) {
    for (const TouchStep& s : steps) {
        switch (s.kind) {
            case TouchStep::Down: rig.input.TouchDown(s.finger, s.position); break;
            case TouchStep::Move: rig.input.TouchMove(s.finger, s.position); break;
            case TouchStep::Hold: break;
            case TouchStep::Up: rig.input.TouchUp(s.finger, s.position); break;
            case TouchStep::Freeze: rig.player->arresting = true; break;
            case TouchStep::Thaw: rig.player->arresting = false; break;
        }
        rig.Step();
    }
}

}  // namespace

// Each case ends with the finger that steers (or -1) and the yaw it turned the body to.
// A move of 30 px at sensitivity 1 turns 30 x 1/60 x 50 = 25 degrees.
TEST(PlayerLook, FingerRules) {
    using S = TouchStep;
    struct Case {
        const char* name;
        std::vector<TouchStep> steps;
        int finger;
        float yaw;
    };
    // The half line is at x = 640. Starting positions of 900 or 1000 are on the look side, 200 and
    // exactly 640 are not, and the yaw is the total after the last step.
    const Case cases[] = {
        {"a right-half finger steers", {{S::Down, 1, {900, 300}}, {S::Move, 1, {930, 300}}}, 1, 25.0f},
        {"no finger steers until one begins on the right", {{S::Hold}}, -1, 0.0f},
        {"a left-half finger never steers, even on the right later",
         {{S::Down, 0, {200, 300}}, {S::Move, 0, {900, 300}}, {S::Move, 0, {930, 300}}}, -1, 0.0f},
        {"a finger exactly on the half line is the joystick's", {{S::Down, 2, {640, 300}}, {S::Move, 2, {700, 300}}}, -1,
         0.0f},
        {"a second right-half finger is ignored while one steers",
         {{S::Down, 1, {900, 300}}, {S::Down, 2, {1000, 300}}, {S::Move, 2, {1060, 300}}}, 1, 0.0f},
        {"a stationary finger stops the turn",
         {{S::Down, 1, {900, 300}}, {S::Move, 1, {930, 300}}, {S::Hold}, {S::Hold}}, 1, 25.0f},
        {"lifting the finger frees the look",
         {{S::Down, 1, {900, 300}}, {S::Move, 1, {930, 300}}, {S::Up, 1, {930, 300}}}, -1, 25.0f},
        {"a finger lifted while frozen is released when control resumes",
         {{S::Down, 1, {900, 300}}, {S::Freeze}, {S::Up, 1, {900, 300}}, {S::Hold}, {S::Thaw}}, -1, 0.0f},
        {"after that a new right-half finger steers",
         {{S::Down, 1, {900, 300}}, {S::Freeze}, {S::Up, 1, {900, 300}}, {S::Hold}, {S::Thaw},
          {S::Down, 3, {900, 300}}, {S::Move, 3, {930, 300}}}, 3, 25.0f},
        {"the lifted finger's id coming back on the left half does not steer",
         {{S::Down, 1, {900, 300}}, {S::Freeze}, {S::Up, 1, {900, 300}}, {S::Hold}, {S::Down, 1, {200, 300}},
          {S::Thaw}, {S::Move, 1, {230, 300}}}, -1, 0.0f},
        {"while frozen the look finger is not seen at all",
         {{S::Down, 1, {900, 300}}, {S::Freeze}, {S::Move, 1, {960, 300}}}, 1, 0.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        Play(rig, c.steps);
        EXPECT_EQ(rig.player->rightFingerId, c.finger) << c.name;
        EXPECT_NEAR(Yaw(rig), c.yaw, 1e-3f) << c.name;
        // With no finger steering, the sway must be back at zero too, and not keep the last move's
        // delta, such as the 30 px before a lift.
        if (c.finger == -1) {
            EXPECT_EQ(rig.player->swayX, 0.0f) << c.name;
            EXPECT_EQ(rig.player->swayY, 0.0f) << c.name;
        }
    }
}

TEST(PlayerLook, MoveFeedsSwayAndScaledLookInput) {
    Rig rig;
    // Any value other than 1 will do: it separates the raw sway, which ignores sensitivity, from
    // the look input, which is scaled by it.
    rig.player->sensitivity = 2.0f;
    Play(rig, {{TouchStep::Down, 4, {800, 300}}, {TouchStep::Move, 4, {812, 306}}});
    Player& p = *rig.player;
    EXPECT_FLOAT_EQ(p.swayX, 6.0f) << "sway x is the finger's delta y";
    EXPECT_FLOAT_EQ(p.swayY, 12.0f) << "sway y is the finger's delta x";
    // 12 x 2 x 1/60 x 50 gives 20 for x, and 6 in place of 12 gives 10 for y, so the pitch below
    // ends at -10.
    EXPECT_NEAR(p.lookInput.x, 12.0f * 2.0f * kDt * 50.0f, 1e-4f);
    EXPECT_NEAR(p.lookInput.y, 6.0f * 2.0f * kDt * 50.0f, 1e-4f);
    EXPECT_FLOAT_EQ(p.currentMousePosition.x, 812.0f);
    EXPECT_NEAR(p.xRotation, -p.lookInput.y, 1e-4f) << "a finger moving up pitches the view up";
}

TEST(PlayerLook, PitchStaysWithinItsClamps) {
    struct Case {
        float dy;
        float expected;
    };
    // Up is positive on screen: dragging up lowers xRotation towards -xClampNegative.
    const Case cases[] = {{+300.0f, -70.0f}, {-300.0f, 80.0f}};
    for (const Case& c : cases) {
        Rig rig;
        rig.input.TouchDown(1, {900, 360});
        rig.Step();
        // Ten moves of 30 px ask for 25 degrees each, 250 in all. The upper limit is met on the
        // third move and the lower on the fourth; the rest must not push past it.
        for (int i = 1; i <= 10; ++i) {
            rig.input.TouchMove(1, {900, 360 + c.dy * static_cast<float>(i) / 10.0f});
            rig.Step();
        }
        EXPECT_FLOAT_EQ(rig.player->xRotation, c.expected);
        // A pitch of -70 reads back as 290, hence the 360 added to negative expectations.
        const float read = rig.player->viewRoot->localEulerAngles().x;
        EXPECT_NEAR(read, c.expected < 0 ? c.expected + 360.0f : c.expected, 1e-3f);
    }
}

TEST(PlayerLook, UnderDoorCameraTurnsOnlyItsYawWithinTheLimit) {
    Rig rig;
    Player& p = *rig.player;
    GameObject* udc = GameObject::Create("udc");
    // Starts hidden, so that its being active after the first step shows the player switched it
    // on.
    udc->SetActive(false);
    p.udcCameraObject = udc;
    // A pitch other than zero, so that holding it can be told apart from resetting it.
    p.xRotation = 12.0f;
    p.usingUDC = true;
    rig.input.TouchDown(1, {900, 300});
    rig.Step();
    EXPECT_TRUE(udc->activeSelf());
    const Vector3 bodyBefore = rig.body->transform().eulerAngles();
    // The finger travels 800 px, ending at x = 1700, beyond the 1280 px screen. That is harmless
    // here: its role was settled where it went down, and the yaw stops at its limit long before.
    for (int i = 1; i <= 20; ++i) {
        rig.input.TouchMove(1, {900.0f + 40.0f * static_cast<float>(i), 300});
        rig.Step();
    }
    EXPECT_FLOAT_EQ(p.udcYRotation, 40.0f) << "clamped to yClamp";
    EXPECT_NEAR(udc->transform().localEulerAngles().y, 40.0f, 1e-3f);
    EXPECT_NEAR(p.viewRoot->localEulerAngles().x, 12.0f, 1e-3f) << "the pitch is held at xRotation";
    EXPECT_NEAR(rig.body->transform().eulerAngles().y, bodyBefore.y, 1e-3f) << "the body does not turn";
    // The look input is scaled a second time: one 40 px move turns the camera by much more than 1 degree.
    p.usingUDC = false;
    rig.Step();
    EXPECT_FALSE(udc->activeSelf()) << "leaving the under-door camera hides its view";
}

// The look input is the delta times sensitivity, times frame time, times the multiplier (50),
// taken in that order: a rate folded into one factor first rounds differently (3 px at
// sensitivity 1 gives 2.50000024, not 2.5), and the pitch clamp and yaw inherit the difference.
// The expected values are those products worked out in float, factor by factor; a mouse pixel
// is a tenth of an axis unit.
TEST(PlayerLook, RatesMultiplyInTheirOrder) {
    struct Case {
        const char* name;
        ControlScheme scheme;
        bool aiming;
        Vector2 motion;  // finger delta or mouse motion in pixels
        Vector2 raw;     // swayY and swayX: the frame's raw horizontal and vertical input
        float yaw, pitch;
    };
    // In the last case 70 px of mouse motion are 7 axis units, and 7 x 0.7 x 1/60 x 50 is about
    // 4.083; 30 px give 1.75 the same way. The aiming touch case still turns 2.5 for 3 px, as the
    // 0.7 is not applied to fingers.
    const Case cases[] = {
        {"touch, 3 and 6 px", ControlScheme::Touch, false, {3, 6}, {3, 6}, 2.50000024f, 5.00000048f},
        {"touch, 7 and 12 px", ControlScheme::Touch, false, {7, 12}, {7, 12}, 5.83333397f, 10.000001f},
        {"touch while aiming uses the touch rate", ControlScheme::Touch, true, {3, 7}, {3, 7}, 2.50000024f,
         5.83333397f},
        {"mouse, not aiming", ControlScheme::Desktop, false, {30, 60}, {3, 6}, 2.50000024f, 5.00000048f},
        {"mouse, aiming at 0.7", ControlScheme::Desktop, true, {70, 30}, {7, 3}, 4.08333349f, 1.75f},
    };
    for (const Case& c : cases) {
        Rig rig({.scheme = c.scheme});
        Player& p = *rig.player;
        p.sensitivity = 1.0f;
        p.aimSensitivity = 0.7f;
        p.aiming = c.aiming;
        // A finger has to go down and be seen for one frame before its move can steer; mouse
        // motion needs no such start.
        if (c.scheme == ControlScheme::Touch) {
            rig.input.TouchDown(1, {900, 300});
            rig.Step();
            rig.input.TouchMove(1, Vector2(900, 300) + c.motion);
        } else {
            rig.input.AddMouseMotion(c.motion);
        }
        rig.Step();
        EXPECT_EQ(p.swayY, c.raw.x) << c.name;
        EXPECT_EQ(p.swayX, c.raw.y) << c.name;
        if (c.scheme == ControlScheme::Touch) {
            // Compared exactly, since a tolerance would accept the rounding of a different order
            // of factors.
            EXPECT_EQ(p.lookInput.x, c.yaw) << c.name;
            EXPECT_EQ(p.lookInput.y, c.pitch) << c.name;
        } else {
            EXPECT_EQ(p.y, c.yaw) << c.name;
            EXPECT_EQ(p.x, c.pitch) << c.name;
        }
        EXPECT_EQ(p.xRotation, -c.pitch) << c.name << ": within the clamps, the pitch goes up from 0";
    }
}

// Half the screen width is taken in whole pixels.
TEST(PlayerLook, HalfScreenWidthInWholePixels) {
    // The odd width has to be in force while the rig is built. It is put back to 1280 straight
    // afterwards, so that later tests do not inherit it.
    Screen::SetSize(1281, 720);
    Rig rig;
    Screen::SetSize(1280, 720);
    EXPECT_EQ(rig.player->halfScreenWidth, 640.0f);
    // 640.5 is the exact half of 1281. As a finger on the half line does not steer, this one would
    // be refused if the half were kept as a fraction; cut down to 640, it lies to the right.
    rig.input.TouchDown(1, {640.5f, 300});
    rig.Step();
    EXPECT_EQ(rig.player->rightFingerId, 1) << "a finger just right of the whole-pixel half steers";
}
