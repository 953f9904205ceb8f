// Step-by-step checks of the stance moves and the weapon motion: each interpolating phase
// sets the pose for t = clamp(timer / duration, 0, 1), adds the frame time and waits one
// frame, so the pose at every frame can be predicted from a timer kept the same way here.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayerRig.h"
#include "platform/math/Mathf.h"

using namespace player_test;

namespace {

float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

Vector3 SignedEuler(Vector3 e) { return {Signed(e.x), Signed(e.y), Signed(e.z)}; }

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The timer values an interpolating phase sees, one per step, accumulated in float as the
// sequence does: 0, dt, 2 dt, ... up to the last one not past the duration.
std::vector<float> PhaseTimers(float duration) {
    std::vector<float> timers;
    for (float timer = 0.0f; timer <= duration; timer += kDt) timers.push_back(timer);
    return timers;
}

}  // namespace

// The sprint pose eases through the two editor curves, each clamped to [0, 1], position by
// the position curve and rotation by the rotation curve, from the entry pose to the run pose.
TEST(PlayerMotionReview, RunPoseFollowsBothClampedCurvesThroughEveryPhase) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryRunOffset = true;
    // Overshooting at both ends, so the clamp shows; the rotation curve runs backwards, so a
    // swap of the two curves shows.
    p.runPositionCurve = AnimationCurve::Linear(0, -0.5f, 1, 1.5f);
    p.runRotationCurve = AnimationCurve::Linear(0, 1, 1, 0);
    const auto curves = [&](float timer, float duration) {
        const float c = timer / duration;
        return std::pair<float, float>{Mathf::Clamp01(p.runPositionCurve.Evaluate(c)),
                                       Mathf::Clamp01(p.runRotationCurve.Evaluate(c))};
    };

    p.StartSequence(p.Run());
    const std::vector<float> entry = PhaseTimers(g.entryRunAnimDuration);
    for (size_t i = 0; i < entry.size(); ++i) {
        const auto [pos, rot] = curves(entry[i], g.entryRunAnimDuration);
        const std::string what = "entry step " + std::to_string(i);
        ExpectNear(p.runPivot->localPosition, g.runEntryPositionOffset * pos, 1e-5f, what);
        ExpectNear(p.runRotationOffset, g.runEntryRotationOffset * rot, 1e-4f, what);
        ExpectNear(SignedEuler(p.runPivot->localEulerAngles()), g.runEntryRotationOffset * rot, 1e-3f, what);
        rig.Step();
    }
    // The step past the entry sets the entry pose exactly and starts the hold.
    EXPECT_EQ(p.runPivot->localPosition, g.runEntryPositionOffset);
    EXPECT_EQ(p.runPositionOffset, g.runEntryPositionOffset);
    ExpectNear(SignedEuler(p.runPivot->localEulerAngles()), g.runEntryRotationOffset, 1e-3f, "entry end");

    // The hold: its timer advances every step, so it lasts as many steps as a phase of that length.
    const size_t hold = PhaseTimers(g.timeBetweenRun).size();
    for (size_t i = 0; i < hold; ++i) {
        EXPECT_EQ(p.runPivot->localPosition, g.runEntryPositionOffset) << "hold step " << i;
        rig.Step();
    }

    const std::vector<float> main = PhaseTimers(g.runAnimDuration);
    for (size_t i = 0; i < main.size(); ++i) {
        const auto [pos, rot] = curves(main[i], g.runAnimDuration);
        const std::string what = "main step " + std::to_string(i);
        ExpectNear(p.runPivot->localPosition, Vector3::Lerp(g.runEntryPositionOffset, g.runPositionOffset, pos), 1e-5f,
                   what);
        ExpectNear(p.runRotationOffset, Vector3::Lerp(g.runEntryRotationOffset, g.runRotationOffset, rot), 1e-4f, what);
        rig.Step();
    }
    EXPECT_EQ(p.runPivot->localPosition, g.runPositionOffset);
    ExpectNear(SignedEuler(p.runPivot->localEulerAngles()), g.runRotationOffset, 1e-3f, "main end");
    EXPECT_EQ(p.runPositionOffset, Vector3::zero());
}

