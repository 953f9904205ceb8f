/*
 * Calls the manager's order methods directly on a freshly built SquadWorld, steps the engine in
 * 1/32 s frames, and reads the outcome from the manager's flags, the boxes, the agents and the
 * mixer's record of plays. Each world runs two frames before its first order. Tests that need no
 * command ray write its results (door, side, aimed point) into the manager by hand, and those
 * values stay because command mode is off. Voices are told apart by clip name, since the rig names
 * each clip after its set plus an index.
 */
#include <gtest/gtest.h>

#include "SquadRig.h"

using namespace squad_test;

namespace {

// The prefix decides how wide the match is: "shotClearBang" counts all five clips of that set,
// "shotClearBang4" just the fifth.
int PlaysStartingWith(RecordingMixer& mixer, std::string_view prefix) {
    int n = 0;
    for (const RecordingMixer::Play& p : mixer.plays())
        if (std::string_view(p.clip).substr(0, prefix.size()) == prefix) ++n;
    return n;
}

// Keeps overwriting the match, so the latest play wins; null means no clip of that set has played,
// and the tests assert on that before reading a field.
const RecordingMixer::Play* LastPlay(RecordingMixer& mixer, std::string_view prefix) {
    const RecordingMixer::Play* found = nullptr;
    for (const RecordingMixer::Play& p : mixer.plays())
        if (std::string_view(p.clip).substr(0, prefix.size()) == prefix) found = &p;
    return found;
}

// Afterwards the raw pointers in w.officers[i] still hold the old addresses, so a test must not
// use that officer's root or ai again.
void Kill(SquadWorld& w, int i) {
    w.ai(i)->TakeDamage(500.0f);
    w.Frames(2);  // dies in his own next frame; gone at its end
}

}  // namespace

// While an operation runs, movement and door orders do nothing at all, not even the voice;
// the breach choices are still taken.
TEST(Orders, DuringAnOperationOrdersAreRefusedSilentlyButBreachChoicesAreTaken) {
    SquadWorld w;
    w.Frames(2);
    w.AimAtDoor(false);
    w.manager->OpenDoorAndClear();
    w.Frames(1);
    // The baseline is taken after the accepted order's own line has been recorded. Just one more
    // frame follows, far less than that clip's 0.31 s, so the officer's answer cannot add a play
    // and blur the comparison.
    const size_t plays = w.mixer().plays().size();
    RandomScript script;
    w.manager->FollowPlayerOnClick();
    w.manager->SetDestiniationOnClick();
    w.manager->OpenDoorAndClear();
    w.manager->OpenAndClearWithNade();
    w.Frames(1);
    EXPECT_EQ(w.mixer().plays().size(), plays);
    EXPECT_TRUE(script.draws().empty()) << "a refused order draws nothing";
    EXPECT_FALSE(w.manager->followPlayer);
    EXPECT_FALSE(w.manager->clearWithNade);
    w.manager->BreachClearTrue();
    w.manager->ShotgunOpenTrue();
    EXPECT_TRUE(w.manager->breachClear);
    EXPECT_TRUE(w.manager->shotgunOpen);
    w.manager->isBreaching = true;
    w.manager->KickOpenTrue();
    EXPECT_FALSE(w.manager->kickOpen) << "the method is fixed while a breach is under way";
    EXPECT_TRUE(w.manager->shotgunOpen);
}

