#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.h"

using namespace player_test;

namespace {

float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

}  // namespace

TEST(PlayerStance, CrouchLowersAndRaisesTheEyeToExactHeights) {
    Rig rig;
    Player& p = *rig.player;
    p.crouchDuration = 0.21f;   // not a whole number of frames: the last step falls short
    p.CrouchMobile();
    EXPECT_TRUE(p.isCrouching);
    EXPECT_FALSE(p.canCrouch);
    EXPECT_FLOAT_EQ(rig.mover->height, 1.1f);
    EXPECT_EQ(rig.mover->center, Vector3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(p.viewRoot->localPosition.y, 1.6f) << "the first step sees the standing stance";
    rig.Step(6);
    EXPECT_NEAR(p.viewRoot->localPosition.y, 1.6f - 0.7f * (6.0f / 60.0f) / 0.21f, 1e-4f);
    p.CrouchMobile();
    EXPECT_TRUE(p.isCrouching) << "crouch is refused while the move runs";
    rig.Step(20);
    EXPECT_FLOAT_EQ(p.viewRoot->localPosition.y, 0.9f);
    EXPECT_TRUE(p.canCrouch);
    p.CrouchMobile();
    EXPECT_FALSE(p.isCrouching);
    EXPECT_FLOAT_EQ(rig.mover->height, 1.8f);
    EXPECT_EQ(rig.mover->center, Vector3(0, 0.8f, 0));
    rig.Step(20);
    EXPECT_FLOAT_EQ(p.viewRoot->localPosition.y, 1.6f);
}

TEST(PlayerStance, PeeksRollAndSideStep) {
    struct Case {
        const char* name;
        int from;       // -1 left, 0 centre, +1 right
        bool leftButton;
        float startRoll, endRoll, startSide, endSide;
        bool endLeft, endRight;
    };
    const float a = 15.0f, d = 0.4f;
    const Case cases[] = {
        {"centre to left", 0, true, 0, a, 0, -d, true, false},
        {"centre to right", 0, false, 0, -a, 0, d, false, true},
        {"right to left in one move", +1, true, -a, a, d, -d, true, false},
        {"left to right in one move", -1, false, a, -a, -d, d, false, true},
        {"left back to centre", -1, true, a, 0, -d, 0, false, false},
        {"right back to centre", +1, false, -a, 0, d, 0, false, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        p.peekDuration = 0.21f;
        if (c.from == -1) p.PeekLeftMobile();
        if (c.from == +1) p.PeekRightMobile();
        rig.Step(30);
        ASSERT_TRUE(p.canPeek) << c.name;
        if (c.leftButton)
            p.PeekLeftMobile();
        else
            p.PeekRightMobile();
        EXPECT_FALSE(p.canPeek) << c.name;
        EXPECT_NEAR(p.finalRotation.z, c.startRoll, 1e-4f) << c.name;
        EXPECT_NEAR(p.cameraRoot->localPosition.x, c.startSide, 1e-5f) << c.name;
        // A press during the move does nothing.
        const bool left = p.peekingLeft, right = p.peekingRight;
        p.PeekLeftMobile();
        p.PeekRightMobile();
        EXPECT_EQ(p.peekingLeft, left) << c.name;
        EXPECT_EQ(p.peekingRight, right) << c.name;
        rig.Step(30);
        EXPECT_TRUE(p.canPeek) << c.name;
        EXPECT_EQ(p.peekingLeft, c.endLeft) << c.name;
        EXPECT_EQ(p.peekingRight, c.endRight) << c.name;
        EXPECT_FLOAT_EQ(p.cameraRoot->localPosition.x, c.endSide) << c.name << ": the side-step ends exact";
        // The roll ends on the last interpolated value: 12 steps of 0.21 s reach t = 0.2 / 0.21.
        const float last = c.startRoll + (c.endRoll - c.startRoll) * (12.0f / 60.0f) / 0.21f;
        EXPECT_NEAR(p.finalRotation.z, last, 1e-3f) << c.name;
        EXPECT_NEAR(Signed(p.peekPivot->localEulerAngles().z), last, 1e-3f) << c.name;
        EXPECT_EQ(p.peekPivot->localEulerAngles().x, 0.0f) << c.name;
    }
}

TEST(PlayerStance, StopRunMapsAnglesFromNinetyUpAsNegative) {
    struct Case {
        Vector3 pose;
        Vector3 mapped;
    };
    const Case cases[] = {
        {{100, 80, 350}, {-260, 80, -10}},
        {{90, 89.5f, 0}, {-270, 89.5f, 0}},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        p.runPivot->SetLocalEulerAngles(c.pose);
        p.runPivot->localPosition = {0.1f, 0.2f, 0.3f};
        p.StartSequence(p.StopRun());
        EXPECT_FLOAT_EQ(p.rX, c.mapped.x);
        EXPECT_FLOAT_EQ(p.rY, c.mapped.y);
        EXPECT_FLOAT_EQ(p.rZ, c.mapped.z);
        EXPECT_EQ(p.runRotationOffset, c.mapped) << "the first step is the start pose";
        rig.Step(6);
        const float t = 6.0f / 60.0f / 0.2f;
        EXPECT_NEAR(p.runRotationOffset.x, c.mapped.x * (1 - t), 1e-3f) << "interpolated from the mapped angle";
        rig.Step(10);
        EXPECT_EQ(p.runPivot->localPosition, Vector3::zero());
        EXPECT_EQ(p.runPivot->localRotation, Quaternion::identity());
    }
}

TEST(PlayerStance, RunPoseThroughEntryHoldAndMain) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryRunOffset = true;
    p.StartSequence(p.Run());
    rig.Step(7);   // past the 0.1 s entry phase
    EXPECT_EQ(p.runPivot->localPosition, g.runEntryPositionOffset) << "the entry pose is set exactly";
    rig.Step(3);
    EXPECT_EQ(p.runPivot->localPosition, g.runEntryPositionOffset) << "held between the two moves";
    rig.Step(25);   // the hold advances its timer, so the main move comes
    EXPECT_EQ(p.runPivot->localPosition, g.runPositionOffset);
    EXPECT_NEAR(p.runPivot->localEulerAngles().y, g.runRotationOffset.y, 1e-3f);
    EXPECT_EQ(p.runPositionOffset, Vector3::zero());
}

TEST(PlayerStance, StoppingDuringTheHoldEndsTheRunAndReturnsToRest) {
    Rig rig;
    Player& p = *rig.player;
    rig.gun->hasEntryRunOffset = true;
    p.StartSequence(p.Run());
    rig.Step(8);
    p.runInterrupted = true;
    p.StartSequence(p.StopRun());
    EXPECT_NEAR(p.rY, rig.gun->runEntryRotationOffset.y, 1e-3f) << "from wherever the weapon is";
    rig.Step(30);
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero());
    EXPECT_EQ(p.runPivot->localRotation, Quaternion::identity()) << "the run sequence did not touch it again";
}

