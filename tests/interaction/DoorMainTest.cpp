#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DoorRig.h"

namespace {

using namespace door_test;

enum class Rest { Closed, Half, Open };

struct MotionCase {
    const char* name;
    std::function<Sequence(DoorMain&, bool)> start;
    bool positive;
    float wait;            // before the swing starts
    float startReading;    // the leaf before the motion
    Rest from;             // the flags before
    float a, b;            // start and target yaw
    float DoorMain::*duration;
    bool clearsCanInteract;
    const char* sound;     // the motion's own sound at its start, or null
    float volume;
    Rest to;
};

void SetRest(DoorRig& d, Rest r) { d.Rest(r == Rest::Closed, r == Rest::Half, r == Rest::Open); }
bool IsRest(const DoorMain& m, Rest r) {
    return m.closed == (r == Rest::Closed) && m.halfOpened == (r == Rest::Half) && m.opened == (r == Rest::Open);
}

// Every motion from both sides (the current-yaw ones from both readings): the frame the swing
// starts, the yaw of each frame, the frame the end flags change, canInteractDoor, the lock, the
// clip and its volume.
TEST(DoorMotion, EveryMotionSwingsFrameByFrameAndSetsItsFlagsOnlyAtTheEnd) {
    using D = DoorMain;
    const auto peek = [](D& m, bool p) { return m.DoorHalfOpenMotion(p); };
    const auto peekClose = [](D& m, bool) { return m.DoorHalfOpenMotionClose(); };
    const auto open = [](D& m, bool p) { return m.DoorOpenMotion(p); };
    const auto openHalf = [](D& m, bool) { return m.DoorOpenMotionHalf(); };
    const auto close = [](D& m, bool) { return m.DoorCloseMotion(); };
    const auto aiOpen = [](D& m, bool p) { return m.AIOpenDoor(p); };
    const auto aiBreach = [](D& m, bool p) { return m.AIBreachDoor(p); };
    const auto kick = [](D& m, bool p) { return m.PlayerBreachDoor(p); };
    const auto shotgun = [](D& m, bool p) { return m.ShotgunOpenDoor(p); };
    const auto aiShotgun = [](D& m, bool p) { return m.AIShotgunOpenDoor(p); };
    const MotionCase cases[] = {
        {"half open +", peek, true, 0.4f, 0, Rest::Closed, 0, -15, &D::halfOpenDuration, false, nullptr, 0, Rest::Half},
        {"half open -", peek, false, 0.4f, 0, Rest::Closed, 0, 15, &D::halfOpenDuration, false, nullptr, 0, Rest::Half},
        {"half close from 15", peekClose, false, 0, 15, Rest::Half, 15, 0, &D::halfOpenDuration, false, nullptr, 0, Rest::Closed},
        {"half close from 345", peekClose, false, 0, 345, Rest::Half, -15, 0, &D::halfOpenDuration, false, nullptr, 0, Rest::Closed},
        {"open +", open, true, 0.4f, 0, Rest::Closed, 0, -90, &D::openDuration, true, nullptr, 0, Rest::Open},
        {"open -", open, false, 0.4f, 0, Rest::Closed, 0, 90, &D::openDuration, true, nullptr, 0, Rest::Open},
        {"open from half 15", openHalf, false, 0, 15, Rest::Half, 15, 90, &D::openDuration, true, nullptr, 0, Rest::Open},
        {"open from half 345", openHalf, false, 0, 345, Rest::Half, -15, -90, &D::openDuration, true, nullptr, 0, Rest::Open},
        {"close from 90", close, false, 0, 90, Rest::Open, 90, 0, &D::closeDuration, true, nullptr, 0, Rest::Closed},
        {"close from 270", close, false, 0, 270, Rest::Open, -90, 0, &D::closeDuration, true, nullptr, 0, Rest::Closed},
        {"ai open +", aiOpen, true, 0, 0, Rest::Closed, 0, 90, &D::aiOpenDuration, true, "opening", 0.6f, Rest::Open},
        {"ai open -", aiOpen, false, 0, 0, Rest::Closed, 0, -90, &D::aiOpenDuration, true, "opening", 0.6f, Rest::Open},
        {"ai breach +", aiBreach, true, 0, 0, Rest::Closed, 0, 90, &D::aiBreachDuration, true, "breach", 1.0f, Rest::Open},
        {"ai breach -", aiBreach, false, 0, 0, Rest::Closed, 0, -90, &D::aiBreachDuration, true, "breach", 1.0f, Rest::Open},
        {"kick +", kick, true, 0.45f, 0, Rest::Closed, 0, 90, &D::aiBreachDuration, true, nullptr, 0, Rest::Open},
        {"kick -", kick, false, 0.45f, 0, Rest::Closed, 0, -90, &D::aiBreachDuration, true, nullptr, 0, Rest::Open},
        {"shotgun +", shotgun, true, 0, 0, Rest::Closed, 0, -15, &D::shotGunOpenDuration, true, nullptr, 0, Rest::Half},
        {"shotgun -", shotgun, false, 0, 0, Rest::Closed, 0, 15, &D::shotGunOpenDuration, true, nullptr, 0, Rest::Half},
        {"ai shotgun +", aiShotgun, true, 0, 0, Rest::Closed, 0, 15, &D::shotGunOpenDuration, true, nullptr, 0, Rest::Half},
        {"ai shotgun -", aiShotgun, false, 0, 0, Rest::Closed, 0, -15, &D::shotGunOpenDuration, true, nullptr, 0, Rest::Half},
        // Motions from 0 snap a leaf that was elsewhere.
        {"ai open snaps an open leaf", aiOpen, true, 0, 270, Rest::Open, 0, 90, &D::aiOpenDuration, true, "opening", 0.6f, Rest::Open},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        DoorRig d;
        d.Step();
        Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
        d.SetYaw(c.startReading);
        SetRest(d, c.from);
        d.door->isLocked = true;  // every motion clears it once its wait is over
        d.door->canInteractDoor = true;
        const int sounds = c.sound ? d.Plays(c.sound) : 0;
        const double t0 = Time::time();
        runner->StartSequence(c.start(*d.door, c.positive));

        // The wait: the lock holds, the leaf rests.
        int frame = 0;
        while (d.door->isLocked && frame < 200) {
            EXPECT_FLOAT_EQ(d.yaw(), c.startReading);
            d.Step();
            ++frame;
        }
        ASSERT_FALSE(d.door->isLocked);
        const double waited = Time::time() - t0;
        EXPECT_GE(waited, c.wait - 1e-5);
        if (c.wait > 0.0f) {
            EXPECT_LT(waited - kExactDt, c.wait);
        }
        if (c.sound) {
            ASSERT_EQ(d.Plays(c.sound), sounds + 1);
            EXPECT_FLOAT_EQ(d.rig.mixer().Last(c.sound)->volumeScale, c.volume);
        }
        // The swing: the first frame shows A; the flags wait for the step past the duration.
        const float duration = d.door->*c.duration;
        const int steps = static_cast<int>(duration / kExactDt);  // the steps at or below D, after the first
        for (int k = 0; k <= steps; ++k) {
            const float expected = c.a + (c.b - c.a) * std::fmin(1.0f, k * kExactDt / duration);
            EXPECT_LT(AngleGap(d.yaw(), expected), 1e-3f) << "step " << k;
            EXPECT_TRUE(IsRest(*d.door, c.from)) << "step " << k;
            EXPECT_EQ(d.door->canInteractDoor, !c.clearsCanInteract) << "step " << k;
            d.Step();
        }
        EXPECT_FLOAT_EQ(d.yaw(), Reading(c.b));
        EXPECT_TRUE(IsRest(*d.door, c.to));
        EXPECT_TRUE(d.door->canInteractDoor);
        if (!c.sound) {
            EXPECT_EQ(d.Plays("opening") + d.Plays("breach"), 0);
        }
    }
}

// +90 reads exactly 90 and is not the negative side; the motions from the current yaw start
// there without a jump.
TEST(DoorMotion, AReadingOfExactlyNinetyIsThePositiveOpenSide) {
    DoorRig d;
    d.Step();
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
    d.SetYaw(90.0f);
    EXPECT_FLOAT_EQ(d.yaw(), 90.0f);
    d.Rest(false, false, true);
    runner->StartSequence(d.door->DoorCloseMotion());
    EXPECT_FLOAT_EQ(d.yaw(), 90.0f);  // not -90: no half turn
    d.Step();
    EXPECT_NEAR(d.yaw(), 90.0f - 90.0f * kExactDt / d.door->closeDuration, 1e-3f);
    d.Step(40);
    EXPECT_TRUE(d.door->closed);

    d.SetYaw(90.0f);
    d.Rest(false, true, false);
    runner->StartSequence(d.door->DoorOpenMotionHalf());
    d.Step(40);
    EXPECT_FLOAT_EQ(d.yaw(), 90.0f);  // a reading of 90 opens on to +90
    EXPECT_TRUE(d.door->opened);
}

// The side plane on each axis: the player's motions swing away from the player (to -angle on
// the positive side), on a root turned so its axis runs along the world's.
TEST(DoorMotion, ThePlayersSideIsTheSidePlaneOfTheRootsAxis) {
    struct SideCase {
        DoorAxis axis;
        float rootYaw;
        Vector3 positiveOffset;  // a point on the positive side, from the root
    };
    const SideCase cases[] = {
        {DoorAxis::z, 0.0f, {0, 0, 1}},
        {DoorAxis::z, 90.0f, {1, 0, 0}},    // forward of a root turned 90 degrees is +x
        {DoorAxis::x, 90.0f, {0, 0, -1}},   // its right is -z
        {DoorAxis::x, 0.0f, {1, 0, 0}},
        {DoorAxis::y, 0.0f, {0, 1, 0}},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << static_cast<int>(c.axis) << " yaw " << c.rootYaw);
        const Vector3 rootPosition{2.0f, 0.0f, 3.0f};
        DoorRig d(rootPosition, c.rootYaw, c.axis);
        d.Step();
        d.PlacePlayer(rootPosition + c.positiveOffset * 1.5f);
        EXPECT_TRUE(d.door->PlayerSide());
        d.door->PeekInteractDoor();
        d.PlacePlayer(rootPosition - c.positiveOffset * 1.5f);
        EXPECT_FALSE(d.door->PlayerSide());
        d.PlacePlayer(rootPosition);
        EXPECT_FALSE(d.door->PlayerSide());  // on the plane is not the positive side
        d.Step(60);
        EXPECT_FLOAT_EQ(d.yaw(), 345.0f);   // the positive side at the press swings to -15
        EXPECT_TRUE(d.door->halfOpened);
    }
}