// Each order voices its own set on the player's voice, and an officer answers once the
// player's line has ended: officer 0, or officer 1 when officer 0 is gone.
TEST(Orders, EachOrderVoicesItsSetAndTheLeadAnswersWhenThePlayerHasSpoken) {
    // The set field is a clip-name prefix, and drawn tells whether choosing the clip uses up a
    // random number.
    struct Row {
        const char* what;
        bool kick, shotgun, nade;
        const char* set;
        bool drawn;
    };
    const Row rows[] = {
        {"open", false, false, false, "openAndClear", true},
        {"open with flashbang", false, false, true, "openClearBang", true},
        {"kick", true, false, false, "kickAndClear", true},
        {"kick with flashbang", true, false, true, "kickClearBang", true},
        {"shotgun: always the fifth clip", false, true, false, "shotClearBang4", false},
        {"shotgun with flashbang", false, true, true, "shotClearBang", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SquadWorld w;
        w.Frames(2);
        w.AimAtDoor(false);
        w.manager->kickOpen = row.kick;
        w.manager->shotgunOpen = row.shotgun;
        // One value is queued before the order is given. An order that picks at random consumes it
        // and leaves 0 pending; the fixed shotgun clip leaves it queued, so 1 stays.
        RandomScript script{1};
        if (row.nade)
            w.manager->OpenAndClearWithNade();
        else
            w.manager->OpenDoorAndClear();
        EXPECT_EQ(script.pending(), row.drawn ? 0u : 1u) << "a random pick of the set, or none";
        w.Frames(1);
        const RecordingMixer::Play* order = LastPlay(w.mixer(), row.set);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->source.get(), w.playerObject);
        EXPECT_EQ(PlaysStartingWith(w.mixer(), "gotIt"), 0);
        // The cast drops the fraction and the added frame makes up for it: 0.31 s is 9.92 frames,
        // cut to 9, plus 1 gives 10 frames or 0.3125 s, just past the clip's end.
        w.Frames(static_cast<int>(order->clipLength / kDt) + 1);
        const RecordingMixer::Play* reply = LastPlay(w.mixer(), "gotIt");
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->source.get(), w.officers[0].root);
        EXPECT_TRUE(w.manager->executingOperation);
    }
    SquadWorld w;
    w.Frames(2);
    Kill(w, 0);
    w.manager->FollowPlayerOnClick();
    // 16 frames are 0.5 s, enough for the 0.30 s follow line to end and the answer to start.
    w.Frames(16);
    ASSERT_NE(LastPlay(w.mixer(), "gotIt"), nullptr);
    EXPECT_EQ(LastPlay(w.mixer(), "gotIt")->source.get(), w.officers[1].root);
}

