// The controller's rules checked once more, with attention to what the other player tests leave
// open: the exact look rates, the driver's modes, the legs' parameters, the take-off frame and
// the crouch's capsule.
#include <gtest/gtest.h>

#include <string>

#include "PlayerRig.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"

using namespace player_test;

namespace {

// Pushes the joystick forward by a left-half finger (touch scheme).
void PushForward(Rig& rig, float amount = 1.0f) {
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 200 + rig.joystick->radius * amount});
}

}  // namespace

// The look input is the delta times sensitivity, times frame time, times the multiplier, taken
// in that order: a rate folded into one factor first rounds differently (3 px at sensitivity 1
// gives 2.50000024, not 2.5), and the pitch clamp and yaw inherit the difference.
TEST(PlayerControllerReview, LookRatesMultiplyInTheirOrder) {
    struct Case {
        const char* name;
        ControlScheme scheme;
        bool aiming;
        Vector2 motion;   // finger delta or mouse motion in pixels
    };
    const Case cases[] = {
        {"touch, 3 and 6 px", ControlScheme::Touch, false, {3, 6}},
        {"touch, 7 and 12 px", ControlScheme::Touch, false, {7, 12}},
        {"touch while aiming uses the touch rate", ControlScheme::Touch, true, {3, 7}},
        {"mouse, not aiming", ControlScheme::Desktop, false, {30, 60}},
        {"mouse, aiming", ControlScheme::Desktop, true, {70, 30}},
    };
    for (const Case& c : cases) {
        Rig rig({.scheme = c.scheme});
        Player& p = *rig.player;
        p.sensitivity = 1.0f;
        p.aimSensitivity = 0.7f;
        p.aiming = c.aiming;
        if (c.scheme == ControlScheme::Touch) {
            rig.input.TouchDown(1, {900, 300});
            rig.Step();
            rig.input.TouchMove(1, Vector2(900, 300) + c.motion);
        } else {
            rig.input.AddMouseMotion(c.motion);
        }
        rig.Step();
        // swayY and swayX hold the raw horizontal and vertical input of the frame.
        const float r = c.scheme == ControlScheme::Desktop && c.aiming ? p.aimSensitivity : p.sensitivity;
        const float yaw = p.swayY * r * kDt * p.sensitivityMultiplier;
        const float pitch = p.swayX * r * kDt * p.sensitivityMultiplier;
        if (c.scheme == ControlScheme::Touch) {
            EXPECT_EQ(p.lookInput.x, yaw) << c.name;
            EXPECT_EQ(p.lookInput.y, pitch) << c.name;
        } else {
            EXPECT_EQ(p.y, yaw) << c.name;
            EXPECT_EQ(p.x, pitch) << c.name;
        }
        EXPECT_EQ(p.xRotation, Mathf::Clamp(0.0f - pitch, -p.xClampNegative, p.xClamp)) << c.name;
    }
}

// The under-door view is hidden whenever the player is not using it, whatever the mode; bleeding
// goes on in every mode; health is clamped only where stamina and health ran.
TEST(PlayerControllerReview, DriverModes) {
    struct Case {
        const char* name;
        void (*mode)(Player&);
        bool udcShown;
        bool clamped;
    };
    const Case cases[] = {
        {"normal", [](Player&) {}, false, true},
        {"kicking", [](Player& p) { p.kicking = true; }, false, false},
        {"arresting", [](Player& p) { p.arresting = true; }, false, false},
        {"under-door camera", [](Player& p) { p.usingUDC = true; }, true, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        GameObject* udc = GameObject::Create("udc");
        p.udcCameraObject = udc;
        udc->SetActive(!c.udcShown);
        c.mode(p);
        p.bleeding = true;
        p.health = 150.0f;
        rig.Step();
        EXPECT_EQ(udc->activeSelf(), c.udcShown) << c.name;
        const float drained = (c.clamped ? 100.0f : 150.0f) - 0.25f * kDt;
        EXPECT_FLOAT_EQ(p.health, drained) << c.name;
        EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), Mathf::Clamp01(drained / 100.0f)) << c.name;
    }
}

