#include <gtest/gtest.h>

#include <string>

#include "DoorRig.h"
#include "interaction/DoorKick.h"
#include "interaction/DoorOpen.h"
#include "interaction/DoorPeek.h"

namespace {

using namespace door_test;

struct Actions {
    DoorOpen* open;
    DoorPeek* peek;
    DoorKick* kick;
};

Actions AddActions(DoorRig& d) {
    ActivationBatch batch(d.rig.engine);
    auto add = [&](auto* component) {
        component->door = d.door;
        component->player = d.rig.player;
        return component;
    };
    Actions a{add(player_test::Child("open", d.root->transform())->AddComponent<DoorOpen>()),
              add(player_test::Child("peek", d.root->transform())->AddComponent<DoorPeek>()),
              add(player_test::Child("kick", d.root->transform())->AddComponent<DoorKick>())};
    a.kick->interactionMessage = "Kick";
    a.kick->kickVolume = 0.8f;
    return a;
}

// Each action's prompt and availability follow the door's state and the player's stance, a
// frame at a time.
TEST(DoorActions, PromptsAndAvailabilityFollowTheDoorAndTheStance) {
    struct PromptCase {
        bool closed, half, open, crouching;
        const char* openText;
        bool peekOffered;
        const char* peekText;
        bool kickOffered;
    };
    const PromptCase cases[] = {
        {true, false, false, false, "Open", true, "Peek", true},
        {true, false, false, true, "Open", true, "Peek", false},
        {false, true, false, false, "Close", true, "Close", false},
        {false, false, true, false, "Close", false, "Close", false},
        {false, false, true, true, "Close", false, "Close", false},
    };
    DoorRig d;
    const Actions a = AddActions(d);
    d.Step();
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closed << c.half << c.open << " crouching " << c.crouching);
        d.Rest(c.closed, c.half, c.open);
        d.rig.player->isCrouching = c.crouching;
        d.Step();
        EXPECT_EQ(a.open->interactionMessage, c.openText);
        EXPECT_TRUE(a.open->canInteract);
        EXPECT_EQ(a.peek->canInteract, c.peekOffered);
        EXPECT_EQ(a.peek->interactionMessage, c.peekText);
        EXPECT_EQ(a.kick->canInteract, c.kickOffered);
        EXPECT_EQ(a.kick->interactionMessage, "Kick");
    }
}

// A kick: kicking at once, the impact at 0.4 s at the kick's volume, the swing from 0.45 s, and
// at its end the door open and unlocked; the player's camera returns and kicking ends.
TEST(DoorActions, AKickOpensEvenALockedDoorOnItsTimeline) {
    for (bool positive : {true, false}) {
        SCOPED_TRACE(positive ? "positive" : "negative");
        DoorRig d;
        const Actions a = AddActions(d);
        d.Step();
        d.door->isLocked = true;
        d.door->canInteractDoor = false;  // the kick consults neither
        d.rig.player->positive = positive;
        const double t0 = Time::time();
        a.kick->BaseInteract();
        EXPECT_TRUE(d.rig.player->kicking);
        double impactAt = -1.0, swingAt = -1.0;
        for (int frame = 0; frame < 200 && (d.door->isLocked || impactAt < 0); ++frame) {
            d.Step();
            if (impactAt < 0 && d.Plays("breach") == 1) impactAt = Time::time() - t0;
            if (swingAt < 0 && !d.door->isLocked) swingAt = Time::time() - t0;
        }
        EXPECT_NEAR(impactAt, 0.4, kExactDt);
        EXPECT_GE(impactAt, 0.4 - 1e-5);
        EXPECT_NEAR(swingAt, 0.45, kExactDt);
        EXPECT_GE(swingAt, 0.45 - 1e-5);
        EXPECT_FLOAT_EQ(d.rig.mixer().Last("breach")->volumeScale, 0.8f);
        d.Step(20);
        EXPECT_TRUE(d.door->opened);
        EXPECT_FALSE(d.door->isLocked);
        EXPECT_FLOAT_EQ(d.yaw(), positive ? 90.0f : 270.0f);
        EXPECT_EQ(d.Plays("breach"), 1);
        d.Step(120);
        EXPECT_FALSE(d.rig.player->kicking);
    }
}

// The presses forward to the door: the peek swings a little, the open button opens fully from
// half open although it reads "Close".
TEST(DoorActions, PeekAndOpenForwardToTheDoor) {
    DoorRig d;
    const Actions a = AddActions(d);
    d.Step();
    a.peek->BaseInteract();
    d.Step(60);
    EXPECT_TRUE(d.door->halfOpened);
    EXPECT_EQ(a.open->interactionMessage, "Close");
    a.open->BaseInteract();
    d.Step(60);
    EXPECT_TRUE(d.door->opened);
    EXPECT_FLOAT_EQ(d.yaw(), 90.0f);
    a.peek->BaseHoldInteract();  // a hold on a press object does nothing
    a.open->BaseInteract();
    d.Step(60);
    EXPECT_TRUE(d.door->closed);
}

}  // namespace
