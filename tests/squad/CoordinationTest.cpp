#include <gtest/gtest.h>

#include "SquadRig.h"

using namespace squad_test;

namespace {

int Plays(RecordingMixer& mixer, std::string_view prefix) {
    int n = 0;
    for (const RecordingMixer::Play& p : mixer.plays())
        if (std::string_view(p.clip).substr(0, prefix.size()) == prefix) ++n;
    return n;
}

// Frames until the operation reaches `step` (or the bound passes); false if it never does.
bool RunToStep(SquadWorld& w, int step, float seconds = 30.0f) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
        if (w.manager->clearOrderCount == step && !w.manager->clearOrderCompleted) return true;
        w.engine.Step(kDt);
    }
    return false;
}

void Forget(Officer& o) {
    o.targeting->memory().memories.clear();
    o.targeting->bestMemory.reset();
}

bool Inside(const Officer& o) { return o.root->transform().position().x > 10.5f; }

}  // namespace

// The open order at a locked door: the lead tries the handle, the locked line plays once, and the
// squad waits at the door until a breach method is chosen; then it kicks and goes in.
TEST(Coordination, ALockedDoorWaitsWithTheLockedLineThenEndsAfterABreachChoice) {
    SquadWorld::Options options;
    options.locked = true;
    SquadWorld w(options);
    w.Frames(2);
    w.AimAtDoor(false);
    w.manager->OpenEntranceInteraction();
    w.manager->OpenDoorAndClear();
    ASSERT_TRUE(RunToStep(w, 1));
    w.Frames(32 * 4);
    EXPECT_EQ(w.manager->clearOrderCount, 1);
    EXPECT_TRUE(w.manager->checkedDoor);
    EXPECT_TRUE(w.door->closed);
    EXPECT_EQ(Plays(w.mixer(), "doorLocked"), 1);
    w.manager->BreachEntranceInteraction();
    w.manager->BreachClearTrue();
    w.manager->KickOpenTrue();
    ASSERT_GE(w.RunOperation(20.0f), 0);
    EXPECT_TRUE(w.door->opened);
    EXPECT_FALSE(w.door->isLocked);
    EXPECT_TRUE(Inside(w.officers[0]));
    EXPECT_TRUE(Inside(w.officers[1]));
}

// Officers step first: the lead's door clip flag is the one left at the end of the frame, the
// standing partner shows "idle".
TEST(Coordination, AtTheDoorTheFlagsAtTheEndOfTheFrameAreTheManagers) {
    SquadWorld w;
    w.Frames(2);
    w.AimAtDoor(false);
    w.manager->OpenDoorAndClear();
    ASSERT_TRUE(RunToStep(w, 1));
    w.Frames(1);
    EXPECT_TRUE(w.officers[0].anim->GetBool("openDoor"));
    EXPECT_FALSE(w.officers[0].anim->GetBool("idle"));
    EXPECT_TRUE(w.officers[1].anim->GetBool("idle"));
    EXPECT_EQ(w.officers[0].agent->stoppingDistance, 1.0f) << "stopping distance 1 after the approach";
}

// A target seen at any step ends the operation in that frame: only the listed fields are reset,
// a breach under way is over too, and the squad takes a new order once the target is forgotten.
TEST(Coordination, ATargetAbortsAtEveryStepAndANewOrderRunsOnceItIsForgotten) {
    for (int step = 0; step <= 3; ++step) {
        for (const int who : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "step " << step << " officer " << who);
            SquadWorld w;
            GameObject* suspect = At("suspect", {2.0f, 0.0f, 9.0f});
            w.Frames(2);
            w.AimAtDoor(false);
            w.manager->BreachClearTrue();
            w.manager->KickOpenTrue();
            w.manager->OpenDoorAndClear();
            ASSERT_TRUE(RunToStep(w, step));
            if (step == 0) {
                while (w.manager->destinationCount == 0) w.Frames(1);
            }
            const int legBefore = w.manager->destinationCount;
            Target(w.officers[who], *suspect);
            w.Frames(1);
            EXPECT_TRUE(w.manager->clearOrderCompleted);
            EXPECT_FALSE(w.manager->executingOperation);
            EXPECT_EQ(w.manager->clearOrderCount, 0);
            EXPECT_FALSE(w.manager->breachClear || w.manager->kickOpen || w.manager->shotgunOpen);
            EXPECT_FALSE(w.manager->isBreaching);
            EXPECT_EQ(w.manager->destinationCount, legBefore) << "the leg carries over";
            EXPECT_FALSE(w.officers[0].agent->isStopped);
            // Still remembered: a new order is aborted at once.
            w.manager->OpenDoorAndClear();
            w.Frames(1);
            EXPECT_TRUE(w.manager->clearOrderCompleted);
            Forget(w.officers[who]);
            w.manager->BreachClearTrue();
            w.manager->KickOpenTrue();
            EXPECT_TRUE(w.manager->kickOpen) << "a breach choice is taken after the abort";
            w.manager->OpenDoorAndClear();
            ASSERT_GE(w.RunOperation(30.0f), 0);
            EXPECT_TRUE(w.door->opened);
        }
    }
}