// Peek and open on a locked door: the locked rattle alone, even while canInteractDoor is false;
// the door stays locked and shut.
TEST(DoorMotion, ALockedDoorAnswersPeekAndOpenWithTheRattleOnly) {
    for (bool canInteract : {true, false}) {
        for (int action = 0; action < 2; ++action) {
            DoorRig d;
            d.Step();
            d.door->isLocked = true;
            d.door->canInteractDoor = canInteract;
            if (action == 0)
                d.door->PeekInteractDoor();
            else
                d.door->OpenInteractDoor();
            EXPECT_EQ(d.Plays("locked"), 1);
            EXPECT_FLOAT_EQ(d.rig.mixer().Last("locked")->volumeScale, 0.6f);
            d.Step(100);
            EXPECT_EQ(d.rig.mixer().CountFrom(*d.root), 1) << "no other door sound";
            EXPECT_TRUE(d.door->isLocked);
            EXPECT_TRUE(d.door->closed);
            EXPECT_FLOAT_EQ(d.yaw(), 0.0f);
            EXPECT_EQ(d.door->canInteractDoor, canInteract);
        }
    }
}

// The player's two actions by door state: sound at the press, which motion, canInteractDoor.
TEST(DoorMotion, PeekAndOpenPickTheirMotionFromTheDoorsState) {
    struct ActionCase {
        const char* name;
        bool peek;
        Rest from;
        float reading;
        const char* sound;
        bool clearedByThePress;  // at the press or by its motion's first step
        float endReading;
        Rest to;
    };
    const ActionCase cases[] = {
        {"peek closed", true, Rest::Closed, 0, "opening", true, 15, Rest::Half},
        {"peek half", true, Rest::Half, 15, nullptr, false, 0, Rest::Closed},
        {"peek open", true, Rest::Open, 90, nullptr, false, 90, Rest::Open},
        {"open closed", false, Rest::Closed, 0, "opening", true, 90, Rest::Open},
        {"open half", false, Rest::Half, 345, nullptr, true, 270, Rest::Open},
        {"open open", false, Rest::Open, 270, "closing", true, 0, Rest::Closed},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        DoorRig d;  // the player stands on the negative side (z < 3)
        d.Step();
        d.SetYaw(c.reading);
        SetRest(d, c.from);
        if (c.peek)
            d.door->PeekInteractDoor();
        else
            d.door->OpenInteractDoor();
        EXPECT_EQ(d.Plays("opening") + d.Plays("closing"), c.sound ? 1 : 0);
        if (c.sound) {
            EXPECT_EQ(d.Plays(c.sound), 1);
        }
        EXPECT_EQ(d.door->canInteractDoor, !c.clearedByThePress);
        d.Step(60);
        EXPECT_FLOAT_EQ(d.yaw(), c.endReading);
        EXPECT_TRUE(IsRest(*d.door, c.to));
        EXPECT_TRUE(d.door->canInteractDoor);
    }
    // A press while a motion holds canInteractDoor false is ignored without a sound.
    DoorRig d;
    d.Step();
    d.door->OpenInteractDoor();
    d.door->OpenInteractDoor();
    d.door->PeekInteractDoor();
    EXPECT_EQ(d.Plays("opening"), 1);
}

