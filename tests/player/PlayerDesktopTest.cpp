#include <gtest/gtest.h>

#include <string>

#include "content/ActionTable.h"
#include "foundation/GameAction.h"
#include "KitRig.h"
#include "platform/input/Cursor.h"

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

// Every default binding of every player action in the action table, pressed on its own, does
// what the action says; an action added to the table without a case here fails.
TEST(PlayerDesktop, EveryDefaultBindingOfTheActionTableReachesItsOperation) {
    using Check = bool (*)(const Rig&);
    using Setup = void (*)(KitRig&);
    struct Case {
        GameAction action;
        Check done;
        Setup setup = nullptr;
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
        {GameAction::Reload, [](const Rig& r) { return r.player->reloading; }, [](KitRig& k) { k.gun.mags[0] = 10; }},
        {GameAction::DropReload, [](const Rig& r) { return r.player->reloading; }, [](KitRig& k) { k.gun.mags[0] = 10; }},
        {GameAction::Slot1, [](const Rig& r) { return r.player->currentIndex == 0 && r.player->holster; },
         [](KitRig& k) {
             k.p.ChangeWeapon(1);
             FinishSwitch(k.rig);
         }},
        {GameAction::Slot2, [](const Rig& r) { return r.player->currentIndex == 1; }},
        {GameAction::Slot3, [](const Rig& r) { return r.player->currentIndex == 2; }},
        {GameAction::Slot4, [](const Rig& r) { return r.player->currentIndex == 3; }},
        {GameAction::Slot5, [](const Rig& r) { return r.player->currentIndex == 4; }},
        {GameAction::Slot6, [](const Rig& r) { return r.player->currentIndex == 5; },
         [](KitRig& k) { k.p.bleeding = true; }},
        {GameAction::ChemLight, [](const Rig& r) { return !r.player->canDropCamLight; }},
        {GameAction::Inventory, [](const Rig& r) { return r.player->invActivated; }},
    };
    int pressed = 0;
    for (const content::ActionTable::Entry& entry : content::ActionTable::Entries()) {
        if (!entry.isAction || entry.shown != content::ActionTable::Shown::Desktop) continue;
        // The squad's keys press the order buttons, not the player's operations (tests/squad).
        if (entry.action >= GameAction::SquadCommand && entry.action <= GameAction::SquadOrder4) continue;
        const Case* c = nullptr;
        for (const Case& k : cases)
            if (k.action == entry.action) c = &k;
        ASSERT_NE(c, nullptr) << entry.name << " has no case";
        for (const InputBinding& b : entry.keys) {
            if (!b.bound()) continue;
            SCOPED_TRACE(std::string(entry.name) + " by " + b.Label());
            KitRig kit("M4", "glock", ControlScheme::Desktop);
            Rig& rig = kit.rig;
            if (c->setup) c->setup(kit);
            EXPECT_FALSE(c->done(rig));
            // Held through the frame, as a press usually is; mouse buttons and keys alike.
            if (b.device == InputBinding::Device::Key) rig.input.SetKey(b.key, true);
            else rig.input.SetMouseButton(b.button, true);
            rig.Step();
            EXPECT_TRUE(c->done(rig));
            ++pressed;
        }
    }
    EXPECT_EQ(pressed, 27) << "W S A D and the arrows, Shift, C, Space, Q, E, left and right buttons, V, F, "
                              "R, T, 1 to 6, G, I";
}

// The kit's keys act only in normal control: a kick or an arrest leaves them idle.
TEST(PlayerDesktop, TheKitsKeysAreIdleWhileKickingOrArresting) {
    for (const bool kicking : {true, false}) {
        KitRig kit("M4", "glock", ControlScheme::Desktop);
        Player& p = kit.p;
        kit.gun.mags[0] = 10;
        if (kicking) p.kicking = true; else p.arresting = true;
        for (const KeyCode key : {KeyCode::R, KeyCode::Alpha2, KeyCode::G, KeyCode::I}) {
            kit.rig.input.Tap(key);
            kit.rig.Step(2);
        }
        EXPECT_FALSE(p.reloading) << (kicking ? "kicking" : "arresting");
        EXPECT_EQ(p.currentIndex, 0);
        EXPECT_TRUE(p.canDropCamLight);
        EXPECT_FALSE(p.invActivated);
    }
}

