// Frame-exact checks of the vitals, the falling head, the kick moves, the shout, the weapon
// profile's defaults and the start-up inventory. Most cases step at 1/64 s, which float sums exactly, so every
// "the first step whose timer exceeds its duration" lands on a known frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PlayerRig.h"
#include "foundation/Healing.h"
#include "platform/ui/Text.h"

using namespace player_test;

namespace {

constexpr float kExactDt = 1.0f / 64.0f;

float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

}  // namespace

TEST(PlayerVitalsReview, StaminaStepByStatusAndValue) {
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
        p.StaminaAndHealth();
        EXPECT_FLOAT_EQ(p.stamina, c.staminaAfter) << c.what;
        EXPECT_FLOAT_EQ(p.staminaTimer, c.timerAfter) << c.what;
        EXPECT_TRUE(p.isAlive) << c.what;
    }
}

TEST(PlayerVitalsReview, DeathIsFoundAtHealthZeroOrBelow) {
    struct Case {
        float health;
        bool alive;
    };
    const Case cases[] = {{0.001f, true}, {0.0f, false}, {-0.0f, false}, {-5.0f, false}, {100.0f, true}};
    for (const Case& c : cases) {
        Rig rig({.settle = false});
        rig.Step();
        rig.player->health = c.health;
        rig.player->StaminaAndHealth();
        EXPECT_EQ(rig.player->isAlive, c.alive) << c.health;
    }
}

TEST(PlayerVitalsReview, CapImproveAndReadOuts) {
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
    p.VitalImprove(healing);
    EXPECT_FLOAT_EQ(p.health, 80.0f);
    EXPECT_FLOAT_EQ(p.stamina, 35.0f);

    GameObject* labels = GameObject::Create("labels");
    p.healthText = Child("healthText", labels->transform())->AddComponent<Text>();
    p.staminaText = Child("staminaText", labels->transform())->AddComponent<Text>();
    p.health = 99.9f;
    p.stamina = 0.7f;
    p.UpdateUi();
    EXPECT_EQ(p.healthText->text, "99") << "truncated, not rounded";
    EXPECT_EQ(p.staminaText->text, "0");
}

TEST(PlayerVitalsReview, VignetteStepsFrameByFrameAndHoldsWhereItStopped) {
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
    v.intensity = 0.55f;   // anything else moving it is no longer fought
    rig.engine.Step(kExactDt);
    rig.engine.Step(kExactDt);
    EXPECT_FLOAT_EQ(v.intensity, 0.55f) << "the darkening sequence has ended";
}

TEST(PlayerVitalsReview, VignetteStopsAtTheFirstStepWithoutBleeding) {
    Rig rig({.settle = false});
    rig.engine.Step(kExactDt);
    Player& p = *rig.player;
    VignetteSettings& v = rig.volume->profile->vignette;
    p.TakeDamage(1.0f);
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

TEST(PlayerVitalsReview, VignetteFadeStepsToZero) {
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
    for (int k = 1; k <= 38; ++k) {
        rig.engine.Step(kExactDt);
        ASSERT_NEAR(v.intensity, 0.6f * (1.0f - (k * kExactDt) / 0.6f), 1e-6f) << k;
    }
    EXPECT_GT(v.intensity, 0.0f);
    rig.engine.Step(kExactDt);
    EXPECT_EQ(v.intensity, 0.0f);
}

TEST(PlayerKickReview, MovesLandOnTheirFramesAndTheLockHoldsToTheEnd) {
    struct Case {
        float camDuration;
        float weaponUpDuration;
    };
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

        const int camSteps = static_cast<int>(std::floor(c.camDuration / kExactDt)) + 1;   // timer <= duration
        const int upSteps = static_cast<int>(std::floor(c.weaponUpDuration / kExactDt)) + 1;
        for (int k = 0; k < upSteps; ++k) {
            const float t = c.weaponUpDuration > 0.0f ? k * kExactDt / c.weaponUpDuration : 1.0f;
            ASSERT_NEAR(p.kickPivot->localPosition.y, 0.08f * t, 1e-6f) << k;
            ASSERT_NEAR(Signed(p.kickPivot->localEulerAngles().x), -16.0f * t, 1e-3f) << k;
            if (k < camSteps) {
                const float tc = c.camDuration > 0.0f ? k * kExactDt / c.camDuration : 1.0f;
                ASSERT_NEAR(p.viewRoot->localEulerAngles().x, 32.0f * (1.0f - tc), 1e-3f) << k;
            }
            rig.engine.Step(kExactDt);
        }
        // The weapon holds its lift (no exact end pose of its own).
        const float lift = p.kickPivot->localPosition.y;
        int frame = upSteps;
        rig.engine.Step(kExactDt);
        ++frame;
        EXPECT_FLOAT_EQ(p.kickPivot->localPosition.y, lift);

        // The camera's first move ends on frame camSteps; the return starts 0.55 s later (the
        // first frame at or past it) and the lock goes with the step after the return's last.
        const int waitFrames = static_cast<int>(std::ceil(0.55f / kExactDt));
        while (p.kicking && frame < 400) {
            rig.engine.Step(kExactDt);
            ++frame;
        }
        EXPECT_EQ(frame, camSteps + waitFrames + camSteps);
        EXPECT_NEAR(Signed(p.viewRoot->localEulerAngles().x), 32.0f, 1e-3f) << "back to the saved view";
        // The weapon's return ran alongside and ends at its exact rest pose.
        for (int k = 0; k < 64; ++k) rig.engine.Step(kExactDt);
        EXPECT_EQ(p.kickPivot->localPosition, Vector3::zero());
        EXPECT_EQ(p.kickPivot->localRotation, Quaternion::identity());
    }
}

