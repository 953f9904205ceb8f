#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.h"

using namespace player_test;

namespace {

float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

}  // namespace

TEST(PlayerAim, WithAndWithoutTheEntryPose) {
    struct Case {
        bool entry;
        int framesToAim;   // frames until canAim comes back
    };
    // 0.2 s aim move: 13 steps; the 0.1 s entry adds 7 more.
    const Case cases[] = {{false, 13}, {true, 20}};
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        Gun& g = *rig.gun;
        g.hasEntryAimOffset = c.entry;
        p.AimMobile();
        EXPECT_TRUE(p.aiming);
        EXPECT_FALSE(p.canAim);
        bool passedEntry = false;
        const int frames = rig.StepUntil([&] {
            if (p.aimPivot->localPosition == g.aimEntryPositionOffset) passedEntry = true;
            return p.canAim;
        });
        EXPECT_EQ(frames, c.framesToAim) << "entry " << c.entry;
        EXPECT_EQ(passedEntry, c.entry) << "entry " << c.entry;
        EXPECT_EQ(p.aimPivot->localPosition, g.aimPositionOffset);
        EXPECT_NEAR(p.aimPivot->localEulerAngles().z, g.aimRotationOffset.z, 1e-4f);
    }
}

TEST(PlayerAim, ScopeShownPastHalfWayUpAndHiddenPastHalfWayDown) {
    Rig rig;
    Player& p = *rig.player;
    p.AimMobile();
    int shownAt = -1;
    for (int i = 1; i <= 15 && shownAt < 0; ++i) {
        rig.Step();
        if (rig.scope->activeSelf()) shownAt = i;
    }
    // The step whose timer is past 0.1 s: the seventh (timer 6/60 = 0.1 is not past it).
    EXPECT_EQ(shownAt, 7);
    EXPECT_TRUE(rig.reticle->activeSelf());
    rig.Step(10);
    p.AimMobile();
    EXPECT_FALSE(p.aiming);
    int hiddenAt = -1;
    for (int i = 1; i <= 15 && hiddenAt < 0; ++i) {
        rig.Step();
        if (!rig.scope->activeSelf()) hiddenAt = i;
    }
    EXPECT_EQ(hiddenAt, 7);
    EXPECT_FALSE(rig.reticle->activeSelf());
    rig.Step(10);
    EXPECT_EQ(p.aimPivot->localPosition, Vector3::zero());
    EXPECT_EQ(p.aimPivot->localRotation, Quaternion::identity());
}

TEST(PlayerAim, GunWithoutScopeShowsNone) {
    Rig rig;
    rig.gun->renderTexture = nullptr;
    rig.player->AimMobile();
    rig.Step(20);
    EXPECT_FALSE(rig.reticle->activeSelf());
}

TEST(PlayerAim, RefusalsAndTheSoundAfterEachPress) {
    Rig rig;
    Player& p = *rig.player;
    p.AimMobile();
    p.AimMobile();
    EXPECT_TRUE(p.aiming) << "a press during the move does nothing";
    rig.Step(4);
    EXPECT_EQ(rig.mixer().Count("aim"), 0) << "the sound waits 0.08 s";
    rig.Step(2);
    EXPECT_EQ(rig.mixer().Count("aim"), 1);
    EXPECT_FLOAT_EQ(rig.mixer().Last("aim")->volumeScale, 0.6f);
    rig.Step(20);
    p.AimMobile();
    rig.Step(6);
    EXPECT_EQ(rig.mixer().Count("aim"), 2) << "coming down plays it too";
    rig.Step(20);

    p.reloading = true;
    p.AimMobile();
    EXPECT_FALSE(p.aiming) << "no aiming while reloading";
    p.reloading = false;
    rig.gun->weaponType = WeaponType::grenade;
    p.AimMobile();
    EXPECT_FALSE(p.aiming) << "no aiming with a grenade";
}

TEST(PlayerSway, SwipeTurnsTheTargetYawWithinItsLimitAndSpringsBack) {
    struct Case {
        bool aiming;
        float limit;
    };
    const Case cases[] = {{false, 6.0f}, {true, 1.5f}};
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        p.aiming = c.aiming;
        rig.input.TouchDown(1, {800, 300});
        rig.Step();
        float peak = 0.0f;
        for (int i = 1; i <= 5; ++i) {
            rig.input.TouchMove(1, {800.0f + 200.0f * static_cast<float>(i), 300});
            rig.Step();
            peak = std::fmax(peak, rig.gun->targetWeaponRotation.y);
            // Before smoothing the target is clamped; after one reset step it is still positive.
            EXPECT_GT(rig.gun->targetWeaponRotation.y, 0.0f);
            EXPECT_LE(rig.gun->targetWeaponRotation.y, c.limit);
        }
        EXPECT_GT(Signed(rig.primary->transform().localEulerAngles().y), 0.0f) << "the weapon swings after the view";
        // A resting finger keeps its last delta as the sway input; lifting it lets the weapon
        // spring back.
        rig.Step(10);
        EXPECT_GT(rig.gun->targetWeaponRotation.y, 0.0f);
        rig.input.TouchUp(1, {1800, 300});
        rig.Step(120);
        EXPECT_NEAR(rig.gun->targetWeaponRotation.y, 0.0f, 1e-3f);
        EXPECT_NEAR(Signed(rig.primary->transform().localEulerAngles().y), 0.0f, 1e-2f);
        EXPECT_GT(peak, 0.0f);
    }
}

TEST(PlayerSway, WalkingTiltsThePitchWithinTheLimit) {
    Rig rig;
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    rig.Step(60);
    // -movementSwayAmount x vertical = -3, limited to -2.
    EXPECT_GE(rig.gun->targetWeaponMoveRotation.x, -2.0f);
    EXPECT_LT(Signed(rig.gun->newWeaponMoveRotation.x), -0.5f) << "the weapon tips forward while walking";
}

TEST(PlayerBob, AimingAllButStopsTheWeaponBobButNotTheHeadBob) {
    Rig rig;
    Player& p = *rig.player;
    p.walkHeadBobSpeed = 12.0f;
    p.walkHeadBobIntensity = 0.03f;
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    rig.Step(10);
    ASSERT_EQ(p.movementStatus, PlayerMoveStatus::Walking);
    EXPECT_FLOAT_EQ(p.bobMultiplier, rig.gun->walkBobSpeed);
    EXPECT_FLOAT_EQ(p.bobIntensity, rig.gun->walkIntensity);
    p.aiming = true;
    rig.Step();
    EXPECT_FLOAT_EQ(p.bobMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(p.bobIntensity, 0.001f);
    EXPECT_FLOAT_EQ(p.headbobMultiplier, 12.0f);
    EXPECT_FLOAT_EQ(p.headbobIntensity, 0.03f);
    const float t = p.currentTimeX;
    rig.Step();
    EXPECT_NEAR(p.currentTimeX - t, 1.0f / 10.0f * kDt, 1e-6f);
}

TEST(PlayerSway, AirborneTiltBeforeTheClamp) {
    Rig rig;
    Player& p = *rig.player;
    rig.gun->jumpSwayClampX = 1000.0f;
    rig.gun->jumpSwayResetSmooth = 1000.0f;   // hardly moves in one frame
    p.movementStatus = PlayerMoveStatus::NotGrounded;
    p.fallingTimer = 2.0f;
    p.WeaponSway();
    EXPECT_NEAR(rig.gun->targetWeaponJumpRotation.x, -33.3f, 0.2f);
}