// What movement sets on the legs: "walk" is never set back by movement, a crouched walk sets
// nothing, and "jump" is set while airborne.
TEST(PlayerControllerReview, LegsParameters) {
    struct Case {
        const char* name;
        void (*setup)(Rig&);
        bool walk, run, jump;
        float vInput;
    };
    const Case cases[] = {
        {"walking", [](Rig&) {}, true, false, false, 1.0f},
        {"sprint request after walking leaves walk on", [](Rig& r) { r.player->running = true; }, true, true, false,
         1.0f},
        {"crouched sets nothing",
         [](Rig& r) {
             r.player->CrouchMobile();
             r.legsAnim->SetBool("walk", false);
             r.legsAnim->SetFloat("vInput", 0.25f);
         },
         false, false, false, 0.25f},
        {"airborne", [](Rig& r) { r.body->transform().SetPosition({0, 4, 0}); }, true, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        PushForward(rig);
        rig.Step(5);
        c.setup(rig);
        rig.Step(3);
        EXPECT_EQ(rig.legsAnim->GetBool("walk"), c.walk) << c.name;
        EXPECT_EQ(rig.legsAnim->GetBool("run"), c.run) << c.name;
        EXPECT_EQ(rig.legsAnim->GetBool("jump"), c.jump) << c.name;
        EXPECT_FLOAT_EQ(rig.legsAnim->GetFloat("vInput"), c.vInput) << c.name;
    }
}

// The take-off is in the first movement step after the button, and the jump request is spent.
TEST(PlayerControllerReview, TakeOffOnTheNextGroundedStep) {
    Rig rig;
    Player& p = *rig.player;
    // The spawn frame, before the mover's first move, counts as airborne without a status
    // change, so the timer may start above 0; only its growth is checked.
    const float timerBefore = p.fallingTimer;
    p.JumpMobile();
    EXPECT_TRUE(p.isJumping);
    EXPECT_TRUE(p.jumpButtonPressed);
    rig.Step();
    EXPECT_FALSE(p.jumpButtonPressed);
    EXPECT_EQ(p.fallingTimer, timerBefore) << "the take-off step is a grounded step";
    EXPECT_FLOAT_EQ(p.moveDirection.y, p.jumpSpeed);
    EXPECT_FALSE(rig.mover->isGrounded);
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::NotGrounded);
    rig.Step();
    EXPECT_FLOAT_EQ(p.fallingTimer, timerBefore + kDt * 10.0f) << "airborne time counts from the first step in the air";
}

// Going down and standing up set the capsule at once, before the eye has moved.
TEST(PlayerControllerReview, CrouchSetsTheCapsuleAtOnce) {
    Rig rig;
    Player& p = *rig.player;
    EXPECT_FLOAT_EQ(p.controllerHeight, 1.8f);
    p.CrouchMobile();
    EXPECT_FLOAT_EQ(rig.mover->height, 1.1f);
    EXPECT_EQ(rig.mover->center, Vector3(0, 0.5f, 0));
    EXPECT_TRUE(p.isCrouching);
    EXPECT_FALSE(p.canCrouch);
    p.CrouchMobile();
    EXPECT_FLOAT_EQ(rig.mover->height, 1.1f) << "refused while the crouch move runs";
    rig.StepUntil([&] { return p.canCrouch; }, 60);
    p.CrouchMobile();
    EXPECT_FLOAT_EQ(rig.mover->height, 1.8f);
    EXPECT_EQ(rig.mover->center, Vector3(0, 0.8f, 0));
    EXPECT_FALSE(p.isCrouching);
}

// Half the screen width is taken in whole pixels.
TEST(PlayerControllerReview, HalfScreenWidthInWholePixels) {
    Screen::SetSize(1281, 720);
    Rig rig;
    Screen::SetSize(1280, 720);
    EXPECT_EQ(rig.player->halfScreenWidth, 640.0f);
    rig.input.TouchDown(1, {640.5f, 300});
    rig.Step();
    EXPECT_EQ(rig.player->rightFingerId, 1) << "a finger just right of the whole-pixel half steers";
}
