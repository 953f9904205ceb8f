/*
 * Follows the player's timed moves step by step: crouching, peeking, the sprint pose with its
 * return to rest, and footsteps. A move begins with a button method or StartSequence, which
 * already runs the first step, so the start pose is checked before the rig is stepped. After that
 * each rig step adds 1/60 s and the pose follows from timer over duration. The gun supplies
 * offsets and durations for the sprint pose, while the player holds the pivots and the flags that
 * refuse or interrupt a move. Each table row builds a fresh rig, so no half-finished move carries
 * over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "support/PlayerRig.h"

using namespace player_test;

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
    // Six steps are 0.1 s, and 0.1 / 0.21 = 0.476 of the 0.7 drop is 0.333, so the eye stands near
    // 1.267.
    EXPECT_NEAR(p.viewRoot->localPosition.y, 1.6f - 0.7f * (6.0f / 60.0f) / 0.21f, 1e-4f);
    p.CrouchMobile();
    EXPECT_TRUE(p.isCrouching) << "crouch is refused while the move runs";
    // The move needs 13 steps in all, so twenty more are ample. The last interpolated height, at
    // 0.2 s, would be about 0.933, so the exact 0.9 shows that the end height is assigned when the
    // move closes.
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

// One button serves three moves, depending on where the player leans: from the centre it leans
// out, from the other side it crosses over in a single move, and from its own side it returns to
// the centre.
TEST(PlayerStance, PeeksRollAndSideStep) {
    struct Case {
        const char* name;
        int from;       // -1 left, 0 centre, +1 right
        bool leftButton;
        float startRoll, endRoll, startSide, endSide;
        bool endLeft, endRight;
    };
    // A left peek rolls by +15 degrees and shifts the camera by -0.4; a right peek has both signs
    // reversed.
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
        // Half a second outlasts the 0.21 s move. The assert after it matters because a press is
        // ignored until canPeek is up again.
        rig.Step(30);
        ASSERT_TRUE(p.canPeek) << c.name;
        if (c.leftButton)
            p.PeekLeftMobile();
        else
            p.PeekRightMobile();
        EXPECT_FALSE(p.canPeek) << c.name;
        // A move starts from the nominal angle, not from the current one. An earlier left peek
        // came to rest near 14.29 degrees, yet the next move begins at 15, which is why the
        // tolerance can be this tight.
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
        // From the centre to the left this gives 15 x 0.952 = 14.29 degrees; from right to left it
        // gives -15 + 30 x 0.952 = 13.57.
        EXPECT_NEAR(p.finalRotation.z, last, 1e-3f) << c.name;
        // Euler angles read back between 0 and 360, so a roll of -14.29 comes out as 345.71 and
        // has to be made signed before it is compared.
        EXPECT_NEAR(Signed(p.peekPivot->localEulerAngles().z), last, 1e-3f) << c.name;
        EXPECT_EQ(p.peekPivot->localEulerAngles().x, 0.0f) << c.name;
    }
}

TEST(PlayerStance, StopRunMapsAnglesFromNinetyUpAsNegative) {
    struct Case {
        Vector3 pose;
        Vector3 mapped;
    };
    // Angles of 90 and above have 360 taken off: 100 becomes -260, 350 becomes -10, and 90 itself
    // becomes -270, while 89.5 stays. The limit is 90 and not 180, so an angle such as 100 goes
    // back to zero the long way round.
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
        // Six steps of the 0.2 s return are exactly half, so a start of -260 has come to -130.
        const float t = 6.0f / 60.0f / 0.2f;
        EXPECT_NEAR(p.runRotationOffset.x, c.mapped.x * (1 - t), 1e-3f) << "interpolated from the mapped angle";
        // Sixteen steps are 0.267 s, past the end of the return, where position and rotation are
        // both set exactly to rest.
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
    // The phases take 7, 7 and 13 steps, 27 together. This brings the total to 35, well past the
    // end of the main move.
    rig.Step(25);   // the hold advances its timer, so the main move comes
    EXPECT_EQ(p.runPivot->localPosition, g.runPositionOffset);
    EXPECT_NEAR(p.runPivot->localEulerAngles().y, g.runRotationOffset.y, 1e-3f);
    // Only the working offset is cleared at the end; the pivot keeps the sprint pose until
    // something brings it back.
    EXPECT_EQ(p.runPositionOffset, Vector3::zero());
}

TEST(PlayerStance, StoppingDuringTheHoldEndsTheRunAndReturnsToRest) {
    Rig rig;
    Player& p = *rig.player;
    rig.gun->hasEntryRunOffset = true;
    p.StartSequence(p.Run());
    rig.Step(8);
    // The run sequence is still alive in its hold. The flag has to be up before the return starts,
    // or the run would go on to its main move and write the same pivot as the return.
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
    // Raised beforehand as a marker: if it is still up at the end, the run sequence left it alone.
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
    // The same button switches the sprint off again. The finger is still down and the stick
    // pushed, so the status falls back to walking and not to standing still.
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
    // The upper bound is the running time over the delay, 3 / 0.5 = 6 and 3 / 0.3 = 10; for 3 /
    // 0.7 = 4.3 it is rounded up to 5. One step fewer is allowed because a wait ends on a whole
    // frame and so can run slightly long.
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
        // Cleared after the stance buttons and before the stick moves, so only sounds from the
        // walk are counted.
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
    // A lone clip is the one that plays for every footstep, so counting this name catches any step
    // at all.
    p.footStepClips = {AudioClip::Placeholder("only", 0.1f)};
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    rig.Step();
    EXPECT_FALSE(p.canPlayFootStepAudio) << "a footstep wait began";
    rig.input.TouchUp(0, {200, 300});
    // One second outlasts the 0.5 s walking delay. The sound belongs to the end of the wait and
    // depends on the player still moving then; the flag comes back either way, so later steps are
    // not blocked.
    rig.Step(60);
    EXPECT_EQ(rig.mixer().Count("only"), 0);
    EXPECT_TRUE(p.canPlayFootStepAudio);
}

// Going down and standing up set the capsule at once, before the eye has moved.
TEST(PlayerStance, CrouchSetsTheCapsuleAtOnce) {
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
    // The crouch duration is left at its own value here, so the test waits for the flag, for 60
    // steps at most, and not for a fixed number of frames.
    rig.StepUntil([&] { return p.canCrouch; }, 60);
    p.CrouchMobile();
    EXPECT_FLOAT_EQ(rig.mover->height, 1.8f);
    EXPECT_EQ(rig.mover->center, Vector3(0, 0.8f, 0));
    EXPECT_FALSE(p.isCrouching);
}

// The sprint pose eases through the two editor curves, each clamped to [0, 1], position by
// the position curve and rotation by the rotation curve, from the entry pose to the run pose.
TEST(PlayerStance, RunPoseFollowsBothClampedCurvesThroughEveryPhase) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryRunOffset = true;
    // Overshooting at both ends, so the clamp shows; the rotation curve runs backwards, so a
    // swap of the two curves shows.
    p.runPositionCurve = AnimationCurve::Linear(0, -0.5f, 1, 1.5f);
    p.runRotationCurve = AnimationCurve::Linear(0, 1, 1, 0);
    // The expected values for a given timer. At a tenth of the phase the position curve gives
    // -0.3, clamped to 0, and the rotation curve 0.9; at eight tenths they give 1.1, clamped to 1,
    // and 0.2.
    const auto curves = [&](float timer, float duration) {
        const float c = timer / duration;
        return std::pair<float, float>{Mathf::Clamp01(p.runPositionCurve.Evaluate(c)),
                                       Mathf::Clamp01(p.runRotationCurve.Evaluate(c))};
    };

    p.StartSequence(p.Run());
    const std::vector<float> entry = PhaseTimers(g.entryRunAnimDuration);
    // Each pose is checked before the step, since starting the sequence has already written the
    // pose for the first timer.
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
    // The reversed rotation curve ends at 0, so following it alone would leave no rotation here.
    // The full entry rotation can only come from the exact assignment that closes the phase.
    ExpectNear(SignedEuler(p.runPivot->localEulerAngles()), g.runEntryRotationOffset, 1e-3f, "entry end");

    // The hold: its timer advances every step, so it lasts as many steps as a phase of that length.
    const size_t hold = PhaseTimers(g.timeBetweenRun).size();
    for (size_t i = 0; i < hold; ++i) {
        EXPECT_EQ(p.runPivot->localPosition, g.runEntryPositionOffset) << "hold step " << i;
        rig.Step();
    }

    const std::vector<float> main = PhaseTimers(g.runAnimDuration);
    // The main move blends from the entry pose to the run pose, so a curve value of 0 means the
    // entry pose and not rest.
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

TEST(PlayerStance, RunPoseWithoutEntryStartsFromRestAfterTheHold) {
    Rig rig;
    Player& p = *rig.player;
    Gun& g = *rig.gun;
    g.hasEntryRunOffset = false;
    p.runRotationOffset = {7, 7, 7};   // left over from an earlier sprint
    p.StartSequence(p.Run());
    EXPECT_EQ(p.runRotationOffset, Vector3::zero());
    EXPECT_EQ(p.runPositionOffset, Vector3::zero());
    const size_t hold = PhaseTimers(g.timeBetweenRun).size();
    // Without an entry pose the hold still runs in full, only at rest. Stopping one step short of
    // its length checks its last step.
    rig.Step(static_cast<int>(hold) - 1);
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero()) << "still holding at rest";
    rig.Step();
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero()) << "the main move's first pose is t = 0";
    rig.Step();
    // One step into the main move covers kDt over its duration, 1/12 for a move of 0.2 s, and the
    // pivot has gone that share of the way from rest.
    ExpectNear(p.runPivot->localPosition, g.runPositionOffset * (kDt / g.runAnimDuration), 1e-5f, "main step 1");
}

// An interruption in any phase ends the run sequence without touching the pivot again.
TEST(PlayerStance, InterruptedRunLeavesThePivotAlone) {
    struct Case {
        const char* name;
        // Counted from the start, steps 0 to 6 are the entry, 7 to 13 the hold and 14 to 26 the
        // main move, so 3, 10 and 18 each fall well inside their phase.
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
        // A mark placed by hand: a later write by the run sequence would shift the pivot away from
        // it.
        const Vector3 position{0.3f, 0.3f, 0.3f};
        p.runPivot->localPosition = position;
        rig.Step(40);
        EXPECT_EQ(p.runPivot->localPosition, position) << c.name;
    }
}

// A held item can go away in the middle of a sprint pose (a thrown grenade, say); the run
// sequence then ends quietly in whichever phase it was.
TEST(PlayerStance, RunPoseEndsWhenTheGunGoesAway) {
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
        // Recorded one step after the weapon is destroyed, so the test rules out writes after that
        // frame and does not fix what happens within it.
        const Vector3 pose = p.runPivot->localPosition;
        rig.Step(40);
        EXPECT_EQ(p.runPivot->localPosition, pose) << c.name;
    }
}

TEST(PlayerStance, StopRunMovesPositionAndRotationToRestInStep) {
    Rig rig;
    Player& p = *rig.player;
    const Vector3 startPosition{0.1f, -0.2f, 0.05f};
    p.runPivot->localPosition = startPosition;
    p.runPivot->SetLocalEulerAngles({10, 300, 0});   // yaw reads back as 300, counts as -60
    p.StartSequence(p.StopRun());
    const float duration = rig.gun->runBackAnimDuration;
    const std::vector<float> timers = PhaseTimers(duration);
    for (size_t i = 0; i < timers.size(); ++i) {
        // The return uses no curve: position and rotation share this one linear fraction, so they
        // reach rest together. The yaw of 300 counts as -60 and closes over 60 degrees, not 300.
        const float t = Mathf::Clamp01(timers[i] / duration);
        const std::string what = "step " + std::to_string(i);
        ExpectNear(p.runPivot->localPosition, startPosition * (1.0f - t), 1e-5f, what);
        ExpectNear(p.runRotationOffset, Vector3(10, -60, 0) * (1.0f - t), 1e-3f, what);
        rig.Step();
    }
    EXPECT_EQ(p.runPivot->localPosition, Vector3::zero());
    EXPECT_EQ(p.runPivot->localRotation, Quaternion::identity());
}

// The choice leaves out the last clip of the list, except when it is the only one.
TEST(PlayerFootsteps, ClipChoice) {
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
        // Ten seconds give about twenty footsteps, enough for both allowed clips of the three-clip
        // case to be heard.
        rig.Step(600);
        int total = 0;
        for (const char* name : c.played) {
            total += rig.mixer().Count(name);
            EXPECT_GT(rig.mixer().Count(name), 0) << c.name << ": " << name;
        }
        // With a single clip the last one is also the one that plays, so the check would
        // contradict the rule.
        if (c.clips.size() > 1) {
            EXPECT_EQ(rig.mixer().Count(c.clips.back()), 0) << c.name;
        }
        EXPECT_GE(total, 15) << c.name << ": about one per 0.5 s over 10 s";
    }
}