// Motions are not exclusive: a half-close and an AI opening run together, each writing the leaf,
// and the flags end as the later one leaves them; a second half-close may start over the first.
TEST(DoorMotion, OverlappingMotionsBothRunAndTheLastToFinishSetsTheFlags) {
    DoorRig d;
    d.Step();
    Runner* suspect = GameObject::Create("suspect")->AddComponent<Runner>();
    d.SetYaw(345.0f);
    d.Rest(false, true, false);
    d.door->PeekInteractDoor();   // half-close, canInteractDoor untouched
    EXPECT_TRUE(d.door->canInteractDoor);
    d.Step(2);
    d.door->PeekInteractDoor();   // a second half-close over the first
    suspect->StartSequence(d.door->AIOpenDoor(true));
    const int closeSteps = static_cast<int>(d.door->halfOpenDuration / kExactDt) + 1;
    d.Step(closeSteps);
    EXPECT_TRUE(d.door->closed);  // both half-closes are done
    EXPECT_TRUE(d.door->canInteractDoor);  // as the half-closes left it, the opening still running
    EXPECT_FALSE(d.door->opened);
    d.Step(40);
    EXPECT_TRUE(d.door->opened);
    EXPECT_FALSE(d.door->closed);
    EXPECT_FLOAT_EQ(d.yaw(), 90.0f);
    EXPECT_TRUE(d.door->canInteractDoor);
}

