#include <gtest/gtest.h>

#include "support/PlayerRig.h"

using namespace player_test;

namespace {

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
    rig.Step(30);
    EXPECT_TRUE(p.aiming) << "a press toggles, the release does nothing";

    rig.gun->weaponType = WeaponType::grenade;
    p.aiming = false;
    rig.input.SetMouseButton(1, true);
    rig.Step();
    EXPECT_FALSE(p.aiming) << "no aiming with a grenade in hand";
}

TEST(PlayerDesktop, CrouchKeyIgnoredWhileTheMoveRuns) {
    Rig rig({.scheme = ControlScheme::Desktop});
    rig.input.Tap(KeyCode::C);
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
    rig.input.TouchDown(1, {900, 300});
    rig.Step();
    rig.input.TouchMove(1, {960, 300});
    rig.Step();
    EXPECT_EQ(rig.player->rightFingerId, -1);
    EXPECT_NEAR(Yaw(rig), 0.0f, 1e-4f);
}
