/*
 * Drives a simulated player frame by frame and checks its walking, sprinting, crouching, jumping,
 * landing and kicking against known speeds, statuses, clips and animator flags. A test changes the
 * player directly or through fake input, advances the rig a fixed number of frames, then reads
 * back the body position, the player's fields, the legs' animator or the mixer's play counts. Each
 * table case builds its own Rig, so no timer, flag or clip count carries over from one case to the
 * next. Order matters within a test: input and flags take effect only in a later step, and speed
 * is measured once the player has had frames to settle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"
#include "support/PlayerRig.h"

using namespace player_test;

namespace {

// Pushes the joystick: in the touch scheme by a left-half finger dragged by the stick's radius
// times the push, in the desktop scheme by W.
void Push(Rig& rig, float forward) {
    // A key is either down or up, so only the sign of the push counts here: 0.5 and 1 both hold W.
    // Tests that need a partial push must use the touch scheme.
    if (rig.input.controlScheme() == ControlScheme::Desktop) {
        rig.input.SetKey(KeyCode::W, forward > 0.0f);
        return;
    }
    // The touch has to be seen at its starting point before it moves, so this path uses up one
    // frame that the desktop path does not. A push of 0.5 drags the finger by half the radius.
    rig.input.TouchDown(0, {200, 200});
    rig.Step();
    rig.input.TouchMove(0, {200, 200 + rig.joystick->radius * forward});
}

// Average speed from the straight-line distance between the two end positions, with height left
// out so that falling does not count. A path that turns or doubles back reads too low. Over 60
// frames of 1/60 s the distance itself is the speed. The call advances the rig, so later checks
// see the state after these frames.
float HorizontalSpeed(Rig& rig, int frames) {
    const Vector3 a = rig.position();
    rig.Step(frames);
    const Vector3 b = rig.position();
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z)) / (static_cast<float>(frames) * kDt);
}

}  // namespace

// Runs each case under both control schemes. The legs' run flag follows the sprint request, while
// the speed also depends on what blocks sprinting: aiming, peeking, shooting or empty stamina keep
// the walking speed of 1 with the run flag still on.
TEST(PlayerMovement, SpeedsWithTheDefaults) {
    struct Case {
        const char* name;
        void (*setup)(Rig&);
        float speed;
        bool legsRun;
    };
    const Case cases[] = {
        {"walking", [](Rig&) {}, 1.0f, false},
        {"sprinting", [](Rig& r) { r.player->running = true; }, 2.25f, true},
        {"crouched", [](Rig& r) { r.player->CrouchMobile(); }, 0.5f, false},
        {"sprint request while aiming", [](Rig& r) { r.player->running = true; r.player->aiming = true; }, 1.0f, true},
        {"sprint request while peeking", [](Rig& r) { r.player->running = true; r.player->peekingLeft = true; }, 1.0f,
         true},
        {"sprint request while shooting", [](Rig& r) { r.player->running = true; r.player->shooting = true; }, 1.0f,
         true},
        {"sprint request without stamina",
         [](Rig& r) { r.player->running = true; r.player->stamina = 0.0f; r.player->staminaRegenStartTime = 100.0f; },
         1.0f, true},
    };
    for (const ControlScheme scheme : {ControlScheme::Touch, ControlScheme::Desktop}) {
        for (const Case& c : cases) {
            Rig rig({.scheme = scheme});
            c.setup(rig);
            // The desktop scheme gets the sprint request as a held key too, in addition to the
            // flag the setup has set.
            if (scheme == ControlScheme::Desktop && rig.player->running) rig.input.SetKey(KeyCode::LeftShift, true);
            Push(rig, 1.0f);
            // Lets the movement reach a steady state first, so the start-up frames do not lower
            // the average.
            rig.Step(20);
            const std::string label = std::string(c.name) + (scheme == ControlScheme::Touch ? " (touch)" : " (desktop)");
            EXPECT_NEAR(HorizontalSpeed(rig, 60), c.speed, 0.02f) << label;
            EXPECT_EQ(rig.legsAnim->GetBool("run"), c.legsRun) << label;
            // The speed field holds twice the distance covered per second: 2 gives 1 when walking,
            // 4.5 gives 2.25 when sprinting, 1 gives 0.5 when crouched. Wrapping the literal in
            // std::string makes this compare the text and not two pointers.
            EXPECT_FLOAT_EQ(rig.player->speed, c.name == std::string("crouched") ? 1.0f
                                                : c.speed == 2.25f                 ? 4.5f
                                                                                   : 2.0f)
                << label;
        }
    }
}

// The same half push gives half or full walking speed, depending only on where the collider's
// centre puts the start of the ground probe.
TEST(PlayerMovement, GroundProbeNormalisesAShortPush) {
    struct Case {
        const char* name;
        Vector3 center;
        float expected;
    };
    const Case cases[] = {
        // The probe starts inside the floor and finds nothing: the half push is used as it is.
        {"origin at the feet", {0, 0.8f, 0}, 0.5f},
        // The probe hits the floor: the direction along the ground is normalised to full speed.
        {"origin mid-body", {0, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        Rig rig({.center = c.center});
        Push(rig, 0.5f);
        rig.Step(20);
        // Shows that the stick really reads one half, so a measured speed of 1 must come from the
        // normalising and not from the input.
        EXPECT_NEAR(rig.joystick->Vertical(), 0.5f, 1e-4f);
        EXPECT_NEAR(HorizontalSpeed(rig, 60), c.expected, 0.02f) << c.name;
    }
}

TEST(PlayerMovement, StatusFollowsTheMover) {
    Rig rig;
    Player& p = *rig.player;
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::NotMoving);
    Push(rig, 1.0f);
    rig.Step(10);
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::Walking);
    p.RunningTrue();
    rig.Step(5);
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::Running);
    EXPECT_EQ(p.currentStatus, PlayerMoveStatus::Running);
    p.RunningTrue();
    p.CrouchMobile();
    rig.Step(5);
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::Crouching);
    EXPECT_FALSE(rig.legs->activeSelf()) << "the legs are hidden while crouched";
    p.movementStatus = PlayerMoveStatus::Reloading;
    rig.Step();
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::Crouching) << "the status update overwrites a reload's status";
}

// The landing clip and dip come only after more than 0.35 s in the air.
TEST(PlayerMovement, LandingClipAndDipThresholds) {
    struct Case {
        const char* name;
        float dropHeight;   // 0: a jump from the floor
        float minAir, maxAir;
        bool landing;
    };
    const Case cases[] = {
        {"a fall of about 0.3 s", 2.4f, 0.25f, 0.34f, false},
        {"a fall of about 0.4 s", 3.9f, 0.37f, 0.45f, true},
        {"a default jump (about 0.6 s)", 0.0f, 0.55f, 0.7f, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        Player& p = *rig.player;
        rig.mixer().Clear();
        // A drop moves the body straight up and leaves the jump flag alone; only the case with
        // height 0 goes through the jump button.
        if (c.dropHeight > 0.0f)
            rig.body->transform().SetPosition({0, c.dropHeight, 0});
        else
            p.JumpMobile();
        float maxTimer = 0.0f;
        // Gets the player off the floor before the landing condition is tested, since a player
        // still standing could meet it at once.
        rig.Step();
        // The timer returns to 0 on landing, so its peak is recorded along the way. The wait ends
        // only when both status fields have left the airborne state and the timer is cleared, or
        // after 300 frames.
        rig.StepUntil([&] {
            maxTimer = std::fmax(maxTimer, p.fallingTimer);
            return p.currentStatus != PlayerMoveStatus::NotGrounded && p.movementStatus != PlayerMoveStatus::NotGrounded &&
                   p.fallingTimer == 0.0f;
        }, 300);
        // The timer gains 10 per second in the air, so dividing by 10 gives seconds: a peak of 4.0
        // means 0.4 s.
        EXPECT_GT(maxTimer / 10.0f, c.minAir) << c.name;
        EXPECT_LT(maxTimer / 10.0f, c.maxAir) << c.name;
        EXPECT_EQ(rig.mixer().Count("land1"), c.landing ? 1 : 0) << c.name;
        EXPECT_EQ(rig.mixer().Count("land2"), 0) << c.name << ": the last clip of the set never plays";
        rig.Step(3);
        if (c.landing) {
            EXPECT_LT(p.fallPivot->localPosition.y, -0.1f) << c.name << ": the dip runs";
        } else {
            EXPECT_EQ(p.fallPivot->localPosition.y, 0.0f) << c.name;
        }
        rig.Step(30);
        EXPECT_EQ(p.fallPivot->localPosition.y, 0.0f) << c.name;
        EXPECT_EQ(rig.gun->weaponPivot->localPosition.y, 0.0f) << c.name;
        EXPECT_EQ(p.isJumping, false) << c.name;
    }
}

// Starts the dip directly, without a fall, and sets the jump flag by hand so that its clearing can
// be seen. At 0.25 s each way the dip takes roughly 32 frames, so 40 cover it and the first 25 end
// before it does.
TEST(PlayerMovement, LandingDipLowersAndRaisesViewAndWeapon) {
    Rig rig;
    Player& p = *rig.player;
    p.fallDuration = 0.25f;
    p.isJumping = true;
    p.StartSequence(p.Falling());
    float lowest = 0.0f, lowestWeapon = 0.0f;
    for (int i = 0; i < 40; ++i) {
        rig.Step();
        lowest = std::fmin(lowest, p.fallPivot->localPosition.y);
        lowestWeapon = std::fmin(lowestWeapon, rig.gun->weaponPivot->localPosition.y);
        if (i < 25) {
            EXPECT_TRUE(p.isJumping) << "frame " << i;
        }
    }
    // The view moves 0.6 in 15 frames, or 0.04 per frame. The tolerance is smaller than that, so
    // stopping a whole frame short of the bottom would fail.
    EXPECT_NEAR(lowest, -0.6f, 0.03f);
    EXPECT_NEAR(lowestWeapon, -0.03f, 0.002f);
    EXPECT_EQ(p.fallPivot->localPosition.y, 0.0f);
    EXPECT_FALSE(p.isJumping) << "the dip's end allows the next jump";
}

// Choosing among several clips leaves out the last one, so a set of one needs its own handling or
// it would be silent. Each drop gets 90 frames, 1.5 s, to land before the next begins.
TEST(PlayerMovement, OneLandingClipAlwaysPlays) {
    Rig rig;
    Player& p = *rig.player;
    p.landingClips = {AudioClip::Placeholder("only", 0.2f)};
    for (int i = 0; i < 3; ++i) {
        rig.body->transform().SetPosition({0, 5, 0});
        rig.Step(90);
    }
    EXPECT_EQ(rig.mixer().Count("only"), 3);
}

TEST(PlayerMovement, ShortHopLeavesTheJumpLocked) {
    Rig rig;
    Player& p = *rig.player;
    p.jumpSpeed = 2.0f;   // about 0.16 s in the air: no dip
    p.JumpMobile();
    rig.Step(60);
    EXPECT_TRUE(rig.mover->isGrounded);
    EXPECT_TRUE(p.isJumping) << "no dip ran, so nothing cleared the jump";
    const float y = rig.position().y;
    p.JumpMobile();
    EXPECT_FALSE(p.jumpButtonPressed);
    rig.Step(5);
    EXPECT_NEAR(rig.position().y, y, 1e-3f) << "the second jump is refused";
}

// No step is run: the refusal happens in the button call itself, so neither the flag nor the
// request is ever set.
TEST(PlayerMovement, JumpRefusedWhileCrouched) {
    Rig rig;
    Player& p = *rig.player;
    p.CrouchMobile();
    p.JumpMobile();
    EXPECT_FALSE(p.isJumping);
    EXPECT_FALSE(p.jumpButtonPressed);
}

// The finger stays down throughout, so the stop comes from the kick flag alone and walking resumes
// without a new push. The kick also clears the walk flag that the earlier steps turned on.
TEST(PlayerMovement, KickingFreezesMovementAndShowsTheKick) {
    Rig rig;
    Player& p = *rig.player;
    Push(rig, 1.0f);
    rig.Step(10);
    p.kicking = true;
    rig.Step();
    EXPECT_NEAR(HorizontalSpeed(rig, 20), 0.0f, 1e-4f) << "the joystick does not move a kicking player";
    EXPECT_TRUE(rig.legsAnim->GetBool("kick"));
    EXPECT_FALSE(rig.legsAnim->GetBool("walk"));
    EXPECT_FALSE(rig.legsAnim->GetBool("run"));
    p.kicking = false;
    rig.Step(5);
    EXPECT_GT(HorizontalSpeed(rig, 20), 0.9f);
    EXPECT_FALSE(rig.legsAnim->GetBool("kick"));
}

TEST(PlayerMovement, DoorSideFollowsTheLastVolumeEntered) {
    struct Case {
        std::vector<const char*> tags;
        bool expected;
    };
    const Case cases[] = {
        {{"positive"}, true},
        {{"positive", "negative"}, false},
        {{"negative", "positive"}, true},
        {{"positive", "Untagged"}, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        float z = 1.0f;
        for (const char* tag : c.tags) {
            // The volumes stand 1.5 apart along the walking direction, at z = 1, 2.5 and so on. As
            // triggers they report the player without blocking the way.
            GameObject* v = Box(tag, {0, 1, z}, {4, 2, 0.5f});
            v->tag = tag;
            v->GetComponent<BoxCollider>()->isTrigger = true;
            z += 1.5f;
        }
        Push(rig, 1.0f);
        // At 1 unit per second, z times 60 frames reaches the spot after the last volume, and 60
        // more add a margin. Two volumes leave z at 4, giving 300 frames or about 5 units, well
        // past the second one at 2.5.
        rig.Step(static_cast<int>(z / 1.0f * 60.0f) + 60);
        EXPECT_EQ(rig.player->positive, c.expected) << c.tags.size() << " volumes, last " << c.tags.back();
    }
}

// What movement sets on the legs: "walk" is never set back by movement, a crouched walk sets
// nothing, and "jump" is set while airborne.
TEST(PlayerMovement, LegsParameters) {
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
             // Hiding the legs returns their animator to its defaults; what is set after that stays.
             r.Step();
             // Both values differ from what a full push sets while walking (walk on, vInput 1), so
             // finding them unchanged three steps later proves that movement wrote nothing.
             r.legsAnim->SetBool("walk", false);
             r.legsAnim->SetFloat("vInput", 0.25f);
         },
         false, false, false, 0.25f},
        {"airborne", [](Rig& r) { r.body->transform().SetPosition({0, 4, 0}); }, true, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        Push(rig, 1.0f);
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
TEST(PlayerMovement, TakeOffOnTheNextGroundedStep) {
    Rig rig;
    Player& p = *rig.player;
    // The spawn frame, before the mover's first move, counts as airborne without a status
    // change, so the timer may start above 0; only its growth is checked.
    const float timerBefore = p.fallingTimer;
    p.JumpMobile();
    EXPECT_TRUE(p.isJumping);
    EXPECT_TRUE(p.jumpButtonPressed);
    // The button call only records a request; this step spends it. The upward speed then equals
    // jumpSpeed exactly, so nothing has been taken off it yet.
    rig.Step();
    EXPECT_FALSE(p.jumpButtonPressed);
    EXPECT_EQ(p.fallingTimer, timerBefore) << "the take-off step is a grounded step";
    EXPECT_FLOAT_EQ(p.moveDirection.y, p.jumpSpeed);
    EXPECT_FALSE(rig.mover->isGrounded);
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::NotGrounded);
    rig.Step();
    EXPECT_FLOAT_EQ(p.fallingTimer, timerBefore + kDt * 10.0f) << "airborne time counts from the first step in the air";
}

// The landing dip: down by 0.6 (view) and 0.03 (weapon) over fallDuration, back up over the
// same time, then the next jump is allowed.
TEST(PlayerMovement, LandingDipDownAndUpInStepThenAllowsTheJump) {
    Rig rig;
    Player& p = *rig.player;
    p.fallDuration = 0.11f;   // not a whole number of frames
    Transform& weaponPivot = *rig.gun->weaponPivot;
    p.isJumping = true;
    p.StartSequence(p.Falling());
    // At 0.11 s the timers run from 0 to 6 frames, seven poses, and the last has t = 0.1 / 0.11,
    // about 0.91, or a view height near -0.545. The full -0.6 first shows at up step 0, because
    // the upward phase sets its first pose in the same frame that ends the downward one.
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
    // The last interpolated pose is still about 0.055 below rest, so exact zero here means the end
    // of the sequence sets the rest pose itself.
    EXPECT_EQ(p.fallPivot->localPosition, Vector3::zero());
    EXPECT_EQ(weaponPivot.localPosition, Vector3::zero());
    EXPECT_FALSE(p.isJumping);
}
