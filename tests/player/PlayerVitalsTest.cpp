#include <gtest/gtest.h>

#include <cmath>

#include "PlayerRig.h"

using namespace player_test;

namespace {

float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

}  // namespace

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
    rig.Step(300);
    EXPECT_NEAR(v.intensity, 0.5f, 0.005f);
    p.TakeDamage(5.0f);
    EXPECT_NEAR(v.intensity, 0.5f, 0.005f) << "a second hit does not restart the darkening";
    rig.Step(310);
    EXPECT_NEAR(v.intensity, 0.7f, 1e-3f);
    rig.Step(120);
    EXPECT_NEAR(v.intensity, 0.7f, 1e-3f);
    EXPECT_NEAR(p.health, 90.0f - 0.25f * (730.0f / 60.0f), 0.01f) << "health is not restored";
}

TEST(PlayerVitals, SyringeFadeTakesTheVignetteToZeroInPointSixSeconds) {
    Rig rig;
    Player& p = *rig.player;
    VignetteSettings& v = rig.volume->profile->vignette;
    p.TakeDamage(5.0f);
    rig.Step(120);
    // What the animation-event relay does when the syringe is used.
    p.bleeding = false;
    GameObject* relay = GameObject::Create("relay");
    auto* owner = relay->AddComponent<Gun>();   // any component can run the sequence
    const float start = v.intensity;
    owner->StartSequence(p.SetVignetteDefault());
    EXPECT_FLOAT_EQ(v.intensity, start);
    rig.Step(18);
    EXPECT_NEAR(v.intensity, start * (1.0f - 18.0f / 60.0f / 0.6f), 1e-3f);
    rig.Step(20);
    EXPECT_EQ(v.intensity, 0.0f);
    const float health = p.health;
    rig.Step(60);
    EXPECT_FLOAT_EQ(p.health, health) << "no more bleeding";
}

TEST(PlayerVitals, StaminaDrainsWhileRunningAndRefillsAfterThePause) {
    Rig rig;
    Player& p = *rig.player;
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 300});
    p.RunningTrue();
    rig.Step(10);
    ASSERT_EQ(p.movementStatus, PlayerMoveStatus::Running);
    const float before = p.stamina;
    rig.Step(60);
    EXPECT_NEAR(before - p.stamina, 10.0f, 0.2f) << "10 per second of sprinting";
    EXPECT_FLOAT_EQ(p.staminaTimer, 0.0f);
    EXPECT_NEAR(rig.staminaBar->fillAmount(), p.stamina / 100.0f, 1e-5f);
    // Sprint until empty: stamina never leaves [0, 100], and without stamina the player walks
    // until the pause has passed and some has come back.
    float lowest = 100.0f;
    bool walkedWhenEmpty = false;
    for (int i = 0; i < 60 * 12; ++i) {
        rig.Step();
        lowest = std::fmin(lowest, p.stamina);
        if (p.stamina == 0.0f && p.movementStatus == PlayerMoveStatus::Walking) walkedWhenEmpty = true;
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_TRUE(walkedWhenEmpty);
    // Stop sprinting: nothing comes back for staminaRegenStartTime, then 20 per second, up to 100.
    p.RunningTrue();
    rig.StepUntil([&] { return p.stamina == 0.0f; }, 600);
    rig.Step();
    const float low = p.stamina;
    rig.Step(50);
    EXPECT_NEAR(p.stamina, low, 0.5f) << "no regeneration during the pause";
    rig.Step(70);
    EXPECT_GT(p.stamina, low + 5.0f);
    rig.Step(60 * 6);
    EXPECT_FLOAT_EQ(p.stamina, 100.0f);
}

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
    const Vector3 moved = p.moveDirection;
    rig.Step();
    EXPECT_FALSE(p.doOnce) << "the death step ran once";
    EXPECT_FALSE(rig.legs->activeSelf());
    EXPECT_FALSE(rig.mover->enabled());
    EXPECT_FALSE(rig.primary->activeSelf());
    EXPECT_TRUE(rig.headObject->activeSelf());
    EXPECT_EQ(p.worldCamera->parent(), &rig.headObject->transform());
    rig.Step(10);
    EXPECT_GT(p.head->velocity().z, 0.0f) << "pushed along the walking direction";
    EXPECT_GT(moved.z, 0.9f * 0.5f * 2.0f * 0.5f);
    const Vector3 body = rig.position();
    rig.Step(30);
    EXPECT_EQ(rig.position(), body) << "the driver does nothing more";
}

TEST(PlayerVitals, HeadPushIsShortenedToTen) {
    Rig rig;
    Player& p = *rig.player;
    p.head->mass = 1.0f;
    p.head->useGravity = false;
    p.moveDirection = {0, 0, 400};   // half of it is 200, far over the limit
    p.isAlive = false;
    rig.Step();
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
        EXPECT_NEAR(p.kickPivot->localPosition.y, 0.1f * 6.0f / 60.0f / 0.15f, 1e-4f);
        EXPECT_NEAR(Signed(p.kickPivot->localEulerAngles().x), -20.0f * 6.0f / 60.0f / 0.15f, 1e-3f);
        EXPECT_TRUE(rig.legsAnim->GetBool("kick"));
        // Frames until the lock is released: the move (13 steps), 0.55 s, the return.
        const int frames = rig.StepUntil([&] { return !p.kicking; }, 200);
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