TEST(PlayerMotionReview, RunPoseWithoutEntryStartsFromRestAfterTheHold) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryRunOffset = false;
    p.runRotationOffset = {7, 7, 7};   // left over from an earlier sprint
    p.StartSequence(p.Run());
    EXPECT_EQ(p.runRotationOffset, Vector3::zero());
    EXPECT_EQ(p.runPositionOffset, Vector3::zero());
    const size_t hold = PhaseTimers(g.timeBetweenRun).size();
    rig.Step(static_cast<int>(hold) - 1);
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero()) << "still holding at rest";
    rig.Step();
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero()) << "the main move's first pose is t = 0";
    rig.Step();
    ExpectNear(p.runPivot->localPosition, g.runPositionOffset * (kDt / g.runAnimDuration), 1e-5f, "main step 1");
}

// An interruption in any phase ends the run sequence without touching the pivot again.
TEST(PlayerMotionReview, InterruptedRunLeavesThePivotAlone) {
    struct Case {
        const char* name;
        int framesBeforeInterrupt;
    };
    // Entry 0.1 s (7 steps), hold 0.1 s (7 steps), main 0.2 s (13 steps).
    const Case cases[] = {{"during the entry", 3}, {"during the hold", 10}, {"during the main move", 18}};
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        rig.gun->hasEntryRunOffset = true;
        p.StartSequence(p.Run());
        rig.Step(c.framesBeforeInterrupt);
        p.runInterrupted = true;
        const Vector3 position{0.3f, 0.3f, 0.3f};
        p.runPivot->localPosition = position;
        rig.Step(40);
        EXPECT_EQ(p.runPivot->localPosition, position) << c.name;
    }
}

TEST(PlayerMotionReview, StopRunMovesPositionAndRotationToRestInStep) {
    Rig rig;
    Player& p = *rig.player;
    const Vector3 startPosition{0.1f, -0.2f, 0.05f};
    p.runPivot->localPosition = startPosition;
    p.runPivot->SetLocalEulerAngles({10, 300, 0});   // yaw reads back as 300, counts as -60
    p.StartSequence(p.StopRun());
    const float duration = rig.gun->runBackAnimDuration;
    const std::vector<float> timers = PhaseTimers(duration);
    for (size_t i = 0; i < timers.size(); ++i) {
        const float t = Mathf::Clamp01(timers[i] / duration);
        const std::string what = "step " + std::to_string(i);
        ExpectNear(p.runPivot->localPosition, startPosition * (1.0f - t), 1e-5f, what);
        ExpectNear(p.runRotationOffset, Vector3(10, -60, 0) * (1.0f - t), 1e-3f, what);
        rig.Step();
    }
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero());
    EXPECT_EQ(p.runPivot->localRotation, Quaternion::identity());
}

// The landing dip: down by 0.6 (view) and 0.03 (weapon) over fallDuration, back up over the
// same time, then the next jump is allowed.
TEST(PlayerMotionReview, LandingDipDownAndUpInStepThenAllowsTheJump) {
    Rig rig;
    Player& p = *rig.player;
    p.fallDuration = 0.11f;   // not a whole number of frames
    Transform& weaponPivot = *rig.gun->weaponPivot;
    p.isJumping = true;
    p.StartSequence(p.Falling());
    const std::vector<float> timers = PhaseTimers(p.fallDuration);
    for (size_t i = 0; i < timers.size(); ++i) {
        const float t = Mathf::Clamp01(timers[i] / p.fallDuration);
        EXPECT_NEAR(p.fallPivot->localPosition.y, -0.6f * t, 1e-5f) << "down step " << i;
        EXPECT_NEAR(weaponPivot.localPosition.y, -0.03f * t, 1e-6f) << "down step " << i;
        rig.Step();
    }
    for (size_t i = 0; i < timers.size(); ++i) {
        const float t = Mathf::Clamp01(timers[i] / p.fallDuration);
        EXPECT_NEAR(p.fallPivot->localPosition.y, -0.6f + 0.6f * t, 1e-5f) << "up step " << i;
        EXPECT_NEAR(weaponPivot.localPosition.y, -0.03f + 0.03f * t, 1e-6f) << "up step " << i;
        EXPECT_TRUE(p.isJumping) << "up step " << i;
        rig.Step();
    }
    EXPECT_EQ(p.fallPivot->localPosition, Vector3::zero());
    EXPECT_EQ(weaponPivot.localPosition, Vector3::zero());
    EXPECT_FALSE(p.isJumping);
}