// OpenDoor's delayed increment races the door's own opening: with the swing longer than the
// delay the increment moves the squad to the entry and it goes in; with a swing well under it
// the routine sees the door open first and the late increment skips the entry.
TEST(Coordination, TheOpeningRaceBothWays) {
    for (const float duration : {0.75f, 0.3f}) {
        SCOPED_TRACE(duration);
        SquadWorld::Options options;
        options.aiOpenDuration = duration;
        SquadWorld w(options);
        w.Frames(2);
        w.AimAtDoor(false);
        w.manager->OpenDoorAndClear();
        ASSERT_GE(w.RunOperation(30.0f), 0);
        EXPECT_TRUE(w.door->opened);
        EXPECT_EQ(Inside(w.officers[0]), duration > 0.5f);
    }
}

// A closed door on the way: both officers halt as one steps onto the doorway, the nearest door
// opens, half a second later they are sent on; only the first such door is opened this way.
TEST(Coordination, TheApproachOpensTheDoorOnTheWay) {
    SquadWorld w;
    for (Officer& o : w.officers) o.agent->Warp(o.root->transform().position() + Vector3{12.0f, 0.0f, 0.0f});
    w.Frames(2);
    w.AimAtDoor(false);  // the stack-up is in the other room
    for (Officer& o : w.officers) o.ai->positive = true;
    w.manager->OpenDoorAndClear();
    bool halted = false;
    for (int i = 0; i < 32 * 10 && !halted; ++i) {
        w.Frames(1);
        halted = !w.manager->doOnce3;
    }
    ASSERT_TRUE(halted);
    EXPECT_TRUE(w.officers[0].agent->isStopped);
    EXPECT_TRUE(w.officers[1].agent->isStopped);
    w.Frames(static_cast<int>(0.5f / kDt) + 1);
    EXPECT_FALSE(w.officers[0].agent->isStopped);
    EXPECT_FALSE(w.officers[1].agent->isStopped);
    ASSERT_TRUE(RunToStep(w, 1));
    EXPECT_LT(w.officers[0].root->transform().position().x, 10.0f) << "through to the stack-up's side";
    EXPECT_TRUE(w.door->opened) << "opened on the way";
    EXPECT_EQ(Plays(w.mixer(), "doorLocked"), 0);
    ASSERT_GE(w.RunOperation(30.0f), 0);
    EXPECT_TRUE(Inside(w.officers[0])) << "and back through it into the far room";
    EXPECT_TRUE(Inside(w.officers[1]));
}

// A death at any step leaves the survivor to finish the operation alone.
TEST(Coordination, ADeathAtAnyStepLeavesTheSurvivorToFinish) {
    for (const bool nade : {false, true}) {
        for (int step = 0; step <= 4; ++step) {
            for (const int dies : {0, 1}) {
                if (step == 4 && !nade) continue;
                SCOPED_TRACE(testing::Message() << "step " << step << " officer " << dies << (nade ? " flashbang" : ""));
                SquadWorld w;
                w.Frames(2);
                w.AimAtDoor(false);
                if (nade)
                    w.manager->OpenAndClearWithNade();
                else
                    w.manager->OpenDoorAndClear();
                ASSERT_TRUE(RunToStep(w, step));
                const Ref<GameObject> dead(w.officers[dies].root);
                w.ai(dies)->TakeDamage(200.0f);
                ASSERT_GE(w.RunOperation(30.0f), 0);
                EXPECT_FALSE(dead);
                const Officer& survivor = w.officers[1 - dies];
                EXPECT_TRUE(w.door->opened);
                EXPECT_TRUE(survivor.ai->arEquipped);
            }
        }
    }
}

// With the shotgun drawn and unfired at a door that is no longer closed, the swap back starts,
// so the squad goes on rather than standing still.
TEST(Coordination, AShotgunDrawnAtAnOpenDoorIsPutAway) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "alone" : "both");
        SquadWorld::Options options;
        options.bothOfficers[1] = !alone;
        SquadWorld w(options);
        w.Frames(2);
        SwatAI& lead = *w.ai(0);
        lead.arEquipped = false;
        lead.unEquipStart = true;
        lead.unEquipped = false;
        lead.equipped = true;
        w.door->closed = false;
        w.door->opened = true;
        w.AimAtDoor(false);
        w.manager->BreachClearTrue();
        w.manager->ShotgunOpenTrue();
        w.manager->OpenDoorAndClear();
        ASSERT_GE(w.RunOperation(30.0f), 0);
        EXPECT_TRUE(lead.arEquipped);
        EXPECT_TRUE(Inside(w.officers[0]));
    }
}

// A breach that ends, alone or aborted, leaves the method free for the next one.
TEST(Coordination, EveryEndAndAbortClearsTheBreachUnderWay) {
    SquadWorld w;
    w.Frames(2);
    w.AimAtDoor(false);
    w.manager->BreachClearTrue();
    w.manager->ShotgunOpenTrue();
    w.manager->OpenDoorAndClear();
    ASSERT_TRUE(RunToStep(w, 1));
    w.Frames(4);
    ASSERT_TRUE(w.manager->isBreaching);
    GameObject* suspect = At("suspect", {2.0f, 0.0f, 9.0f});
    Target(w.officers[1], *suspect);
    w.Frames(1);
    EXPECT_FALSE(w.manager->isBreaching);
    Forget(w.officers[1]);
    w.manager->KickOpenTrue();
    EXPECT_TRUE(w.manager->kickOpen);
}