// A motion whose owner goes stops mid-swing with the flags as they were; one whose door goes
// ends quietly and its owner lives on.
TEST(DoorMotion, AMotionStopsWithItsOwnerAndEndsWithItsDoor) {
    {
        DoorRig d;
        d.Step();
        GameObject* suspect = GameObject::Create("suspect");
        suspect->AddComponent<Runner>()->StartSequence(d.door->AIOpenDoor(true));
        d.Step(8);
        const float midway = d.yaw();
        EXPECT_GT(midway, 1.0f);
        Destroy(suspect);
        d.Step(60);
        EXPECT_FLOAT_EQ(d.yaw(), midway + 90.0f * kExactDt / 0.5f) << "the frame of the destroy still stepped";
        EXPECT_TRUE(d.door->closed);
        EXPECT_FALSE(d.door->opened);
        EXPECT_FALSE(d.door->canInteractDoor);
    }
    {
        DoorRig d;
        d.Step();
        Runner* officer = GameObject::Create("officer")->AddComponent<Runner>();
        officer->StartSequence(d.door->AIBreachDoor(false));
        officer->StartSequence(d.door->PlayerBreachDoor(false));
        d.Step(2);
        Destroy(d.root);
        d.Step(60);
        EXPECT_TRUE(static_cast<bool>(Ref<Runner>(officer)));
    }
}

}  // namespace