// The boxes follow the command ray while command mode is on; an entrance picks the door and the
// player's side only while no operation runs, and the open or breach box holds them still.
TEST(Orders, TheBoxesFollowTheCommandRay) {
    SquadWorld w;
    w.Frames(2);
    Transform& eye = w.camera->transform();
    eye.SetRotation(Quaternion::LookRotation({0.0f, 1.0f, 0.0f}));  // the sky
    w.manager->CommandInteraction();
    EXPECT_FALSE(w.manager->canSwatInteract) << "nothing under the view: nothing toggles";
    // From the eye at (4, 1, 5) the ray along x meets the entrance box at x = 9.4, well inside the
    // 30 m reach.
    eye.SetRotation(Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));  // the entrance
    w.manager->CommandInteraction();
    ASSERT_TRUE(w.manager->canSwatInteract);
    w.Frames(1);
    EXPECT_TRUE(w.boxes[0]->activeSelf());
    EXPECT_FALSE(w.boxes[1]->activeSelf());
    EXPECT_EQ(w.manager->door.get(), w.door);
    EXPECT_EQ(w.manager->positionHolder.get(), w.negativeSide) << "the player stands on the negative side";
    EXPECT_EQ(w.manager->entryController.get(), w.entrance);

    eye.SetRotation(Quaternion::LookRotation({0.0f, -1.0f, 0.0f}));  // the floor
    w.Frames(1);
    EXPECT_FALSE(w.boxes[0]->activeSelf());
    EXPECT_TRUE(w.boxes[1]->activeSelf());
    const Vector3 floorPoint = w.manager->rayHit.point;
    eye.SetRotation(Quaternion::LookRotation({0.0f, 1.0f, 0.0f}));
    w.Frames(1);
    EXPECT_EQ(w.manager->rayHit.point, floorPoint) << "a missed ray leaves the last hit";

    // The open box holds the boxes as they are; forgetting a breach choice only while idle.
    eye.SetRotation(Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
    w.Frames(1);
    w.manager->BreachClearTrue();
    w.manager->OpenEntranceInteraction();
    EXPECT_FALSE(w.manager->breachClear);
    EXPECT_TRUE(w.boxes[2]->activeSelf());
    EXPECT_FALSE(w.boxes[0]->activeSelf());
    eye.SetRotation(Quaternion::LookRotation({0.0f, -1.0f, 0.0f}));
    w.Frames(1);
    EXPECT_FALSE(w.boxes[1]->activeSelf()) << "the open box keeps the others hidden";
    w.manager->BreachEntranceInteraction();
    EXPECT_FALSE(w.manager->breachClear) << "showing the breach box chooses nothing";
    EXPECT_TRUE(w.boxes[3]->activeSelf());
    EXPECT_FALSE(w.boxes[2]->activeSelf());

    // Command mode off hides all four.
    w.manager->CommandInteraction();
    w.Frames(1);
    for (GameObject* box : w.boxes) EXPECT_FALSE(box->activeSelf());

    // During an operation the entrance box still shows, but the door and side stay.
    w.manager->OpenDoorAndClear();
    // The operation started without AimAtDoor because the earlier frame on the entrance had
    // already stored the door, side and entry controller.
    w.manager->BreachClearTrue();
    w.manager->OpenEntranceInteraction();
    EXPECT_TRUE(w.manager->breachClear) << "a breach choice made during an operation stays";
    w.manager->CommandInteraction();
    eye.SetRotation(Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
    // The open box was shown again just above and would hold the other boxes still, so it is
    // hidden by hand to let the ray drive them.
    w.boxes[2]->SetActive(false);
    // This is the side opposite to the player at x = 4, so if the frame picked a side again the
    // check below would see it change.
    w.manager->positionHolder = w.positiveSide;
    w.Frames(1);
    EXPECT_TRUE(w.boxes[0]->activeSelf());
    EXPECT_EQ(w.manager->positionHolder.get(), w.positiveSide);
}

TEST(Orders, WithBothOfficersDeadTheEntranceShowsNothing) {
    SquadWorld w;
    w.Frames(2);
    Kill(w, 0);
    Kill(w, 1);
    // No aiming is needed: the rig's camera starts out facing the entrance, so the ray has
    // something to hit and command mode can turn on.
    w.manager->CommandInteraction();
    w.Frames(1);
    EXPECT_FALSE(w.boxes[0]->activeSelf());
    EXPECT_FALSE(w.boxes[1]->activeSelf());
    EXPECT_EQ(w.manager->door.get(), nullptr);
    // Orders still voice and set their flags; nothing advances.
    w.AimAtDoor(false);
    w.manager->OpenDoorAndClear();
    w.Frames(32);
    EXPECT_EQ(PlaysStartingWith(w.mixer(), "openAndClear"), 1);
    EXPECT_FALSE(w.manager->clearOrderCompleted);
    EXPECT_EQ(w.manager->clearOrderCount, 0);
}

TEST(Orders, GoThereSendsBothOfficersToTheAimedPointAndFollowKeepsThreeMetres) {
    SquadWorld w;
    w.Frames(2);
    // Command mode is off, so no ray overwrites this point before the order reads it.
    w.manager->rayHit.point = {2.0f, 0.0f, 2.0f};
    w.manager->SetDestiniationOnClick();
    for (const Officer& o : w.officers) {
        EXPECT_EQ(o.agent->destination(), (Vector3{2.0f, 0.0f, 2.0f}));
        EXPECT_EQ(o.agent->obstacleAvoidance, ObstacleAvoidance::High);
    }
    w.Frames(32 * 4);
    EXPECT_EQ(w.officers[0].agent->stoppingDistance, 1.5f) << "stoppingDistanceNormal outside operations";
    w.playerObject->transform().SetPosition({8.0f, 0.0f, 8.0f});
    w.manager->FollowPlayerOnClick();
    // The officers are at most about 8.5 m from the player and stop 3 m short, so 5.5 m remain;
    // even at 1.5 m/s that takes about 3.7 s of the 5 s allowed. The 3.3 below leaves 0.3 m of
    // slack on the stopping distance.
    w.Frames(32 * 5);
    for (const Officer& o : w.officers) {
        EXPECT_EQ(o.agent->stoppingDistance, 3.0f);
        EXPECT_LE(Vector3::Distance(o.root->transform().position(), {8.0f, 0.0f, 8.0f}), 3.3f);
    }
}