TEST(PlayerShoutReview, VolumeIsLargeForExactlyTheLengthOfTheClipPlayed) {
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
            const RecordingMixer::Play* played = rig.mixer().Last();
            ASSERT_NE(played, nullptr);
            const float length = played->clipLength;
            // Frames on which physics sees the large volume.
            int large = 0;
            while (box.size.x > 0.0f && large < 1000) {
                rig.engine.Step(c.dt);
                ++large;
            }
            EXPECT_EQ(large, static_cast<int>(std::lround(length / c.dt)))
                << played->clip << " of " << length << " s at dt " << c.dt;
            EXPECT_FALSE(p.warning);
        }
    }
}

TEST(GunReview, RunTimeDefaultsBeforeTheFirstDraw) {
    Engine engine;
    GameObject* o = GameObject::Create("gun");
    o->SetActive(false);
    const Gun& g = *o->AddComponent<Gun>();
    EXPECT_TRUE(g.mags.empty());
    EXPECT_EQ(g.index, 0);
    EXPECT_TRUE(g.allowdToShoot);
    EXPECT_TRUE(g.hasPump);
    EXPECT_EQ(g.weaponType, WeaponType::gun);
    EXPECT_EQ(g.shotGunHoldAmmo, 0);
    EXPECT_EQ(g.shotGunTotalAmmo, 0);
}

TEST(PlayerVitalsReview, FallingHeadSpinsByThreeDrawsTakenXThenYThenZ) {
    Rig rig;
    Player& p = *rig.player;
    p.head->useGravity = false;
    p.moveDirection = Vector3::zero();
    // The torque the death step draws, predicted from the same seed.
    Random::InitState(4242);
    const float tx = (Random::value() - 0.5f) * 35.0f;
    const float ty = (Random::value() - 0.5f) * 35.0f;
    const float tz = (Random::value() - 0.5f) * 35.0f;
    p.isAlive = false;
    Random::InitState(4242);
    p.DeathStep();
    EXPECT_FALSE(p.doOnce);
    rig.Step();
    // A sphere turns about the torque's own axis (the head starts unrotated in the world).
    const Vector3 spin = p.head->angularVelocity();
    ASSERT_GT(spin.magnitude(), 0.0f);
    const Vector3 expected = Vector3(tx, ty, tz).normalized();
    EXPECT_NEAR(Vector3::Dot(spin.normalized(), expected), 1.0f, 1e-3f);
}

TEST(PlayerStartReview, OneWeaponMatchingBothNamesFillsTwoSlots) {
    // The two searches are independent: a weapon whose item name and asset name are the two
    // loadout strings is listed twice, and only slot 0 is drawn.
    Rig rig({.settle = false});
    rig.loadout.primaryItem = "Glock Pistol";
    rig.loadout.secondaryItem = "glock";
    rig.Step();
    Player& p = *rig.player;
    ASSERT_EQ(p.gunsInInventory.size(), 2u);
    EXPECT_EQ(p.gunsInInventory[0].get(), rig.secondary);
    EXPECT_EQ(p.gunsInInventory[1].get(), rig.secondary);
    EXPECT_EQ(p.currentGun.get(), rig.secondary->GetComponent<Gun>());
    EXPECT_FALSE(rig.primary->activeSelf());
    EXPECT_EQ(p.currentIndex, 0);
    EXPECT_EQ(p.lastIndex, 0);
}
