/*
 * The tests feed simulated keys, mouse buttons, mouse motion and touches into a desktop-scheme
 * rig, step it, and read the result from the player, the joystick, the gun or the body's heading.
 * Input is queued before the step that must consume it, so most checks also require the effect
 * within a single frame. Table-driven tests build a new rig for each case, because crouching,
 * aiming and similar states persist and would leak into the next one. The last test takes its
 * inputs from the action table instead of a fixed key list.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/ActionTable.h"
#include "foundation/GameAction.h"
#include "support/PlayerRig.h"

using namespace player_test;

namespace {

// Maps the heading from 0..360 to a signed angle, so a small left turn compares near zero: 350
// becomes -10, while exactly 180 stays 180.
float Yaw(const Rig& rig) {
    float y = rig.body->transform().eulerAngles().y;
    return y > 180.0f ? y - 360.0f : y;
}

}  // namespace

TEST(PlayerDesktop, KeysReachTheirControls) {
    struct Case {
        const char* name;
        KeyCode key;
        bool (*done)(const Player&);
    };
    const Case cases[] = {
        {"Space jumps", KeyCode::Space, [](const Player& p) { return p.isJumping; }},
        {"C crouches", KeyCode::C, [](const Player& p) { return p.isCrouching; }},
        {"Q peeks left", KeyCode::Q, [](const Player& p) { return p.peekingLeft; }},
        {"E peeks right", KeyCode::E, [](const Player& p) { return p.peekingRight; }},
        {"V shouts", KeyCode::V, [](const Player& p) { return p.warning; }},
    };
    for (const Case& c : cases) {
        Rig rig({.scheme = ControlScheme::Desktop});
        rig.input.Tap(c.key);
        rig.Step();
        EXPECT_TRUE(c.done(*rig.player)) << c.name;
    }
}

TEST(PlayerDesktop, ShiftHeldIsTheRunRequestAndRightButtonAims) {
    Rig rig({.scheme = ControlScheme::Desktop});
    Player& p = *rig.player;
    rig.input.SetKey(KeyCode::LeftShift, true);
    rig.Step();
    EXPECT_TRUE(p.running);
    rig.input.SetKey(KeyCode::LeftShift, false);
    rig.Step();
    EXPECT_FALSE(p.running);

    rig.input.SetMouseButton(1, true);
    rig.Step();
    EXPECT_TRUE(p.aiming);
    rig.input.SetMouseButton(1, false);
    // Half a second of frames gives a delayed reaction to the release time to show.
    rig.Step(30);
    EXPECT_TRUE(p.aiming) << "a press toggles, the release does nothing";

    rig.gun->weaponType = WeaponType::grenade;
    // Aiming is still on from the toggle above. Without this reset the new press could simply
    // toggle it off, and the check would pass without the grenade rule.
    p.aiming = false;
    rig.input.SetMouseButton(1, true);
    rig.Step();
    EXPECT_FALSE(p.aiming) << "no aiming with a grenade in hand";
}

TEST(PlayerDesktop, CrouchKeyIgnoredWhileTheMoveRuns) {
    Rig rig({.scheme = ControlScheme::Desktop});
    rig.input.Tap(KeyCode::C);
    // Two frames put the second tap inside the crouch move. Were it accepted, it would stand the
    // player up again and isCrouching would be false.
    rig.Step(2);
    rig.input.Tap(KeyCode::C);
    rig.Step();
    EXPECT_TRUE(rig.player->isCrouching);
}

TEST(PlayerDesktop, MouseLookUsesTheAimRateWhileAiming) {
    struct Case {
        bool aiming;
        float rate;
    };
    // With 1/60 s frames, 6 units of horizontal motion turn the view 6 x 1 / 60 x 50 = 5 degrees,
    // and 2.5 while aiming. The sway values hold the raw input, so they are the same in both
    // cases.
    const Case cases[] = {{false, 1.0f}, {true, 0.5f}};
    for (const Case& c : cases) {
        Rig rig({.scheme = ControlScheme::Desktop});
        Player& p = *rig.player;
        p.aiming = c.aiming;
        rig.input.AddMouseMotion({60, 20});   // "Mouse X" 6, "Mouse Y" 2
        rig.Step();
        EXPECT_FLOAT_EQ(p.swayX, 2.0f);
        EXPECT_FLOAT_EQ(p.swayY, 6.0f);
        EXPECT_NEAR(p.y, 6.0f * c.rate * kDt * 50.0f, 1e-4f);
        EXPECT_NEAR(Yaw(rig), 6.0f * c.rate * kDt * 50.0f, 1e-3f);
        EXPECT_NEAR(p.xRotation, -2.0f * c.rate * kDt * 50.0f, 1e-4f) << "moving the mouse up looks up";
    }
}

TEST(PlayerDesktop, TouchesDoNotSteerInTheDesktopScheme) {
    Rig rig({.scheme = ControlScheme::Desktop});
    // This finger is right of the 640 px half, where the touch scheme would take it for looking;
    // -1 means that no finger was taken.
    rig.input.TouchDown(1, {900, 300});
    rig.Step();
    rig.input.TouchMove(1, {960, 300});
    rig.Step();
    EXPECT_EQ(rig.player->rightFingerId, -1);
    EXPECT_NEAR(Yaw(rig), 0.0f, 1e-4f);
}

// Every default binding of every player action in the action table, pressed on its own, does
// what the action says; an action added to the table without a case here fails.
TEST(PlayerDesktop, EveryDefaultBindingOfTheActionTableReachesItsOperation) {
    using Check = bool (*)(const Rig&);
    struct Case {
        GameAction action;
        Check done;
    };
    const Case cases[] = {
        {GameAction::MoveForward, [](const Rig& r) { return r.joystick->Vertical() == 1.0f; }},
        {GameAction::MoveBack, [](const Rig& r) { return r.joystick->Vertical() == -1.0f; }},
        {GameAction::MoveLeft, [](const Rig& r) { return r.joystick->Horizontal() == -1.0f; }},
        {GameAction::MoveRight, [](const Rig& r) { return r.joystick->Horizontal() == 1.0f; }},
        {GameAction::Run, [](const Rig& r) { return r.player->running; }},
        {GameAction::Crouch, [](const Rig& r) { return r.player->isCrouching; }},
        {GameAction::Jump, [](const Rig& r) { return r.player->isJumping; }},
        {GameAction::PeekLeft, [](const Rig& r) { return r.player->peekingLeft; }},
        {GameAction::PeekRight, [](const Rig& r) { return r.player->peekingRight; }},
        {GameAction::Aim, [](const Rig& r) { return r.player->aiming; }},
        {GameAction::Warn, [](const Rig& r) { return r.player->warning; }},
        // With nothing under the crosshair the interaction handler's press shouts.
        {GameAction::Interact, [](const Rig& r) { return r.player->warning; }},
        {GameAction::Fire, [](const Rig& r) { return r.gun->mags[0] < r.gun->magazineSize; }},
    };
    int pressed = 0;
    for (const content::ActionTable::Entry& entry : content::ActionTable::Entries()) {
        if (!entry.isAction || entry.shown != content::ActionTable::Shown::Desktop) continue;
        // Stays null when no case matches, and the assertion below then ends the test before the
        // pointer is used.
        const Case* c = nullptr;
        for (const Case& k : cases)
            if (k.action == entry.action) c = &k;
        ASSERT_NE(c, nullptr) << entry.name << " has no case";
        for (const InputBinding& b : entry.keys) {
            if (!b.bound()) continue;
            SCOPED_TRACE(std::string(entry.name) + " by " + b.Label());
            Rig rig({.scheme = ControlScheme::Desktop});
            // The condition must be false before the press, or a state the rig starts in would
            // count as the binding working.
            EXPECT_FALSE(c->done(rig));
            // Held through the frame, as a press usually is; mouse buttons and keys alike.
            if (b.device == InputBinding::Device::Key) rig.input.SetKey(b.key, true);
            else rig.input.SetMouseButton(b.button, true);
            rig.Step();
            EXPECT_TRUE(c->done(rig));
            ++pressed;
        }
    }
    // Eight movement keys, seven other keys and two mouse buttons. The total catches bindings that
    // the filters above skip silently.
    EXPECT_EQ(pressed, 17) << "W S A D and the arrows, Shift, C, Space, Q, E, left and right buttons, V, F";
}
