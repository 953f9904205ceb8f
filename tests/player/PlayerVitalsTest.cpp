/*
 * Drives a whole simulated player through a test rig and checks health, stamina, the vignette, the
 * door kick, the shout and death against hand-computed values. The tests down to the table of
 * modes mostly run whole frames, with 60 steps counted as one second, and allow small tolerances.
 * Later ones build the rig with settle off, take one step, then overwrite fields and either call a
 * single player method or step at 1/64 s. That first step comes before the overwriting so that
 * nothing it writes can replace the values under test. Sequences such as the kick moves and the
 * fade make their first move inside StartSequence, so frame counts start from pose 0.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/Healing.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"
#include "support/PlayerRig.h"

using namespace player_test;

TEST(PlayerVitals, BleedingCostsFifteenHealthPerMinute) {
    Rig rig;
    Player& p = *rig.player;
    p.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(p.health, 90.0f);
    EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), 0.9f);
    EXPECT_TRUE(p.bleeding);
    rig.Step(3600);
    EXPECT_NEAR(p.health, 75.0f, 0.01f);
    EXPECT_NEAR(rig.healthBar->fillAmount(), 0.75f, 1e-4f);
}

TEST(PlayerVitals, VignetteRisesFromPointThreeToPointSevenAndStays) {
    Rig rig;
    Player& p = *rig.player;
    VignetteSettings& v = rig.volume->profile->vignette;
    p.TakeDamage(5.0f);
    EXPECT_FLOAT_EQ(v.intensity, 0.3f);
    // 300 steps are 5 s, half of the 10 s rise, so the value is 0.3 + 0.4 * 0.5 = 0.5. A restart
    // by the second hit would drop it back to 0.3.
    rig.Step(300);
    EXPECT_NEAR(v.intensity, 0.5f, 0.005f);
    p.TakeDamage(5.0f);
    EXPECT_NEAR(v.intensity, 0.5f, 0.005f) << "a second hit does not restart the darkening";
    // 610 steps in all are about 10.17 s, just past the end of the rise. The further 120 show that
    // the end value holds while the bleeding goes on.
    rig.Step(310);
    EXPECT_NEAR(v.intensity, 0.7f, 1e-3f);
    rig.Step(120);
    EXPECT_NEAR(v.intensity, 0.7f, 1e-3f);
    // Two hits of 5 leave 90, and 730 steps of bleeding take about 3.04 more, so roughly 86.96
    // remains.
    EXPECT_NEAR(p.health, 90.0f - 0.25f * (730.0f / 60.0f), 0.01f) << "health is not restored";
}

TEST(PlayerVitals, SyringeFadeTakesTheVignetteToZeroInPointSixSeconds) {
    Rig rig;
    Player& p = *rig.player;
    VignetteSettings& v = rig.volume->profile->vignette;
    p.TakeDamage(5.0f);
    // Two seconds of bleeding bring the vignette to about 0.38, so the fade starts from a value
    // that is neither end of the rise.
    rig.Step(120);
    // What the animation-event relay does when the syringe is used.
    p.bleeding = false;
    // Bleeding has to be off before the fade starts. The darkening sequence ends when it finds no
    // bleeding; left running, it would write the same intensity as the fade.
    GameObject* relay = GameObject::Create("relay");
    auto* owner = relay->AddComponent<Gun>();   // any component can run the sequence
    const float start = v.intensity;
    owner->StartSequence(p.SetVignetteDefault());
    // The fade's first move has already run here with its timer at 0, so it has written back the
    // starting value.
    EXPECT_FLOAT_EQ(v.intensity, start);
    // 18 steps are 0.3 s, half of the 0.6 s fade, so half of the starting intensity is left.
    rig.Step(18);
    EXPECT_NEAR(v.intensity, start * (1.0f - 18.0f / 60.0f / 0.6f), 1e-3f);
    // Step 38 is at about 0.63 s, past the duration. The comparison is exact because the fade ends
    // by setting 0, not by computing a value close to it.
    rig.Step(20);
    EXPECT_EQ(v.intensity, 0.0f);
    const float health = p.health;
    rig.Step(60);
    EXPECT_FLOAT_EQ(p.health, health) << "no more bleeding";
}

// Follows stamina through a full cycle with real touch input: drain, empty, pause, refill. The
// touch is dragged from y 200 to 300 to make the player walk forward, and RunningTrue turns that
// into a sprint.
TEST(PlayerVitals, StaminaDrainsWhileRunningAndRefillsAfterThePause) {
    Rig rig;
    Player& p = *rig.player;
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    p.RunningTrue();
    // Ten frames let the status settle on Running before the drain is measured over exactly one
    // second.
    rig.Step(10);
    ASSERT_EQ(p.movementStatus, PlayerMoveStatus::Running);
    const float before = p.stamina;
    rig.Step(60);
    EXPECT_NEAR(before - p.stamina, 10.0f, 0.2f) << "10 per second of sprinting";
    // Each running step sets the pause timer back to 0, so the wait before regeneration counts
    // from the last running step.
    EXPECT_FLOAT_EQ(p.staminaTimer, 0.0f);
    EXPECT_NEAR(rig.staminaBar->fillAmount(), p.stamina / 100.0f, 1e-5f);
    // Sprint until empty: stamina never leaves [0, 100], and without stamina the player walks
    // until the pause has passed and some has come back.
    float lowest = 100.0f;
    bool walkedWhenEmpty = false;
    // Twelve seconds are enough to empty the bar: about 88 is left at this point, which lasts just
    // under 9 s at 10 per second.
    for (int i = 0; i < 60 * 12; ++i) {
        rig.Step();
        lowest = std::fmin(lowest, p.stamina);
        // Comparing a float with exactly 0 works because the clamp sets that value when the drain
        // overshoots.
        if (p.stamina == 0.0f && p.movementStatus == PlayerMoveStatus::Walking) walkedWhenEmpty = true;
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_TRUE(walkedWhenEmpty);
    // Stop sprinting: nothing comes back for staminaRegenStartTime, then 20 per second, up to 100.
    p.RunningTrue();
    // Waits for an empty bar, at most 600 frames, so that the refill is measured from the bottom.
    rig.StepUntil([&] { return p.stamina == 0.0f; }, 600);
    rig.Step();
    const float low = p.stamina;
    // 50 steps are about 0.83 s and must still lie inside the pause. After 70 more, 2 s in all, at
    // least a quarter of a second of refilling at 20 per second has to show.
    rig.Step(50);
    EXPECT_NEAR(p.stamina, low, 0.5f) << "no regeneration during the pause";
    rig.Step(70);
    EXPECT_GT(p.stamina, low + 5.0f);
    // Six more seconds could bring 120, more than the whole bar, so the clamp must leave exactly
    // 100.
    rig.Step(60 * 6);
    EXPECT_FLOAT_EQ(p.stamina, 100.0f);
}

TEST(PlayerVitals, TheReadOutsFollowTheirBarsFrameByFrame) {
    Rig rig;
    Player& p = *rig.player;
    GameObject* labels = GameObject::Create("labels");
    p.healthText = Child("healthText", labels->transform())->AddComponent<Text>();
    p.staminaText = Child("staminaText", labels->transform())->AddComponent<Text>();
    // The cast drops the fraction, so 99.9 is expected to read 99.
    const auto shows = [&](const Text& label, float value) { return label.text == std::to_string(static_cast<int>(value)); };
    rig.Step();
    EXPECT_EQ(p.healthText->text, "100");
    EXPECT_EQ(p.staminaText->text, "100");

    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    p.RunningTrue();
    for (int frame = 0; frame < 240; ++frame) {
        // The hit comes before the step, so the same frame's label update must already show the
        // lower health.
        if (frame == 100) p.TakeDamage(30.0f);   // between frames, as a suspect's shot lands
        rig.Step();
        ASSERT_TRUE(shows(*p.staminaText, p.stamina)) << frame << ": " << p.staminaText->text << " for " << p.stamina;
        ASSERT_TRUE(shows(*p.healthText, p.health)) << frame << ": " << p.healthText->text << " for " << p.health;
    }
    EXPECT_LT(p.stamina, 80.0f) << "the sprint drained it";
    EXPECT_NEAR(rig.staminaBar->fillAmount() * 100.0f, p.stamina, 1e-3f);
    // 100 less the hit of 30 is 70, and some 140 frames of bleeding take about 0.6 more.
    EXPECT_LT(p.health, 70.5f);

    // Converting NaN to int is undefined in C++, so this case compares with a literal instead of
    // going through the lambda above.
    p.TakeDamage(std::numeric_limits<float>::quiet_NaN());
    rig.Step();
    EXPECT_EQ(p.healthText->text, "0") << "a figure that is not a number reads 0";
}

// Death takes two frames. The first finds health at or below 0 and clears isAlive; the second runs
// the death step, which clears doOnce and swaps the body for the falling head.
TEST(PlayerVitals, HitOfAThousandKillsAndTheHeadFallsForward) {
    Rig rig;
    Player& p = *rig.player;
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    rig.Step(20);
    p.TakeDamage(1000.0f);
    EXPECT_TRUE(p.isAlive) << "death is noticed by the next stamina-and-health step";
    rig.Step();
    EXPECT_FALSE(p.isAlive);
    EXPECT_EQ(p.health, 0.0f) << "clamped after the step that marked the death";
    EXPECT_TRUE(p.doOnce);
    // Read before the death step runs, so it is the walking direction the push is derived from.
    const Vector3 moved = p.moveDirection;
    rig.Step();
    EXPECT_FALSE(p.doOnce) << "the death step ran once";
    EXPECT_FALSE(rig.legs->activeSelf());
    EXPECT_FALSE(rig.mover->enabled());
    EXPECT_FALSE(rig.primary->activeSelf());
    EXPECT_TRUE(rig.headObject->activeSelf());
    // The camera now hangs under the head, so the view falls with it.
    EXPECT_EQ(p.worldCamera->parent(), &rig.headObject->transform());
    rig.Step(10);
    EXPECT_GT(p.head->velocity().z, 0.0f) << "pushed along the walking direction";
    // The product comes to 0.45, a lower bound that proves the player was really walking forward
    // when it died.
    EXPECT_GT(moved.z, 0.9f * 0.5f * 2.0f * 0.5f);
    const Vector3 body = rig.position();
    rig.Step(30);
    // Exact equality over 30 frames: with the mover disabled, not even a small drift is allowed.
    EXPECT_EQ(rig.position(), body) << "the driver does nothing more";
}

TEST(PlayerVitals, HeadPushIsShortenedToTen) {
    Rig rig;
    Player& p = *rig.player;
    // With a mass of 1, the speed gained equals force times step time. Gravity is switched off so
    // that falling does not disturb the reading.
    p.head->mass = 1.0f;
    p.head->useGravity = false;
    p.moveDirection = {0, 0, 400};   // half of it is 200, far over the limit
    p.isAlive = false;
    rig.Step();
    // Two steps run, yet the expected speed is that of a single push, about 0.167. The unshortened
    // 200 would give about 3.33, and a push repeated on both steps would give twice the expected
    // value.
    rig.Step();
    // A force of 10 N on 1 kg over one step of 1/60 s.
    EXPECT_NEAR(p.head->velocity().z, 10.0f / 60.0f, 0.02f);
}

TEST(PlayerKick, CameraAndWeaponMovesAndTheKickingLock) {
    struct Case {
        float pitch;        // the view's pitch when the kick starts
        float midway;       // its Euler x half way through the first move
    };
    // A pitch of -10 reads 350 and swings through 175 on its way to level.
    const Case cases[] = {{0.0f, 0.0f}, {20.0f, 10.0f}, {-10.0f, 175.0f}};
    // The move scales the raw Euler angle down to 0 and does not take the shortest way round. A
    // pitch of -10 is stored as 350, so half way it is 350 * 0.5 = 175.
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        p.xRotation = c.pitch;
        p.viewRoot->SetLocalEulerAngles({c.pitch, 0, 0});
        p.kicking = true;
        p.StartSequence(p.KickDoorCam());
        p.StartSequence(p.WeaponUp());
        rig.Step(6);   // 0.1 s of the 0.2 s move
        EXPECT_NEAR(p.viewRoot->localEulerAngles().x, c.midway, 0.5f) << c.pitch;
        // The weapon's move lasts 0.15 s, so after 0.1 s it is two thirds done: a lift of about
        // 0.067 and a tilt of about -13.3 degrees.
        EXPECT_NEAR(p.kickPivot->localPosition.y, 0.1f * 6.0f / 60.0f / 0.15f, 1e-4f);
        EXPECT_NEAR(Signed(p.kickPivot->localEulerAngles().x), -20.0f * 6.0f / 60.0f / 0.15f, 1e-3f);
        EXPECT_TRUE(rig.legsAnim->GetBool("kick"));
        // Frames until the lock is released: the move (13 steps), 0.55 s, the return.
        const int frames = rig.StepUntil([&] { return !p.kicking; }, 200);
        // Two camera moves of 0.2 s and the 0.55 s hold make 0.95 s. The six steps already taken
        // count too, and three frames of slack cover the rounding at each stage.
        EXPECT_NEAR((6 + frames) / 60.0f, 2 * 0.2f + 0.55f, 3.0f / 60.0f) << c.pitch;
        EXPECT_NEAR(Signed(p.viewRoot->localEulerAngles().x), c.pitch, 0.5f) << "back to the saved view";
        EXPECT_EQ(p.kickPivot->localPosition, Vector3::zero());
        EXPECT_EQ(p.kickPivot->localRotation, Quaternion::identity());
    }
}

TEST(PlayerKick, KickShakeStartsAfterTheFirstMove) {
    Rig rig;
    Player& p = *rig.player;
    p.kicking = true;
    p.StartSequence(p.KickDoorCam());
    // 13 steps finish the 0.2 s move: twelve to reach the end, one more to pass it. Eight further
    // steps are about 0.13 s, enough to cover the 0.1 s delay before the shake.
    rig.Step(13);
    EXPECT_EQ(rig.shaker->activeShakes(), 0);
    rig.Step(8);
    EXPECT_EQ(rig.shaker->activeShakes(), 1) << "0.1 s after the camera is level";
}

TEST(PlayerShout, VolumeGrowsForExactlyTheClipsLength) {
    Rig rig;
    Player& p = *rig.player;
    BoxCollider& box = *p.warnAudioCollider;
    p.Warn();
    EXPECT_TRUE(p.warning);
    EXPECT_EQ(box.size, Vector3(12, 2, 12));
    EXPECT_EQ(rig.mixer().Count("warn"), 1);
    p.Warn();
    EXPECT_EQ(rig.mixer().Count("warn"), 1) << "no second shout while one sounds";
    const double start = rig.engine.time().time;
    const int frames = rig.StepUntil([&] { return !p.warning; }, 200);
    // The end can be noticed only on a frame, so it may come up to one step late. The frame count
    // below guards the other side: the volume must not shrink early.
    EXPECT_NEAR(rig.engine.time().time - start, 1.0, kDt + 1e-6) << "the clip is 1 s long";
    EXPECT_GE(frames, 60);
    EXPECT_EQ(box.size, Vector3(0, 2, 0)) << "width and depth back to 0, height kept";
}

TEST(PlayerDamage, HitShakesTheCamera) {
    Rig rig;
    EXPECT_EQ(rig.shaker->activeShakes(), 0);
    rig.player->TakeDamage(1.0f);
    EXPECT_EQ(rig.shaker->activeShakes(), 1);
}

// The under-door view is hidden whenever the player is not using it, whatever the mode; bleeding
// goes on in every mode; health is clamped only where stamina and health ran.
TEST(PlayerVitals, BleedingInEveryModeAndTheUnderDoorViewOnlyInItsOwn) {
    struct Case {
        const char* name;
        void (*mode)(Player&);
        bool udcShown;
        bool clamped;
    };
    // Lambdas without captures convert to the plain function pointer in Case, so each row carries
    // its own set-up.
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
        // Starts in the opposite state, so the step has to change it; a step that left the object
        // alone would fail.
        udc->SetActive(!c.udcShown);
        c.mode(p);
        p.bleeding = true;
        // Above the cap on purpose, to tell apart the modes that clamp from those that do not.
        p.health = 150.0f;
        rig.Step();
        EXPECT_EQ(udc->activeSelf(), c.udcShown) << c.name;
        // The clamp comes before the bleeding within a frame. Normal mode therefore ends just
        // under 100, at about 99.996; in the opposite order it would end at exactly 100. The other
        // modes keep about 149.996, and the bar's fill stops at 1.
        const float drained = (c.clamped ? 100.0f : 150.0f) - 0.25f * kDt;
        EXPECT_FLOAT_EQ(p.health, drained) << c.name;
        EXPECT_FLOAT_EQ(rig.healthBar->fillAmount(), Mathf::Clamp01(drained / 100.0f)) << c.name;
    }
}

TEST(PlayerVitals, StaminaStepByStatusAndValue) {
    struct Case {
        const char* what;
        PlayerMoveStatus status;
        float stamina;
        float timer;          // staminaTimer before the step
        float staminaAfter;
        float timerAfter;
    };
    // Depletion 10/s, regeneration 20/s after 0.25 s, one step of 1/64 s.
    const float dt = kExactDt;
    // Running takes 10/64, so 50 becomes 49.84375. On the pause boundary the timer goes from
    // 0.234375 to exactly 0.25, which already counts as over, and 20/64 = 0.3125 is added in that
    // same step. These times are exact in binary, so the edge cannot slip by a rounding error.
    const Case cases[] = {
        {"running spends and resets the pause", PlayerMoveStatus::Running, 50.0f, 0.2f, 50.0f - 10.0f * dt, 0.0f},
        {"running at exactly 0 still spends, then clamps", PlayerMoveStatus::Running, 0.0f, 0.2f, 0.0f, 0.0f},
        {"running below 0 neither spends nor resets", PlayerMoveStatus::Running, -1.0f, 0.2f, 0.0f, 0.2f},
        {"pause not over", PlayerMoveStatus::Walking, 50.0f, 0.25f - 2.0f * dt, 50.0f, 0.25f - dt},
        {"pause over on this very step (>=)", PlayerMoveStatus::NotMoving, 50.0f, 0.25f - dt, 50.0f + 20.0f * dt,
         0.25f},
        {"regenerating", PlayerMoveStatus::Crouching, 50.0f, 1.0f, 50.0f + 20.0f * dt, 1.0f + dt},
        {"full stamina keeps counting and stays at 100", PlayerMoveStatus::NotGrounded, 100.0f, 1.0f, 100.0f,
         1.0f + dt},
        {"above 100 is clamped without counting", PlayerMoveStatus::Walking, 120.0f, 1.0f, 100.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Rig rig({.settle = false});
        rig.engine.Step(dt);
        Player& p = *rig.player;
        p.staminaRegenStartTime = 0.25f;
        p.movementStatus = c.status;
        p.stamina = c.stamina;
        p.staminaTimer = c.timer;
        // Called directly, so the vitals advance exactly once and no other part of a frame can
        // replace the status set above.
        p.StaminaAndHealth();
        EXPECT_FLOAT_EQ(p.stamina, c.staminaAfter) << c.what;
        EXPECT_FLOAT_EQ(p.staminaTimer, c.timerAfter) << c.what;
        EXPECT_TRUE(p.isAlive) << c.what;
    }
}

TEST(PlayerVitals, DeathIsFoundAtHealthZeroOrBelow) {
    struct Case {
        float health;
        bool alive;
    };
    // The limit is inclusive, and negative zero compares equal to zero, so it counts as dead too.
    const Case cases[] = {{0.001f, true}, {0.0f, false}, {-0.0f, false}, {-5.0f, false}, {100.0f, true}};
    for (const Case& c : cases) {
        // A new rig for each row, so that a death found in one cannot carry over into the next.
        Rig rig({.settle = false});
        rig.Step();
        rig.player->health = c.health;
        rig.player->StaminaAndHealth();
        EXPECT_EQ(rig.player->isAlive, c.alive) << c.health;
    }
}

TEST(PlayerVitals, CapImproveAndReadOuts) {
    Rig rig({.settle = false});
    rig.Step();
    Player& p = *rig.player;
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{-3.0f, 0.0f}, Case{150.0f, 100.0f}, Case{42.5f, 42.5f}}) {
        p.health = c.in;
        p.VitalCap();
        EXPECT_FLOAT_EQ(p.health, c.out) << c.in;
    }

    Healing healing;
    healing.healthvalue = 30;
    healing.staminaValue = 15;
    p.health = 50.0f;
    p.stamina = 20.0f;
    // Both sums stay below 100, so the plain additions are checked without any clamping: 50 + 30
    // and 20 + 15.
    p.VitalImprove(healing);
    EXPECT_FLOAT_EQ(p.health, 80.0f);
    EXPECT_FLOAT_EQ(p.stamina, 35.0f);

    GameObject* labels = GameObject::Create("labels");
    p.healthText = Child("healthText", labels->transform())->AddComponent<Text>();
    p.staminaText = Child("staminaText", labels->transform())->AddComponent<Text>();
    p.health = 99.9f;
    p.stamina = 0.7f;
    // Called without a step, so neither bleeding nor regeneration can move the values before they
    // are printed.
    p.UpdateUi();
    EXPECT_EQ(p.healthText->text, "99") << "truncated, not rounded";
    EXPECT_EQ(p.staminaText->text, "0");
}

TEST(PlayerVitals, VignetteStepsFrameByFrameAndHoldsWhereItStopped) {
    Rig rig({.settle = false});
    rig.engine.Step(kExactDt);
    Player& p = *rig.player;
    p.arresting = true;   // frozen: nothing but bleeding and the sequences run
    VignetteSettings& v = rig.volume->profile->vignette;
    p.TakeDamage(1.0f);
    EXPECT_FLOAT_EQ(v.intensity, 0.3f);
    // Step k sets 0.3 + 0.4 * (k/64)/10; the step whose timer is past 10 s (k = 641) ends it.
    for (int k = 1; k <= 640; ++k) {
        rig.engine.Step(kExactDt);
        ASSERT_NEAR(v.intensity, 0.3f + 0.4f * std::fmin(k * kExactDt / 10.0f, 1.0f), 1e-6f) << k;
    }
    EXPECT_FLOAT_EQ(v.intensity, 0.7f);
    // The sequence is still alive here, because at k = 640 its timer is exactly 10 and not past
    // it. The next step must end it without one last write, or this value would be lost.
    v.intensity = 0.55f;   // anything else moving it is no longer fought
    rig.engine.Step(kExactDt);
    rig.engine.Step(kExactDt);
    EXPECT_FLOAT_EQ(v.intensity, 0.55f) << "the darkening sequence has ended";
}

TEST(PlayerVitals, VignetteStopsAtTheFirstStepWithoutBleeding) {
    Rig rig({.settle = false});
    rig.engine.Step(kExactDt);
    Player& p = *rig.player;
    VignetteSettings& v = rig.volume->profile->vignette;
    p.TakeDamage(1.0f);
    // 64 steps are exactly one second, a tenth of the rise: 0.3 + 0.4 * 0.1 = 0.34.
    for (int k = 0; k < 64; ++k) rig.engine.Step(kExactDt);
    const float reached = v.intensity;
    EXPECT_NEAR(reached, 0.34f, 1e-5f);
    p.bleeding = false;
    for (int k = 0; k < 64; ++k) rig.engine.Step(kExactDt);
    EXPECT_FLOAT_EQ(v.intensity, reached) << "the darkening ends; only the fade moves it from here";
    // A hit after the syringe bleeds afresh and starts over from 0.3.
    p.TakeDamage(1.0f);
    EXPECT_TRUE(p.bleeding);
    EXPECT_FLOAT_EQ(v.intensity, 0.3f);
}

TEST(PlayerVitals, VignetteFadeStepsToZero) {
    Rig rig({.settle = false});
    rig.engine.Step(kExactDt);
    Player& p = *rig.player;
    VignetteSettings& v = rig.volume->profile->vignette;
    v.intensity = 0.6f;
    GameObject* relay = GameObject::Create("relay");
    Gun* owner = relay->AddComponent<Gun>();
    owner->StartSequence(p.SetVignetteDefault());
    // Step k at timer k/64 while timer <= 0.6 (k = 0..38); then exactly 0.
    EXPECT_FLOAT_EQ(v.intensity, 0.6f);
    // 0.6 s is 38.4 steps, so the last fading step is k = 38 at 0.59375 s, where about 0.006 is
    // left. Step 39 passes the end and sets 0.
    for (int k = 1; k <= 38; ++k) {
        rig.engine.Step(kExactDt);
        ASSERT_NEAR(v.intensity, 0.6f * (1.0f - (k * kExactDt) / 0.6f), 1e-6f) << k;
    }
    EXPECT_GT(v.intensity, 0.0f);
    rig.engine.Step(kExactDt);
    EXPECT_EQ(v.intensity, 0.0f);
}

TEST(PlayerVitals, FallingHeadSpinsByThreeDrawsTakenXThenYThenZ) {
    Rig rig;
    Player& p = *rig.player;
    p.head->useGravity = false;
    // Without a walking direction there is no push, and without gravity no fall, which leaves the
    // torque as the thing that turns the head.
    p.moveDirection = Vector3::zero();
    // The torque the death step draws, predicted from the same seed.
    Random::InitState(4242);
    // Each draw has its own statement because C++ leaves the order of evaluation of function
    // arguments open. Inside the Vector3 call, x, y and z could swap their draws.
    const float tx = (Random::value() - 0.5f) * 35.0f;
    const float ty = (Random::value() - 0.5f) * 35.0f;
    const float tz = (Random::value() - 0.5f) * 35.0f;
    p.isAlive = false;
    // The three draws above have advanced the generator, so it is seeded again. The death step is
    // then called directly, leaving no other frame code a chance to draw first.
    Random::InitState(4242);
    p.DeathStep();
    EXPECT_FALSE(p.doOnce);
    rig.Step();
    // A sphere turns about the torque's own axis (the head starts unrotated in the world).
    const Vector3 spin = p.head->angularVelocity();
    ASSERT_GT(spin.magnitude(), 0.0f);
    const Vector3 expected = Vector3(tx, ty, tz).normalized();
    // Only the directions are compared, so the head's mass and inertia do not enter into the
    // expected value.
    EXPECT_NEAR(Vector3::Dot(spin.normalized(), expected), 1.0f, 1e-3f);
}

TEST(PlayerKick, MovesLandOnTheirFramesAndTheLockHoldsToTheEnd) {
    struct Case {
        float camDuration;
        float weaponUpDuration;
    };
    // One row with the longer camera move, one with the longer weapon move, and one with no
    // duration at all, where each move is a single step straight to its end.
    const Case cases[] = {{0.25f, 0.125f}, {0.125f, 0.25f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cam " << c.camDuration << " weapon " << c.weaponUpDuration);
        Rig rig({.settle = false});
        rig.engine.Step(kExactDt);
        Player& p = *rig.player;
        p.camDuration = c.camDuration;
        p.weaponUpDuration = c.weaponUpDuration;
        p.weaponUpPosition = {0, 0.08f, 0.02f};
        p.weaponUpRotation = {-16, 8, 0};
        p.viewRoot->SetLocalEulerAngles({32, 0, 0});
        p.kicking = true;
        p.StartSequence(p.KickDoorCam());
        p.StartSequence(p.WeaponUp());

        // A move also poses at timer 0, hence the extra 1: 0.25 s gives 16 + 1 = 17 steps, 0.125 s
        // gives 9, and 0 gives 1.
        const int camSteps = static_cast<int>(std::floor(c.camDuration / kExactDt)) + 1;   // timer <= duration
        const int upSteps = static_cast<int>(std::floor(c.weaponUpDuration / kExactDt)) + 1;
        for (int k = 0; k < upSteps; ++k) {
            // A zero duration would divide 0 by 0, so progress is taken as complete.
            const float t = c.weaponUpDuration > 0.0f ? k * kExactDt / c.weaponUpDuration : 1.0f;
            ASSERT_NEAR(p.kickPivot->localPosition.y, 0.08f * t, 1e-6f) << k;
            ASSERT_NEAR(Signed(p.kickPivot->localEulerAngles().x), -16.0f * t, 1e-3f) << k;
            // The camera may finish before the weapon does, and its angle is compared only while
            // its first move is running.
            if (k < camSteps) {
                const float tc = c.camDuration > 0.0f ? k * kExactDt / c.camDuration : 1.0f;
                ASSERT_NEAR(p.viewRoot->localEulerAngles().x, 32.0f * (1.0f - tc), 1e-3f) << k;
            }
            rig.engine.Step(kExactDt);
        }
        // The weapon holds its lift (no exact end pose of its own).
        const float lift = p.kickPivot->localPosition.y;
        // The loop has taken one step for each pose, so the count goes on from there.
        int frame = upSteps;
        rig.engine.Step(kExactDt);
        ++frame;
        EXPECT_FLOAT_EQ(p.kickPivot->localPosition.y, lift);

        // The camera's first move ends on frame camSteps; the return starts 0.55 s later (the
        // first frame at or past it) and the lock goes with the step after the return's last.
        const int waitFrames = static_cast<int>(std::ceil(0.55f / kExactDt));
        // The upper limit keeps a lock that is never released from hanging the test.
        while (p.kicking && frame < 400) {
            rig.engine.Step(kExactDt);
            ++frame;
        }
        // 0.55 s is 35.2 steps, rounded up to 36. The rows therefore end on frames 17 + 36 + 17 =
        // 70, 9 + 36 + 9 = 54 and 1 + 36 + 1 = 38.
        EXPECT_EQ(frame, camSteps + waitFrames + camSteps);
        EXPECT_NEAR(Signed(p.viewRoot->localEulerAngles().x), 32.0f, 1e-3f) << "back to the saved view";
        // The weapon's return ran alongside and ends at its exact rest pose.
        for (int k = 0; k < 64; ++k) rig.engine.Step(kExactDt);
        EXPECT_EQ(p.kickPivot->localPosition, Vector3::zero());
        EXPECT_EQ(p.kickPivot->localRotation, Quaternion::identity());
    }
}

TEST(PlayerShout, VolumeIsLargeForExactlyTheLengthOfTheClipPlayed) {
    struct Case {
        float dt;
        std::vector<float> lengths;   // clips of the shout list
    };
    const Case cases[] = {
        {kExactDt, {0.5f}},
        {kExactDt, {0.25f, 0.75f, 1.0f}},
        {1.0f / 60.0f, {1.0f}},
        {1.0f / 60.0f, {0.3f, 0.7f}},
    };
    for (const Case& c : cases) {
        // Each round seeds the generator differently, so that lists with several clips can yield
        // different picks.
        for (int shout = 0; shout < 4; ++shout) {
            Rig rig({.settle = false});
            rig.engine.Step(c.dt);
            Player& p = *rig.player;
            p.warnClips.clear();
            for (size_t i = 0; i < c.lengths.size(); ++i)
                p.warnClips.push_back(AudioClip::Placeholder("warn" + std::to_string(i), c.lengths[i]));
            Random::InitState(static_cast<uint32_t>(100 + shout));
            BoxCollider& box = *p.warnAudioCollider;
            p.Warn();
            // The expected length comes from the recorded play, so the test need not know which
            // clip the draw chose.
            const RecordingMixer::Play* played = rig.mixer().Last();
            ASSERT_NE(played, nullptr);
            const float length = played->clipLength;
            // Frames on which physics sees the large volume.
            int large = 0;
            // Width serves as the sign of the large volume, since it goes back to 0 when the shout
            // ends. The limit stops the loop if it never does.
            while (box.size.x > 0.0f && large < 1000) {
                rig.engine.Step(c.dt);
                ++large;
            }
            // 0.75 s at 1/64 gives 48 frames and 0.7 s at 1/60 gives 42. Rounding to nearest
            // matters for the second, whose float quotient may fall just under the whole number.
            EXPECT_EQ(large, static_cast<int>(std::lround(length / c.dt)))
                << played->clip << " of " << length << " s at dt " << c.dt;
            EXPECT_FALSE(p.warning);
        }
    }
}
