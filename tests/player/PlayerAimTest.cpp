/*
 * Checks how the Player moves the weapon and the view: the aim move, the sway after swipes and
 * steps, and the weapon and head bob. Some tests feed touches or AimMobile presses to a Rig and
 * step whole frames. Others set the Player's state by hand, call WeaponSway, WeaponBob or HeadBob
 * directly and compare with the same sums worked out in the test. Settings and sway state live in
 * the Gun, while status, bob and head tilt live in the Player, so tests read both. Tests and table
 * cases start from a fresh Rig, because smoothing carries state from frame to frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "support/PlayerRig.h"

using namespace player_test;

TEST(PlayerAim, WithAndWithoutTheEntryPose) {
    // At 60 steps a second 0.2 s is 12 steps, and one more ends the move, giving 13. The 0.1 s
    // entry takes 6 + 1 = 7 in the same way, so the two together take 20.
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
            // The comparison is exact, so the entry phase must end on the entry pose itself and
            // not just near it. The flag is latched because the pose moves on afterwards.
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
    // The loop ends at the first step that shows the scope, or after 15 steps with shownAt still
    // -1, so a scope that never appears fails the check below instead of hanging the test.
    for (int i = 1; i <= 15 && shownAt < 0; ++i) {
        rig.Step();
        if (rig.scope->activeSelf()) shownAt = i;
    }
    // The step whose timer is past 0.1 s: the seventh (timer 6/60 = 0.1 is not past it).
    EXPECT_EQ(shownAt, 7);
    EXPECT_TRUE(rig.reticle->activeSelf());
    // 7 + 10 = 17 steps are more than the 13 of the move, so canAim is back. Without them the next
    // press would be refused.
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
    // Exact equality: the way down ends on the hip pose itself, leaving no remainder to build up
    // over repeated aiming.
    EXPECT_EQ(p.aimPivot->localPosition, Vector3::zero());
    EXPECT_EQ(p.aimPivot->localRotation, Quaternion::identity());
}

TEST(PlayerAim, GunWithoutScopeShowsNone) {
    Rig rig;
    // The gun counts as having no scope when it has no render texture. The 20 steps below cover
    // the whole aim move, so a reticle shown at half way would be seen.
    rig.gun->renderTexture = nullptr;
    rig.player->AimMobile();
    rig.Step(20);
    EXPECT_FALSE(rig.reticle->activeSelf());
}

TEST(PlayerAim, RefusalsAndTheSoundAfterEachPress) {
    Rig rig;
    Player& p = *rig.player;
    p.AimMobile();
    // canAim is still false here. A press that counted would toggle aiming off again.
    p.AimMobile();
    EXPECT_TRUE(p.aiming) << "a press during the move does nothing";
    // Four steps are 0.067 s, short of the 0.08 s delay; two more make 0.1 s, past it.
    rig.Step(4);
    EXPECT_EQ(rig.mixer().Count("aim"), 0) << "the sound waits 0.08 s";
    rig.Step(2);
    // One sound for two presses, so the refused press has not queued its own.
    EXPECT_EQ(rig.mixer().Count("aim"), 1);
    EXPECT_FLOAT_EQ(rig.mixer().Last("aim")->volumeScale, 0.6f);
    rig.Step(20);
    p.AimMobile();
    rig.Step(6);
    EXPECT_EQ(rig.mixer().Count("aim"), 2) << "coming down plays it too";
    // Lets the way down finish, so that the refusals below come from the reload and the grenade
    // and not from a move under way.
    rig.Step(20);

    p.reloading = true;
    p.AimMobile();
    EXPECT_FALSE(p.aiming) << "no aiming while reloading";
    // Cleared before the grenade check, so that the weapon type is the one reason left to refuse.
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
        // Set directly and not through AimMobile, so the tighter limit is tested without an aim
        // move running alongside.
        p.aiming = c.aiming;
        rig.input.TouchDown(1, {800, 300});
        rig.Step();
        float peak = 0.0f;
        for (int i = 1; i <= 5; ++i) {
            // The finger goes 200 pixels a step, from 1000 to 1800. The release below is at 1800
            // too, so lifting it adds no movement of its own.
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
        // Two seconds of frames, enough for both the target and the weapon that follows it to come
        // to rest.
        rig.Step(120);
        EXPECT_NEAR(rig.gun->targetWeaponRotation.y, 0.0f, 1e-3f);
        EXPECT_NEAR(Signed(rig.primary->transform().localEulerAngles().y), 0.0f, 1e-2f);
        EXPECT_GT(peak, 0.0f);
    }
}

TEST(PlayerSway, WalkingTiltsThePitchWithinTheLimit) {
    Rig rig;
    // Pressing and then dragging 100 pixels up works as a full forward push, so vertical is 1 in
    // the sum below.
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    rig.Step(60);
    // -movementSwayAmount x vertical = -3, limited to -2.
    EXPECT_GE(rig.gun->targetWeaponMoveRotation.x, -2.0f);
    // The target is sprung back within the frame that clamps it, so it reads somewhere between -2
    // and 0, and the weapon follows that. Hence a bound here and not an exact angle.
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
    // An assertion, because the rates below are those of walking and would mean nothing in another
    // status.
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
    // The bob's clock advances by rate / 10 x frame time, so at rate 1 a frame adds a tenth of
    // kDt.
    EXPECT_NEAR(p.currentTimeX - t, 1.0f / 10.0f * kDt, 1e-6f);
}

TEST(PlayerSway, AirborneTiltBeforeTheClamp) {
    Rig rig;
    Player& p = *rig.player;
    // Opens the clamp so that the raw tilt can be seen: -2 s x 1/60 x 1000 = -33.3 degrees. With
    // the usual limit the formula itself would go unchecked. The tolerance of 0.2 leaves room for
    // the one spring step.
    rig.gun->jumpSwayClampX = 1000.0f;
    rig.gun->jumpSwayResetSmooth = 1000.0f;   // hardly moves in one frame
    p.movementStatus = PlayerMoveStatus::NotGrounded;
    p.fallingTimer = 2.0f;
    p.WeaponSway();
    EXPECT_NEAR(rig.gun->targetWeaponJumpRotation.x, -33.3f, 0.2f);
}

// The aim move: hip to entry pose, entry pose to aim pose, each as a straight interpolation of
// position and Euler angles; down from the aim pose straight to the hip.
TEST(PlayerAim, MoveInterpolatesBetweenTheRightPoses) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryAimOffset = true;
    p.AimMobile();
    // The pose is compared before each Step, so the first check reads what AimMobile itself has
    // left in place, and the last Step of this loop leads into the first frame of the aim phase.
    const std::vector<float> entry = PhaseTimers(g.entryAimAnimDuration);
    for (size_t i = 0; i < entry.size(); ++i) {
        const float t = Mathf::Clamp01(entry[i] / g.entryAimAnimDuration);
        const std::string what = "entry step " + std::to_string(i);
        // The hip pose is zero, so scaling the offset by t is the whole interpolation.
        ExpectNear(p.aimPivot->localPosition, g.aimEntryPositionOffset * t, 1e-5f, what);
        ExpectNear(SignedEuler(p.aimPivot->localEulerAngles()), g.aimEntryRotationOffset * t, 1e-3f, what);
        rig.Step();
    }
    // On the Player these fields hold the pose that the current move starts from: the entry pose
    // on the way up and, after the second press below, the aim pose.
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
        // canAim has to stay false through the last checked frame and turn true on the Step after
        // it, or a press could cut into the move.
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
        // Straight from the aim pose to zero. The entry pose plays no part on the way down, even
        // though hasEntryAimOffset is still set.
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
TEST(PlayerSway, ChainsTargetResetAndFollow) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    // The axes cross over: vertical finger movement turns the weapon about x (pitch), and
    // horizontal movement turns it about y (yaw).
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
    // Copies taken before the call, because WeaponSway overwrites these fields and the expected
    // values must start from the old ones.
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
    // Pitch is negated and yaw is not. The z part keeps its earlier value.
    target.x = Mathf::Clamp(-(g.swayAmount * 30.0f * dt), -g.swayClampX, g.swayClampX);
    // The clamp comes before the spring, so the limit applies to the raw target. SmoothDamp also
    // updates the velocity passed to it, which is why each chain works on its own copy.
    target = Vector3::SmoothDamp(target, Vector3::zero(), vel, g.swayResetSmooth, dt);
    Vector3 newVel = look0.valueVel;
    // The weapon follows the target after it has been sprung back, not the clamped one; swapping
    // these two steps would give a different angle.
    const Vector3 look = Vector3::SmoothDamp(look0.value, target, newVel, g.swaySmooth, dt);
    ExpectNear(g.targetWeaponRotation, target, 1e-5f, "look target");
    ExpectNear(g.newWeaponRotation, look, 1e-5f, "look");

    Vector3 moveTarget = move0.target;
    // Sideways movement rolls the weapon about z and forward movement pitches it about x. With the
    // amount of 3 used by the walking test, vertical 0.2 gives -0.6, inside the limit of 2.
    moveTarget.z = Mathf::Clamp(1.0f * -g.movementSwayAmount, -g.movementSwayClampZ, g.movementSwayClampZ);
    moveTarget.x = Mathf::Clamp(0.2f * -g.movementSwayAmount, -g.movementSwayClampX, g.movementSwayClampX);
    Vector3 mv = move0.targetVel;
    moveTarget = Vector3::SmoothDamp(moveTarget, Vector3::zero(), mv, g.swayResetSmooth, dt);
    Vector3 mnv = move0.valueVel;
    const Vector3 move = Vector3::SmoothDamp(move0.value, moveTarget, mnv, g.swaySmooth, dt);
    ExpectNear(g.targetWeaponMoveRotation, moveTarget, 1e-5f, "move target");
    ExpectNear(g.newWeaponMoveRotation, move, 1e-5f, "move");

    Vector3 jumpTarget = jump0.target;
    // The airborne time is scaled by the frame time and 1000: -0.1 x 1/60 x 1000 = -1.67 degrees
    // before the clamp.
    jumpTarget.x = Mathf::Clamp(-0.1f * dt * 1000.0f, -g.jumpSwayClampX, g.jumpSwayClampX);
    Vector3 jv = jump0.targetVel;
    jumpTarget = Vector3::SmoothDamp(jumpTarget, Vector3::zero(), jv, g.jumpSwayResetSmooth, dt);
    Vector3 jnv = jump0.valueVel;
    const Vector3 jump = Vector3::SmoothDamp(jump0.value, jumpTarget, jnv, g.jumpSwaySmooth, dt);
    ExpectNear(g.newWeaponJumpRotation, jump, 1e-5f, "jump");

    // The Euler angles are added first and converted once. Multiplying three separate quaternions
    // would give a slightly different rotation.
    const Quaternion expected = Quaternion::Euler(look + move + jump);
    // Compared by angle, since a quaternion and its negative are the same rotation but differ in
    // their components.
    EXPECT_NEAR(Quaternion::Angle(rig.primary->transform().localRotation, expected), 0.0f, 1e-2f);
}

// Rate and size by status: the weapon bob's from the gun, the head bob's from the player;
// aiming fixes the weapon bob at rate 1 and size 0.001 and leaves the head bob alone.
TEST(PlayerBob, RatesAndSizesByStatus) {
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
        // Straight lines with slopes 1 and 2 make the curve values easy to write out: X gives t
        // and Y gives 2t. The different slopes would also expose a swap of the two curves.
        p.headBobX = AnimationCurve::Linear(0, 0, 1, 1);
        p.headBobY = AnimationCurve::Linear(0, 0, 1, 2);
        // Starting all four clocks at 0.1 keeps them inside the curves' 0..1 range. The fastest,
        // at head rate 17 doubled, reaches 0.1 + 3.4 / 60 = 0.157.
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
        // For walking at rate 10 this is 0.1 + 1/60 = 0.117, and the vertical clock reaches 0.133.
        EXPECT_NEAR(p.currentTimeX, tx, 1e-6f) << what;
        EXPECT_NEAR(p.currentTimeY, ty, 1e-6f) << what;
        EXPECT_NEAR(p.xPos, g.bobX.Evaluate(tx) * c.size, 1e-7f) << what;
        EXPECT_NEAR(p.yPos, g.bobY.Evaluate(ty) * c.size * 2.0f, 1e-7f) << what;
        const float hx = 0.1f + c.headRate / 10.0f * kDt, hy = 0.1f + c.headRate * 2.0f / 10.0f * kDt;
        EXPECT_NEAR(p.hXPos, hx * c.headSize, 1e-7f) << what;
        // The first 2 is the slope of the Y curve set above, and the last is the doubled vertical
        // offset.
        EXPECT_NEAR(p.hYPos, 2.0f * hy * c.headSize * 2.0f, 1e-7f) << what;
    }
}

// In the air the view tips down: the raw tilt from the airborne time, clamped, sprung back
// and followed, set on the camera holder.
TEST(PlayerBob, AirborneHeadTiltOnTheCameraHolder) {
    Rig rig;
    Player& p = *rig.player;
    p.headJumpSwayClamp = 20.0f;
    p.headJumpSwayReset = 0.2f;
    p.headJumpSwaySmooth = 0.1f;
    p.movementStatus = PlayerMoveStatus::NotGrounded;
    p.fallingTimer = 2.0f;   // raw tilt -33 degrees, clamped to -20
    // The old rotations and velocities are copied before HeadBob changes them, as the smoothing
    // below has to start from them.
    const Vector3 target0 = p.targetHeadJumpRotation, new0 = p.newHeadJumpRotation;
    Vector3 tv = p.targetHeadJumpRotationVelocity, nv = p.newHeadJumpRotationVelocity;
    p.HeadBob();
    Vector3 target = target0;
    // The clamped value goes in before the spring, the same order as in the weapon's sway.
    target.x = -20.0f;
    target = Vector3::SmoothDamp(target, Vector3::zero(), tv, 0.2f, kDt);
    const Vector3 tilt = Vector3::SmoothDamp(new0, target, nv, 0.1f, kDt);
    ExpectNear(p.targetHeadJumpRotation, target, 1e-4f, "target");
    ExpectNear(p.newHeadJumpRotation, tilt, 1e-4f, "tilt");
    // Guards the next check: with no tilt at all, a camera holder that never moved would pass it.
    ASSERT_LT(tilt.x, 0.0f);
    EXPECT_NEAR(Signed(p.cameraHolder->localEulerAngles().x), tilt.x, 1e-3f);

    // Grounded again, it springs back to level.
    p.movementStatus = PlayerMoveStatus::NotMoving;
    // Calls HeadBob alone, 300 frames or 5 s, so the status set above stays as it is while the
    // tilt decays.
    for (int i = 0; i < 300; ++i) p.HeadBob();
    EXPECT_NEAR(Signed(p.cameraHolder->localEulerAngles().x), 0.0f, 1e-2f);
}