// While the inventory panel shows, the left button is the panel's: no throw, no mouse look, and
// the cursor is free; closing it captures the cursor again.
TEST(PlayerDesktop, TheOpenPanelKeepsTheLeftButtonAndTheMouseForItself) {
    KitRig kit("M4", "glock", ControlScheme::Desktop);
    Player& p = kit.p;
    p.ChangeWeapon(3);
    FinishSwitch(kit.rig);
    platform::Cursor::lockState = platform::CursorLockMode::Locked;
    kit.rig.input.Tap(KeyCode::I);
    kit.rig.Step();
    ASSERT_TRUE(p.invActivated);
    EXPECT_EQ(platform::Cursor::lockState, platform::CursorLockMode::None);
    const float yaw = kit.rig.body->transform().eulerAngles().y;
    kit.rig.input.SetMouseButton(0, true);
    kit.rig.input.AddMouseMotion({40.0f, 0.0f});
    kit.rig.Step();
    kit.rig.input.SetMouseButton(0, false);
    kit.rig.Step();
    EXPECT_EQ(kit.kit.GunOf(kit.kit.flash).grenadeCount, 2) << "no grenade spent";
    EXPECT_FLOAT_EQ(kit.rig.body->transform().eulerAngles().y, yaw);
    kit.rig.input.Tap(KeyCode::I);
    kit.rig.Step();
    EXPECT_FALSE(p.invActivated);
    EXPECT_EQ(platform::Cursor::lockState, platform::CursorLockMode::Locked);
    kit.rig.input.SetMouseButton(0, true);
    kit.rig.Step();
    EXPECT_EQ(kit.kit.GunOf(kit.kit.flash).grenadeCount, 1) << "with the panel shut the throw starts";
    platform::Cursor::lockState = platform::CursorLockMode::None;
    platform::Cursor::visible = true;
}

// The left button during a shell reload with a shell loaded stops the reload and fires; the pump
// then plays, or a gun without one may reload again once the pump's time has passed.
TEST(PlayerDesktop, ThePressDuringAShellReloadInterruptsItAndFires) {
    for (const bool pump : {true, false}) {
        SCOPED_TRACE(pump ? "with a pump" : "without a pump");
        KitRig kit("M4", "glock", ControlScheme::Desktop);
        Player& p = kit.p;
        p.ChangeWeapon(2);
        FinishSwitch(kit.rig);
        Gun& b = kit.kit.GunOf(kit.kit.breacher);
        b.hasPump = pump;
        b.bulletsPerShot = 1;
        b.timeBetweenNextShot = 0.5f;
        b.timeBetweenShots = 0.01f;
        b.shotGunHoldAmmo = 5;
        p.MagSwitch();
        ASSERT_TRUE(p.reloading);
        kit.rig.input.SetMouseButton(0, true);
        kit.rig.Step();
        kit.rig.input.SetMouseButton(0, false);
        EXPECT_FALSE(p.reloading);
        EXPECT_EQ(b.shotGunHoldAmmo, 4) << "one shell fired";
        EXPECT_TRUE(kit.Param(b, "stopReload"));
        EXPECT_FALSE(kit.EitherParam(b, "reload"));
        EXPECT_FALSE(kit.EitherParam(b, "reloadEnd"));
        EXPECT_FALSE(p.canReload);
        kit.rig.Step(30);
        if (pump) {
            EXPECT_TRUE(kit.Param(b, "shoot")) << "the pump plays";
            EXPECT_FALSE(p.canReload) << "until its clip's end";
        } else {
            EXPECT_TRUE(p.canReload);
        }
    }
}