TEST(PlayerStance, NoRunPoseWithTheSyringe) {
    Rig rig;
    Player& p = *rig.player;
    rig.gun->weaponType = WeaponType::healing;
    p.runInterrupted = true;
    p.StartSequence(p.Run());
    rig.Step(40);
    EXPECT_TRUE(p.runInterrupted) << "the sequence ended before touching anything";
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero());
}

TEST(PlayerStance, SprintingPosesTheWeaponAndStoppingReturnsIt) {
    Rig rig;
    Player& p = *rig.player;
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    p.RunningTrue();
    rig.Step(40);
    ASSERT_EQ(p.currentStatus, PlayerMoveStatus::Running);
    EXPECT_EQ(p.runPivot->localPosition, rig.gun->runPositionOffset);
    p.RunningTrue();
    rig.Step(30);
    EXPECT_EQ(p.currentStatus, PlayerMoveStatus::Walking);
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero());
}

TEST(PlayerFootsteps, PacedByTheDelayAndOnlyWhileMoving) {
    struct Case {
        const char* name;
        bool run, crouch;
        float seconds;
        int maxSteps, minSteps;
        const char* volumeOf;
    };
    const Case cases[] = {
        {"walking: one per 0.5 s", false, false, 3.0f, 6, 5, "walk"},
        {"running: one per 0.3 s", true, false, 3.0f, 10, 9, "run"},
        {"crouched: one per 0.7 s", false, true, 3.0f, 5, 4, "crouch"},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        if (c.crouch) p.CrouchMobile();
        if (c.run) p.RunningTrue();
        rig.mixer().Clear();
        rig.input.TouchDown(0, {200, 200});
        rig.Step();
        rig.input.TouchMove(0, {200, 300});
        rig.Step(static_cast<int>(c.seconds * 60.0f));
        const int steps = rig.mixer().Count("step1");
        EXPECT_LE(steps, c.maxSteps) << c.name;
        EXPECT_GE(steps, c.minSteps) << c.name;
        EXPECT_EQ(rig.mixer().Count("step2"), 0) << c.name << ": the last clip never plays";
        const float expected = c.crouch ? p.crouchSound : (c.run ? p.runSound : p.walkSound);
        ASSERT_NE(rig.mixer().Last("step1"), nullptr);
        EXPECT_FLOAT_EQ(rig.mixer().Last("step1")->volumeScale, expected) << c.name;
    }
}

TEST(PlayerFootsteps, NoneWhenTheStickIsReleasedDuringTheWait) {
    Rig rig;
    Player& p = *rig.player;
    p.footStepClips = {AudioClip::Placeholder("only", 0.1f)};
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    rig.Step();
    EXPECT_FALSE(p.canPlayFootStepAudio) << "a footstep wait began";
    rig.input.TouchUp(0, {200, 300});
    rig.Step(60);
    EXPECT_EQ(rig.mixer().Count("only"), 0);
    EXPECT_TRUE(p.canPlayFootStepAudio);
}