TEST(PlayerMotionReview, FootstepClipChoice) {
    struct Case {
        const char* name;
        std::vector<const char*> clips;
        std::vector<const char*> played;   // the clips that may play
    };
    const Case cases[] = {
        {"one clip always plays", {"a"}, {"a"}},
        {"two clips: only the first", {"a", "b"}, {"a"}},
        {"three clips: never the last", {"a", "b", "c"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        p.footStepClips.clear();
        for (const char* name : c.clips) p.footStepClips.push_back(AudioClip::Placeholder(name, 0.1f));
        rig.mixer().Clear();
        rig.input.TouchDown(0, {200, 200});
        rig.Step();
        rig.input.TouchMove(0, {200, 300});
        rig.Step(600);
        int total = 0;
        for (const char* name : c.played) {
            total += rig.mixer().Count(name);
            EXPECT_GT(rig.mixer().Count(name), 0) << c.name << ": " << name;
        }
        if (c.clips.size() > 1) {
            EXPECT_EQ(rig.mixer().Count(c.clips.back()), 0) << c.name;
        }
        EXPECT_GE(total, 15) << c.name << ": about one per 0.5 s over 10 s";
    }
}

// The fade waits its pause, then moves the alpha by frame time x fade speed x a factor that
// starts at 1 and grows by the frame time each step, and switches the image off once clear.
TEST(PlayerMotionReview, FadeAcceleratesAndSwitchesTheImageOff) {
    Rig rig;
    Player& p = *rig.player;
    rig.StepUntil([&] { return !rig.fade->enabled(); });   // the mission's own fade-in
    ASSERT_FALSE(rig.fade->enabled());
    rig.fade->SetEnabled(true);
    rig.fade->color.a = 1.0f;
    p.m_FadeSpeed = 0.5f;
    p.StartSequence(p.C_FadeScreen(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(p.m_CurrentFadeSpeed, 1.0f);
    const int waited = rig.StepUntil([&] { return rig.fade->color.a < 1.0f; });
    EXPECT_GE(waited, 30);
    EXPECT_LE(waited, 31);
    float alpha = 1.0f - kDt * 0.5f;   // the first fade step runs at factor 1
    float factor = 1.0f + kDt;
    EXPECT_NEAR(rig.fade->color.a, alpha, 1e-6f);
    int steps = 1;
    while (rig.fade->color.a > 0.0f && steps < 1000) {
        rig.Step();
        ++steps;
        alpha = std::fmax(0.0f, alpha - kDt * 0.5f * factor);
        factor += kDt;
        ASSERT_NEAR(rig.fade->color.a, alpha, 1e-4f) << "fade step " << steps;
    }
    EXPECT_FLOAT_EQ(rig.fade->color.a, 0.0f);
    EXPECT_TRUE(rig.fade->enabled()) << "switched off at the next step";
    rig.Step();
    EXPECT_FALSE(rig.fade->enabled());
    // Accelerating: a constant rate of 0.5 per second would take 2 s (120 steps).
    EXPECT_LT(steps, 100);
    EXPECT_EQ(rig.fade->color.r, 0.0f) << "the colour stays";
}

// The aim move: hip to entry pose, entry pose to aim pose, each as a straight interpolation of
// position and Euler angles; down from the aim pose straight to the hip.
TEST(PlayerMotionReview, AimMoveInterpolatesBetweenTheRightPoses) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryAimOffset = true;
    p.AimMobile();
    const std::vector<float> entry = PhaseTimers(g.entryAimAnimDuration);
    for (size_t i = 0; i < entry.size(); ++i) {
        const float t = Mathf::Clamp01(entry[i] / g.entryAimAnimDuration);
        const std::string what = "entry step " + std::to_string(i);
        ExpectNear(p.aimPivot->localPosition, g.aimEntryPositionOffset * t, 1e-5f, what);
        ExpectNear(SignedEuler(p.aimPivot->localEulerAngles()), g.aimEntryRotationOffset * t, 1e-3f, what);
        rig.Step();
    }
    EXPECT_EQ(p.aimEntryPositionOffset, g.aimEntryPositionOffset);
    EXPECT_EQ(p.aimEntryRotationOffset, g.aimEntryRotationOffset);
    const std::vector<float> aim = PhaseTimers(g.aimAnimDuration);
    for (size_t i = 0; i < aim.size(); ++i) {
        const float t = Mathf::Clamp01(aim[i] / g.aimAnimDuration);
        const std::string what = "aim step " + std::to_string(i);
        ExpectNear(p.aimPivot->localPosition, Vector3::Lerp(g.aimEntryPositionOffset, g.aimPositionOffset, t), 1e-5f,
                   what);
        ExpectNear(SignedEuler(p.aimPivot->localEulerAngles()),
                   Vector3::Lerp(g.aimEntryRotationOffset, g.aimRotationOffset, t), 1e-3f, what);
        EXPECT_FALSE(p.canAim) << what;
        rig.Step();
    }
    EXPECT_TRUE(p.canAim);
    EXPECT_EQ(p.aimPivot->localPosition, g.aimPositionOffset);

    p.AimMobile();
    EXPECT_FALSE(p.aiming);
    EXPECT_EQ(p.aimEntryPositionOffset, g.aimPositionOffset);
    EXPECT_EQ(p.aimEntryRotationOffset, g.aimRotationOffset);
    const std::vector<float> back = PhaseTimers(g.aimBackAnimDuration);
    for (size_t i = 0; i < back.size(); ++i) {
        const float t = Mathf::Clamp01(back[i] / g.aimBackAnimDuration);
        const std::string what = "back step " + std::to_string(i);
        ExpectNear(p.aimPivot->localPosition, g.aimPositionOffset * (1.0f - t), 1e-5f, what);
        ExpectNear(SignedEuler(p.aimPivot->localEulerAngles()), g.aimRotationOffset * (1.0f - t), 1e-3f, what);
        rig.Step();
    }
    EXPECT_TRUE(p.canAim);
    EXPECT_EQ(p.aimPivot->localPosition, Vector3::zero());
    EXPECT_EQ(p.aimPivot->localRotation, Quaternion::identity());
}

// One frame of sway: each target is set and clamped, then springs towards zero, and the
// weapon's value follows the sprung target; the three add up on the weapon.
TEST(PlayerMotionReview, SwayChainsTargetResetAndFollow) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    p.swayX = 30.0f;    // finger's delta y
    p.swayY = -50.0f;   // finger's delta x
    p.horizontal = 1.0f;
    p.vertical = 0.2f;
    p.movementStatus = PlayerMoveStatus::NotGrounded;
    p.fallingTimer = 0.1f;
    // The sway state before this frame.
    struct State {
        Vector3 target, targetVel, value, valueVel;
    };
    const State look0{g.targetWeaponRotation, g.targetWeaponRotationVelocity, g.newWeaponRotation,
                      g.newWeaponRotationVelocity};
    const State move0{g.targetWeaponMoveRotation, g.targetWeaponMoveRotationVelocity, g.newWeaponMoveRotation,
                      g.newWeaponMoveRotationVelocity};
    const State jump0{g.targetWeaponJumpRotation, g.targetWeaponJumpRotationVelocity, g.newWeaponJumpRotation,
                      g.newWeaponJumpRotationVelocity};
    p.WeaponSway();

    const float dt = kDt;
    Vector3 vel = look0.targetVel;
    Vector3 target = look0.target;
    target.y = Mathf::Clamp(g.swayAmount * -50.0f * dt, -g.swayClampY, g.swayClampY);
    target.x = Mathf::Clamp(-(g.swayAmount * 30.0f * dt), -g.swayClampX, g.swayClampX);
    target = Vector3::SmoothDamp(target, Vector3::zero(), vel, g.swayResetSmooth, dt);
    Vector3 newVel = look0.valueVel;
    const Vector3 look = Vector3::SmoothDamp(look0.value, target, newVel, g.swaySmooth, dt);
    ExpectNear(g.targetWeaponRotation, target, 1e-5f, "look target");
    ExpectNear(g.newWeaponRotation, look, 1e-5f, "look");

    Vector3 moveTarget = move0.target;
    moveTarget.z = Mathf::Clamp(1.0f * -g.movementSwayAmount, -g.movementSwayClampZ, g.movementSwayClampZ);
    moveTarget.x = Mathf::Clamp(0.2f * -g.movementSwayAmount, -g.movementSwayClampX, g.movementSwayClampX);
    Vector3 mv = move0.targetVel;
    moveTarget = Vector3::SmoothDamp(moveTarget, Vector3::zero(), mv, g.swayResetSmooth, dt);
    Vector3 mnv = move0.valueVel;
    const Vector3 move = Vector3::SmoothDamp(move0.value, moveTarget, mnv, g.swaySmooth, dt);
    ExpectNear(g.targetWeaponMoveRotation, moveTarget, 1e-5f, "move target");
    ExpectNear(g.newWeaponMoveRotation, move, 1e-5f, "move");

    Vector3 jumpTarget = jump0.target;
    jumpTarget.x = Mathf::Clamp(-0.1f * dt * 1000.0f, -g.jumpSwayClampX, g.jumpSwayClampX);
    Vector3 jv = jump0.targetVel;
    jumpTarget = Vector3::SmoothDamp(jumpTarget, Vector3::zero(), jv, g.jumpSwayResetSmooth, dt);
    Vector3 jnv = jump0.valueVel;
    const Vector3 jump = Vector3::SmoothDamp(jump0.value, jumpTarget, jnv, g.jumpSwaySmooth, dt);
    ExpectNear(g.newWeaponJumpRotation, jump, 1e-5f, "jump");

    const Quaternion expected = Quaternion::Euler(look + move + jump);
    EXPECT_NEAR(Quaternion::Angle(rig.primary->transform().localRotation, expected), 0.0f, 1e-2f);
}

// Rate and size by status: the weapon bob's from the gun, the head bob's from the player;
// aiming fixes the weapon bob at rate 1 and size 0.001 and leaves the head bob alone.
TEST(PlayerMotionReview, BobRatesAndSizesByStatus) {
    struct Case {
        PlayerMoveStatus status;
        bool aiming;
        float rate, size;            // weapon bob
        float headRate, headSize;    // head bob
    };
    // Gun: walk 10/0.02, run 16/0.04, idle 2/0.005, crouch 6/0.01.
    // Player (set below): walk 11/0.03, run 17/0.05, idle 3/0.006, crouch 7/0.015.
    const Case cases[] = {
        {PlayerMoveStatus::NotMoving, false, 2, 0.005f, 3, 0.006f},
        {PlayerMoveStatus::NotGrounded, false, 2, 0.005f, 3, 0.006f},
        {PlayerMoveStatus::Landing, false, 2, 0.005f, 3, 0.006f},
        {PlayerMoveStatus::Walking, false, 10, 0.02f, 11, 0.03f},
        {PlayerMoveStatus::Crouching, false, 6, 0.01f, 7, 0.015f},
        {PlayerMoveStatus::Running, false, 16, 0.04f, 17, 0.05f},
        {PlayerMoveStatus::Reloading, false, 16, 0.04f, 17, 0.05f},
        {PlayerMoveStatus::Running, true, 1, 0.001f, 17, 0.05f},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        const Gun& g = *rig.gun;
        p.walkHeadBobSpeed = 11;
        p.walkHeadBobIntensity = 0.03f;
        p.runHeadBobSpeed = 17;
        p.runHeadBobIntensity = 0.05f;
        p.idleHeadBobSpeed = 3;
        p.idleHeadBobintensity = 0.006f;
        p.crouchHeadBobSpeed = 7;
        p.crouchHeadBobIntensity = 0.015f;
        p.headBobX = AnimationCurve::Linear(0, 0, 1, 1);
        p.headBobY = AnimationCurve::Linear(0, 0, 1, 2);
        p.currentTimeX = p.currentTimeY = p.hCurrentTimeX = p.hCurrentTimeY = 0.1f;
        p.movementStatus = c.status;
        p.aiming = c.aiming;
        const std::string what = "status " + std::to_string(static_cast<int>(c.status)) + (c.aiming ? " aiming" : "");
        p.WeaponBob();
        p.HeadBob();
        EXPECT_FLOAT_EQ(p.bobMultiplier, c.rate) << what;
        EXPECT_FLOAT_EQ(p.bobIntensity, c.size) << what;
        EXPECT_FLOAT_EQ(p.headbobMultiplier, c.headRate) << what;
        EXPECT_FLOAT_EQ(p.headbobIntensity, c.headSize) << what;
        // The vertical curve runs twice as fast and its offset counts double.
        const float tx = 0.1f + c.rate / 10.0f * kDt, ty = 0.1f + c.rate * 2.0f / 10.0f * kDt;
        EXPECT_NEAR(p.currentTimeX, tx, 1e-6f) << what;
        EXPECT_NEAR(p.currentTimeY, ty, 1e-6f) << what;
        EXPECT_NEAR(p.xPos, g.bobX.Evaluate(tx) * c.size, 1e-7f) << what;
        EXPECT_NEAR(p.yPos, g.bobY.Evaluate(ty) * c.size * 2.0f, 1e-7f) << what;
        const float hx = 0.1f + c.headRate / 10.0f * kDt, hy = 0.1f + c.headRate * 2.0f / 10.0f * kDt;
        EXPECT_NEAR(p.hXPos, hx * c.headSize, 1e-7f) << what;
        EXPECT_NEAR(p.hYPos, 2.0f * hy * c.headSize * 2.0f, 1e-7f) << what;
    }
}

// In the air the view tips down: the raw tilt from the airborne time, clamped, sprung back
// and followed, set on the camera holder.
TEST(PlayerMotionReview, AirborneHeadTiltOnTheCameraHolder) {
    Rig rig;
    Player& p = *rig.player;
    p.headJumpSwayClamp = 20.0f;
    p.headJumpSwayReset = 0.2f;
    p.headJumpSwaySmooth = 0.1f;
    p.movementStatus = PlayerMoveStatus::NotGrounded;
    p.fallingTimer = 2.0f;   // raw tilt -33 degrees, clamped to -20
    const Vector3 target0 = p.targetHeadJumpRotation, new0 = p.newHeadJumpRotation;
    Vector3 tv = p.targetHeadJumpRotationVelocity, nv = p.newHeadJumpRotationVelocity;
    p.HeadBob();
    Vector3 target = target0;
    target.x = -20.0f;
    target = Vector3::SmoothDamp(target, Vector3::zero(), tv, 0.2f, kDt);
    const Vector3 tilt = Vector3::SmoothDamp(new0, target, nv, 0.1f, kDt);
    ExpectNear(p.targetHeadJumpRotation, target, 1e-4f, "target");
    ExpectNear(p.newHeadJumpRotation, tilt, 1e-4f, "tilt");
    ASSERT_LT(tilt.x, 0.0f);
    EXPECT_NEAR(Signed(p.cameraHolder->localEulerAngles().x), tilt.x, 1e-3f);

    // Grounded again, it springs back to level.
    p.movementStatus = PlayerMoveStatus::NotMoving;
    for (int i = 0; i < 300; ++i) p.HeadBob();
    EXPECT_NEAR(Signed(p.cameraHolder->localEulerAngles().x), 0.0f, 1e-2f);
}

// A held item can go away in the middle of a sprint pose (a thrown grenade, say); the run
// sequence then ends quietly in whichever phase it was.
TEST(PlayerMotionReview, RunPoseEndsWhenTheGunGoesAway) {
    struct Case {
        const char* name;
        int framesBefore;
    };
    const Case cases[] = {{"during the entry", 3}, {"during the hold", 10}, {"during the main move", 18}};
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        rig.gun->hasEntryRunOffset = true;
        p.StartSequence(p.Run());
        rig.Step(c.framesBefore);
        Destroy(rig.primary);
        rig.Step();
        const Vector3 pose = p.runPivot->localPosition;
        rig.Step(40);
        EXPECT_EQ(p.runPivot->localPosition, pose) << c.name;
    }
}
