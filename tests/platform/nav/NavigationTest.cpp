/*
 * Drives the navigation system through a real Engine and checks, frame by frame, how agents plan,
 * walk, stop, cross links and keep clear of each other. The fixture builds geometry and bakes it
 * before each of its tests; a test then creates agents, sends them off with SetDestination and
 * advances the engine in fixed steps. A request is planned inside a step, so pathPending and
 * hasPath are read at chosen points before and after one. Tests outside the fixture make their own
 * Engine to check baking on scene load, or read settings from JSON text with no engine at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "support/LogCapture.h"

using namespace platform;
using test_support::LogCapture;

namespace {

// One frame at 60 per second, so the frame counts below read as time: Step(30) is half a second
// and a limit of 1200 frames is 20 seconds.
constexpr float kDt = 1.0f / 60.0f;

// What the squad calls "arrived".
bool Arrived(const NavMeshAgent& a) {
    // A request still waiting to be planned does not count as arrived, however near the agent
    // stands. With a path the velocity must be exactly zero, so an agent still braking inside its
    // stopping distance is not there yet. Without a path the distance check is enough, which is
    // why an agent reports arrival after ResetPath.
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           (!a.hasPath() || a.velocity().sqrMagnitude() == 0.0f);
}

// Leaves out y, because an agent stands on the baked surface, which may lie up to two cell heights
// off the goal's own height.
float FlatDistance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Two rooms, 10 m by 10 m, side by side along x and parted by a solid wall at x = 10; one
// doorway link joins them at z = 8. Room A has an inner wall along z = 5 from x = 0 to 8, so
// the way from its south half to its north half goes through the gap by the dividing wall.
// A third room far away has no doorway at all.
class NavigationTest : public ::testing::Test {
protected:
    Engine engine;
    // Points into engine and is not owned here; SetUp fills it in.
    Navigation* nav = nullptr;

    // Everything the mesh is made from, the link included, has to exist before Bake at the end.
    // Tests add their agents afterwards, on a finished mesh.
    void SetUp() override {
        nav = &Navigation::Of(engine);
        // Sizes are full edge lengths around the centre: this floor runs from x = -0.1 to 20.1 and
        // its top is at y = -0.1 + 0.1 = 0, the height the agents are placed at.
        Box("floor", {10.0f, -0.1f, 5.0f}, {20.2f, 0.2f, 10.0f}, true);
        Box("dividing wall", {10.0f, 1.5f, 5.0f}, {0.2f, 3.0f, 10.0f}, false);
        // Covers x = 0 to 8 and z = 4.9 to 5.1. The dividing wall's near face is at x = 9.9, so
        // the gap is 1.9 m wide before the agents' clearance is taken off.
        Box("inner wall", {4.0f, 1.5f, 5.0f}, {8.0f, 3.0f, 0.2f}, false);
        // Spans x = 32 to 38, about 12 m beyond the east edge of the main floor, with no link to
        // it.
        Box("island floor", {35.0f, -0.1f, 5.0f}, {6.0f, 0.2f, 6.0f}, true);
        GameObject* door = GameObject::Create("doorway");
        door->transform().SetPosition({10.0f, 0.0f, 8.0f});
        link = door->AddComponent<NavMeshLink>();
        // The end points are relative to the door object at x = 10, so the link runs from x = 9.3
        // to x = 10.7 and clears both faces of the wall.
        link->startPoint = {-0.7f, 0.0f, 0.0f};
        link->endPoint = {0.7f, 0.0f, 0.0f};
        link->width = 1.0f;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a mesh that
        // was not built.
        ASSERT_TRUE(nav->Bake()) << nav->bakeError();
    }

    void Box(const char* name, Vector3 center, Vector3 size, bool walkable) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(center);
        auto* source = o->AddComponent<NavMeshSource>();
        source->size = size;
        source->walkable = walkable;
    }

    // The position is set before the component is added, because an agent takes charge of its
    // transform and undoes moves made by hand. The agent belongs to its game object, so tests that
    // are done with one destroy the object and not the component.
    NavMeshAgent* Agent(Vector3 at, const char* name = "agent") {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }

    // Steps until the agent has arrived (setting its destination again every frame, as the
    // squad does when asked); returns the number of frames, or -1 if it never arrives.
    int WalkUntilArrived(NavMeshAgent& a, Vector3 destination, int maxFrames = 1200, bool resend = true) {
        // Checks after stepping, so the result is at least 1 even for an agent that was already
        // there, and callers can test for "greater than 0". With resend off, the caller must have
        // set the destination itself; that shows the agent gets there on the request it already
        // holds.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            if (resend) a.SetDestination(destination);
            Step();
            if (Arrived(a)) return frame;
        }
        return -1;
    }

    NavMeshLink* link = nullptr;
};

TEST_F(NavigationTest, BakesRoomsIntoSeparateIslandsWithTheDoorwayLinkAndDebugData) {
    EXPECT_TRUE(nav->isBaked());
    ASSERT_FALSE(nav->triangles().empty());
    // The mesh comes as a flat list of corners, three in a row for each triangle.
    EXPECT_EQ(nav->triangles().size() % 3, 0u);
    ASSERT_EQ(nav->links().size(), 1u);
    // World positions: the door's x = 10 with the offsets of -0.7 and +0.7 added.
    EXPECT_FLOAT_EQ(nav->links()[0].start.x, 9.3f);
    EXPECT_FLOAT_EQ(nav->links()[0].end.x, 10.7f);
    EXPECT_TRUE(nav->links()[0].bidirectional);

    // Nothing of the mesh lies inside or right beside a wall: agents keep their radius clear.
    const float r = nav->settings.agentRadius;
    // A wall's half thickness is 0.1, so corners should keep 0.1 + r from its middle line, and
    // 0.11 is allowed as tolerance. With r = 0.5, for example, a corner nearer than 0.49 to x = 10
    // would fail.
    for (const Vector3& v : nav->triangles()) {
        EXPECT_FALSE(std::fabs(v.x - 10.0f) < 0.1f + r - 0.11f) << v.x << "," << v.z;
        // The inner wall ends at x = 8; beyond that the mesh has to cross z = 5, so the check
        // would fail in the gap.
        if (v.x < 8.0f) {
            EXPECT_FALSE(std::fabs(v.z - 5.0f) < 0.1f + r - 0.11f) << v.x << "," << v.z;
        }
        EXPECT_LT(v.y, nav->settings.cellHeight * 2.0f + 1e-4f);  // on the floor, not on a wall top
    }
    Vector3 hit;
    EXPECT_TRUE(nav->SamplePosition({3.0f, 0.0f, 3.0f}, 0.5f, hit));
    // From the wall's middle a 0.3 m search reaches 0.2 m past its face, which is still inside the
    // strip kept clear for the agent's radius.
    EXPECT_FALSE(nav->SamplePosition({10.0f, 0.0f, 3.0f}, 0.3f, hit));  // under the dividing wall
    // The same point is found with a range of 0.5, so it is the NaN range alone that has to turn
    // this into a miss.
    EXPECT_FALSE(nav->SamplePosition({3.0f, 0.0f, 3.0f}, std::numeric_limits<float>::quiet_NaN(), hit));
}

TEST_F(NavigationTest, BakeRefusesASceneWithNothingWalkable) {
    // A second engine with its own Navigation, so the mesh baked by the fixture plays no part.
    Engine other;
    Navigation& empty = Navigation::Of(other);
    GameObject* wall = GameObject::Create("wall");
    wall->AddComponent<NavMeshSource>()->walkable = false;
    {
        // The failed bake has to be reported in the log as well as by its return value. The inner
        // scope ends the capture before the agent checks.
        LogCapture log;
        EXPECT_FALSE(empty.Bake());
        EXPECT_FALSE(log.lines.empty());
    }
    EXPECT_FALSE(empty.isBaked());
    // Agents without a mesh stand still and refuse destinations.
    NavMeshAgent* a = wall->AddComponent<NavMeshAgent>();
    // The refusal must leave nothing behind either: after a step no request may be pending.
    EXPECT_FALSE(a->SetDestination({1.0f, 0.0f, 1.0f}));
    other.Step(kDt);
    EXPECT_FALSE(a->pathPending());
}

// The goal is 6 m straight ahead behind the inner wall. Going round the wall's end at (8, 5) takes
// at least 2 x sqrt(6² + 3²), about 13.4 m, which is why more than 12 m walked proves the detour.
TEST_F(NavigationTest, ReachesADestinationAroundTheWallAndEndsExactlyOnIt) {
    NavMeshAgent* a = Agent({2.0f, 0.0f, 2.0f});
    const Vector3 goal{2.0f, 0.0f, 8.0f};
    ASSERT_TRUE(a->SetDestination(goal));
    float walked = 0.0f;
    Vector3 last = a->transform().position();
    bool arrived = false;
    float planned = -1.0f;
    for (int frame = 0; frame < 1200 && !arrived; ++frame) {
        Step();
        // The path exists from the first step on, and the agent has already moved in that step.
        // While last still holds the start, the distance covered is added back to give the full
        // planned length.
        if (planned < 0.0f) planned = a->remainingDistance() + FlatDistance(a->transform().position(), last);
        const Vector3 p = a->transform().position();
        // It may only pass z = 5 through the gap beyond the inner wall's end.
        if ((last.z - 5.0f) * (p.z - 5.0f) <= 0.0f && last.z != p.z) {
            // The product is zero or negative when this frame's move touched or crossed z = 5. A
            // frame without movement in z is left out, so standing on the line does not count as a
            // crossing.
            EXPECT_GT(p.x, 8.0f);
        }
        walked += FlatDistance(p, last);
        last = p;
        arrived = Arrived(*a);
    }
    ASSERT_TRUE(arrived);
    const Vector3 p = a->transform().position();
    // Exact comparison on purpose: the agent has to finish on the goal itself, not within some
    // small distance of it.
    EXPECT_EQ(p.x, goal.x);
    EXPECT_EQ(p.z, goal.z);
    EXPECT_NEAR(p.y, goal.y, nav->settings.cellHeight * 2.0f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    EXPECT_EQ(a->velocity(), Vector3::zero());
    // Arriving does not drop the path, so Arrived depends on the velocity having become exactly
    // zero.
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
    EXPECT_GT(walked, 12.0f);  // round the end of the wall, not through it (6 m straight)
    EXPECT_LT(walked, planned * 1.06f);  // and the shortest way round, bar swinging wide at the turn
}

// SetDestination just records the request; the search runs in the next navigation step. Until then
// the agent reports the new destination but has no path to it.
TEST_F(NavigationTest, PathIsPendingOnlyUntilTheNextNavigationStep) {
    NavMeshAgent* a = Agent({2.0f, 0.0f, 2.0f});
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(a->SetDestination({6.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_EQ(a->destination(), (Vector3{6.0f, 0.0f, 2.0f}));
    Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // The way is a straight 4 m along z = 2; the tolerance takes in what the agent walked during
    // the step that planned it.
    EXPECT_NEAR(a->remainingDistance(), 4.0f, 0.1f);

    // The same destination (within a centimetre) keeps the path; a new one plans again.
    EXPECT_TRUE(a->SetDestination({6.0f, 0.0f, 2.005f}));
    // The target moved by 0.005 m, so the request is accepted but changes nothing: no new search,
    // and destination() still gives the first point. The 0.05 m move below is over the limit and
    // does plan again.
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->destination(), (Vector3{6.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(a->SetDestination({6.0f, 0.0f, 2.05f}));
    EXPECT_TRUE(a->pathPending());
    Step();
    EXPECT_FALSE(a->pathPending());

    // No game time, no navigation step: the request waits.
    a->SetDestination({3.0f, 0.0f, 3.0f});
    // With a time scale of zero the engine still runs its frames, but navigation has no time to
    // advance, so three of them leave the request pending.
    Time::SetTimeScale(0.0f);
    Step(3);
    EXPECT_TRUE(a->pathPending());
    // The scale is set through a static call and not on this engine, so it is put back to 1 before
    // the test goes on.
    Time::SetTimeScale(1.0f);
    Step();
    EXPECT_FALSE(a->pathPending());
}

// Resending the goal each frame must neither start new searches nor nudge an agent that has
// stopped.
TEST_F(NavigationTest, StopsAtItsStoppingDistanceWithZeroVelocityWhileTheDestinationIsResent) {
    struct Case {
        float stoppingDistance;
    };
    for (const Case c : {Case{0.0f}, Case{1.0f}, Case{3.0f}}) {
        SCOPED_TRACE(c.stoppingDistance);
        NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
        a->stoppingDistance = c.stoppingDistance;
        const Vector3 goal{18.0f, 0.0f, 6.0f};
        a->SetDestination(goal);
        Step();
        // The start is sqrt(6² + 4²), about 7.2 m, from the goal, farther than the longest
        // stopping distance of 3, so an arrival after one frame would be false.
        ASSERT_FALSE(Arrived(*a));
        const int frames = WalkUntilArrived(*a, goal);
        ASSERT_GT(frames, 0);
        const float left = FlatDistance(a->transform().position(), goal);
        EXPECT_EQ(a->velocity(), Vector3::zero());
        EXPECT_LE(a->remainingDistance(), c.stoppingDistance);
        EXPECT_TRUE(a->hasPath());
        if (c.stoppingDistance == 0.0f) {
            EXPECT_EQ(left, 0.0f);
            EXPECT_EQ(a->remainingDistance(), 0.0f);
        } else {
            // It stops at the distance, not short of it and not on top of the goal.
            EXPECT_LE(left, c.stoppingDistance + 1e-3f);
            // For a stopping distance of 1 the agent has to end between 0.85 and 1.001 m from the
            // goal.
            EXPECT_GT(left, c.stoppingDistance - 0.15f);
        }
        // Waiting there while the same destination arrives every frame changes nothing.
        const Vector3 stood = a->transform().position();
        // One second of waiting, with the position compared exactly afterwards, so even a slow
        // drift would show.
        for (int i = 0; i < 60; ++i) {
            a->SetDestination(goal);
            EXPECT_FALSE(a->pathPending());
            Step();
            EXPECT_TRUE(Arrived(*a));
        }
        EXPECT_EQ(a->transform().position(), stood);
        // The next case starts an agent at the same spot, so this one is removed and a frame is
        // run first; otherwise the two could get in each other's way.
        Destroy(&a->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, FollowersSentAfterAMovingPlayerEveryFrameArriveWhenHeStops) {
    // The squad following the player: stopping distance 3, destination the player's position
    // every frame. He walks from room A through the doorway into room B and stops there.
    NavMeshAgent* officers[2] = {Agent({2.0f, 0.0f, 7.0f}, "swat0"), Agent({2.0f, 0.0f, 9.0f}, "swat1")};
    for (NavMeshAgent* o : officers) o->stoppingDistance = 3.0f;
    Vector3 player{6.0f, 0.0f, 8.0f};
    bool crossed = false;
    for (int frame = 0; frame < 900; ++frame) {
        // He walks at 2 m/s from x = 6 to 14 and skips 1 m at the door, so he stops after about
        // 3.5 seconds of the 15 allowed.
        if (player.x < 14.0f) player.x += 2.0f * kDt;
        // Jumping from 9.5 to 10.5 keeps the destination from lingering inside the dividing wall,
        // where there is no mesh.
        if (player.x > 9.5f && player.x < 10.5f) player.x = 10.5f;  // he passes the door at once
        for (NavMeshAgent* o : officers) o->SetDestination(player);
        Step();
        // Remembers whether either officer was seen on the link in any frame, since both are off
        // it again by the end.
        for (NavMeshAgent* o : officers) crossed = crossed || o->isOnOffMeshLink();
        // Waits until the player has stopped, because an officer who stands within 3 m of him
        // while he is still walking may count as arrived for a moment.
        if (player.x >= 14.0f && Arrived(*officers[0]) && Arrived(*officers[1])) break;
    }
    EXPECT_TRUE(crossed);
    for (NavMeshAgent* o : officers) {
        SCOPED_TRACE(o->gameObject().name);
        EXPECT_TRUE(Arrived(*o));
        EXPECT_EQ(o->velocity(), Vector3::zero());
        EXPECT_GT(o->transform().position().x, 10.5f);  // through the doorway, in room B
        EXPECT_LE(FlatDistance(o->transform().position(), player), 3.0f + 1e-3f);
    }
}

// isStopped pauses the agent and ResetPath gives up the journey: here the path and the remaining
// distance survive the pause and no new search is needed.
TEST_F(NavigationTest, StoppedAgentHaltsKeepsItsPathAndResumesIt) {
    NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
    const Vector3 goal{18.0f, 0.0f, 2.0f};
    a->SetDestination(goal);
    Step(40);
    ASSERT_GT(a->velocity().magnitude(), 1.0f);
    a->isStopped = true;
    // The flag is acted on in a navigation step, so the position to hold is taken after one frame.
    Step();
    const Vector3 held = a->transform().position();
    const float remaining = a->remainingDistance();
    EXPECT_EQ(a->velocity(), Vector3::zero());
    Step(60);
    EXPECT_EQ(a->transform().position(), held);
    EXPECT_TRUE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_NEAR(a->remainingDistance(), remaining, 1e-3f);
    EXPECT_FALSE(Arrived(*a) && a->remainingDistance() > a->stoppingDistance);

    a->isStopped = false;
    Step(5);
    EXPECT_GT(a->velocity().magnitude(), 0.1f);
    EXPECT_GT(a->transform().position().x, held.x);
    // The goal is not sent again, so the agent can finish only by following the path it kept.
    ASSERT_GT(WalkUntilArrived(*a, goal, 600, false), 0);
    EXPECT_EQ(FlatDistance(a->transform().position(), goal), 0.0f);
}

TEST_F(NavigationTest, ResetPathForgetsThePathAndTheAgentStaysPut) {
    NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
    a->SetDestination({18.0f, 0.0f, 2.0f});
    Step(30);
    a->ResetPath();
    // These checks come before any step: ResetPath clears path, request and remaining distance at
    // once.
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    Step();
    const Vector3 held = a->transform().position();
    Step(30);
    EXPECT_EQ(a->velocity(), Vector3::zero());
    EXPECT_LT(FlatDistance(a->transform().position(), held), 1e-4f);
    // With no path and a remaining distance of 0, Arrived holds without looking at the velocity.
    EXPECT_TRUE(Arrived(*a));
    // The old destination is not remembered: sending it again plans a new path.
    EXPECT_TRUE(a->SetDestination({18.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(a->pathPending());
}

TEST_F(NavigationTest, CrossingTheDoorwayIsOnOffMeshLinkForTheCrossingOnly) {
    NavMeshAgent* a = Agent({5.0f, 0.0f, 8.0f});
    const Vector3 goal{15.0f, 0.0f, 8.0f};
    a->SetDestination(goal);
    // Counts changes from off the link to on it, so a crossing that broke off and began again
    // would give 2.
    int runs = 0;
    bool was = false;
    int crossingFrames = 0;
    bool stoppedOnLink = false;
    for (int frame = 0; frame < 1200 && !Arrived(*a); ++frame) {
        Step();
        const bool on = a->isOnOffMeshLink();
        const Vector3 p = a->transform().position();
        if (on && !was) ++runs;
        if (on) {
            ++crossingFrames;
            // While on the link the agent has to stay between its two ends, x = 9.3 and 10.7.
            EXPECT_GE(p.x, 9.3f - 1e-4f);
            EXPECT_LE(p.x, 10.7f + 1e-4f);
            EXPECT_GT(a->velocity().magnitude() + (a->isStopped ? 1.0f : 0.0f), 0.5f);
            // Halfway over, the agent stops (as a suspect does to open the door) and goes on.
            if (!stoppedOnLink && p.x > 9.8f) {
                // Set once so the pause happens a single time. The 30 frames below run inside this
                // pass of the loop and are not added to crossingFrames.
                stoppedOnLink = true;
                a->isStopped = true;
                Step(30);
                EXPECT_TRUE(a->isOnOffMeshLink());
                // p was read before the stop, so the agent may not move at all, not even in the
                // first frame after the flag is set.
                EXPECT_EQ(a->transform().position(), p);
                EXPECT_EQ(a->velocity(), Vector3::zero());
                a->isStopped = false;
            }
        } else {
            // Off the link the agent is on a floor, one side of the wall or the other.
            EXPECT_TRUE(p.x < 9.6f || p.x > 10.6f) << p.x;
        }
        was = on;
    }
    EXPECT_TRUE(Arrived(*a));
    EXPECT_TRUE(stoppedOnLink);
    EXPECT_EQ(runs, 1);
    // The 1.4 m have to be walked over several frames; a jump from end to end would show as one or
    // two.
    EXPECT_GT(crossingFrames, 5);
    EXPECT_FALSE(a->isOnOffMeshLink());
    EXPECT_EQ(FlatDistance(a->transform().position(), goal), 0.0f);
}

// The middle of a link is not part of the mesh, so an agent whose path is taken away there has to
// be moved back to where it can plan again.
TEST_F(NavigationTest, ResetPathOnTheLinkPutsTheAgentBackOnTheFloor) {
    NavMeshAgent* a = Agent({8.0f, 0.0f, 8.0f});
    a->SetDestination({15.0f, 0.0f, 8.0f});
    for (int i = 0; i < 300 && !a->isOnOffMeshLink(); ++i) Step();
    ASSERT_TRUE(a->isOnOffMeshLink());
    // Holds the agent on the link, so that the reset surely happens during the crossing.
    a->isStopped = true;
    Step(10);
    a->ResetPath();
    a->isStopped = false;
    // No step has run since ResetPath, so leaving the link and returning to the floor must happen
    // inside that call.
    EXPECT_FALSE(a->isOnOffMeshLink());
    Vector3 hit;
    // A search range of 1 cm means the agent stands on the mesh, not merely close to it.
    EXPECT_TRUE(nav->SamplePosition(a->transform().position(), 0.01f, hit));
    // From there it can be sent on again, over the link.
    a->SetDestination({15.0f, 0.0f, 8.0f});
    EXPECT_GT(WalkUntilArrived(*a, {15.0f, 0.0f, 8.0f}, 1200, false), 0);
    EXPECT_GT(a->transform().position().x, 14.9f);
}

// Each agent is sent to the other's start, so their straight ways meet in the middle of room B and
// at least one of them has to give way.
TEST_F(NavigationTest, TwoAgentsSentThroughEachOtherDoNotOverlap) {
    struct Case {
        const char* what;
        Vector3 a, b;
    };
    const Case cases[] = {
        {"head on", {12.0f, 0.0f, 5.0f}, {18.0f, 0.0f, 5.0f}},
        {"crossing diagonals", {12.0f, 0.0f, 2.0f}, {18.0f, 0.0f, 8.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent(c.a, "a");
        NavMeshAgent* b = Agent(c.b, "b");
        a->SetDestination(c.b);
        b->SetDestination(c.a);
        // Larger than any distance within a room of 10 m by 10 m (about 14.1 m corner to corner),
        // so the first frame replaces it.
        float closest = 100.0f;
        for (int frame = 0; frame < 900 && !(Arrived(*a) && Arrived(*b)); ++frame) {
            Step();
            closest = std::min(closest, FlatDistance(a->transform().position(), b->transform().position()));
        }
        EXPECT_TRUE(Arrived(*a));
        EXPECT_TRUE(Arrived(*b));
        // The agents are circles seen from above; centres nearer than the sum of the radii would
        // mean overlap in that frame.
        EXPECT_GE(closest, a->radius + b->radius);
        EXPECT_EQ(FlatDistance(a->transform().position(), c.b), 0.0f);
        EXPECT_EQ(FlatDistance(b->transform().position(), c.a), 0.0f);
        Destroy(&a->gameObject());
        Destroy(&b->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, WithoutAvoidanceAnAgentIgnoresTheOthersWhoStillGiveWay) {
    // Both without avoidance: they walk through each other (officers squeezing into stack-up
    // points must not block each other). One with: it steers round the one that ignores it.
    struct Case {
        // Setting for agent b; agent a has avoidance off in both cases.
        ObstacleAvoidance b;
        bool overlap;
    };
    for (const Case c : {Case{ObstacleAvoidance::None, true}, Case{ObstacleAvoidance::High, false}}) {
        SCOPED_TRACE(c.overlap);
        NavMeshAgent* a = Agent({12.0f, 0.0f, 5.0f}, "a");
        NavMeshAgent* b = Agent({18.0f, 0.0f, 5.0f}, "b");
        a->obstacleAvoidance = ObstacleAvoidance::None;
        b->obstacleAvoidance = c.b;
        a->SetDestination({18.0f, 0.0f, 5.0f});
        b->SetDestination({12.0f, 0.0f, 5.0f});
        float closest = 100.0f;
        for (int frame = 0; frame < 900 && !(Arrived(*a) && Arrived(*b)); ++frame) {
            Step();
            closest = std::min(closest, FlatDistance(a->transform().position(), b->transform().position()));
        }
        EXPECT_TRUE(Arrived(*a));
        EXPECT_TRUE(Arrived(*b));
        if (c.overlap) {
            // The centres pass within 0.2 m, so neither stepped aside. Keeping apart here would
            // mean that the setting had no effect.
            EXPECT_LT(closest, 0.2f);
        } else {
            // One agent does all the steering in this case, so a tenth less room is accepted than
            // when both give way.
            EXPECT_GE(closest, (a->radius + b->radius) * 0.9f);
        }
        Destroy(&a->gameObject());
        Destroy(&b->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, DestinationsOffTheMeshOrUnreachableEndAsCloseAsTheMeshAllows) {
    struct Case {
        const char* what;
        Vector3 destination;
        NavPathStatus status;
        // y is not compared; for a negative tolerance the whole point is ignored.
        Vector3 expectedEnd;  // x and z
        float tolerance;
    };
    // The first destination lies at z = 4.95, just south of the wall's middle, so the nearest
    // floor is on the south side. With a radius of 0.5, for example, this edge would be at z =
    // 4.4.
    const float edge = 5.0f - 0.1f - nav->settings.agentRadius;  // south face of the inner wall, less the clearance
    const Case cases[] = {
        {"inside the inner wall", {4.0f, 1.5f, 4.95f}, NavPathStatus::Complete, {4.0f, 0.0f, edge}, 0.15f},
        {"high above the floor", {3.0f, 2.5f, 3.0f}, NavPathStatus::Complete, {3.0f, 0.0f, 3.0f}, 1e-4f},
        {"in the room no doorway reaches", {35.0f, 0.0f, 5.0f}, NavPathStatus::Partial, {0.0f, 0.0f, 0.0f}, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent({3.0f, 0.0f, 2.0f});
        ASSERT_TRUE(a->SetDestination(c.destination));
        // The raw destination is resent each frame although the agent cannot stand on it, so
        // repeating such a point must not keep it from arriving.
        ASSERT_GT(WalkUntilArrived(*a, c.destination), 0)
            << a->transform().position().x << "," << a->transform().position().z << " end "
            << a->pathEndPosition().x << "," << a->pathEndPosition().z << " left " << a->remainingDistance()
            << " v " << a->velocity().magnitude();
        // A point off the mesh whose nearest floor can be reached still counts as Complete;
        // Partial is for the island, which no path leads to.
        EXPECT_EQ(a->pathStatus(), c.status);
        const Vector3 p = a->transform().position();
        // In all the cases the agent has to stop exactly where its path says it ends.
        EXPECT_EQ(p.x, a->pathEndPosition().x);
        EXPECT_EQ(p.z, a->pathEndPosition().z);
        if (c.tolerance >= 0.0f) {
            EXPECT_NEAR(p.x, c.expectedEnd.x, c.tolerance);
            EXPECT_NEAR(p.z, c.expectedEnd.z, c.tolerance);
        } else {
            // The closest reachable point to the island is on the east edge of room B.
            EXPECT_GT(p.x, 19.0f);
        }
        Destroy(&a->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, AChangedSpeedTakesEffect) {
    NavMeshAgent* a = Agent({0.8f, 0.0f, 1.0f});
    a->speed = 1.5f;
    a->SetDestination({9.0f, 0.0f, 1.0f});
    // The two speeds cover at most 1.5 s x 1.5 m/s + 0.5 s x 4 m/s = 4.25 m of the 8.2 m way, so
    // the agent is not yet braking for the goal when it is measured.
    Step(90);
    const float slow = a->velocity().magnitude();
    EXPECT_NEAR(slow, 1.5f, 0.05f);
    a->speed = 4.0f;
    Step(30);
    EXPECT_NEAR(a->velocity().magnitude(), 4.0f, 0.1f);
    // It faces where it goes.
    EXPECT_GT(Vector3::Dot(a->transform().forward(), Vector3::right()), 0.99f);
}

TEST_F(NavigationTest, AgentsTurnToFaceTheirWayAtTheirAngularSpeed) {
    // Each direction has length 1, and 3.5 m from the room's centre at (15, 5) stays on the floor
    // whichever way it points.
    for (const Vector3 way : {Vector3{1, 0, 0}, Vector3{-1, 0, 0}, Vector3{0, 0, 1}, Vector3{0, 0, -1},
                              Vector3{-0.6f, 0, -0.8f}}) {
        SCOPED_TRACE(testing::Message() << way.x << "," << way.z);
        NavMeshAgent* a = Agent({15.0f, 0.0f, 5.0f});
        a->angularSpeed = 360.0f;
        a->SetDestination(Vector3{15.0f, 0.0f, 5.0f} + way * 3.5f);
        Step();
        // One frame turns by at most angularSpeed x dt.
        EXPECT_LE(Vector3::Angle(Vector3::forward(), a->transform().forward()), 360.0f * kDt + 0.01f);
        Step(40);
        EXPECT_GT(Vector3::Dot(a->transform().forward(), way), 0.999f);
        EXPECT_NEAR(a->transform().forward().y, 0.0f, 1e-5f);
        Destroy(&a->gameObject());
        Step();
    }
}

TEST_F(NavigationTest, NonFiniteDestinationsAreIgnoredWithADebugLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
    a->SetDestination({18.0f, 0.0f, 2.0f});
    Step();
    {
        LogCapture log(LogCapture::Debug::On);
        for (const Vector3 bad : {Vector3{nan, 0, 0}, Vector3{0, inf, 0}, Vector3{0, 0, -inf}}) {
            EXPECT_FALSE(a->SetDestination(bad));
            EXPECT_FALSE(a->pathPending());
        }
        EXPECT_FALSE(a->Warp({nan, 0.0f, 0.0f}));
        // Three refused destinations and one refused Warp, one line each.
        EXPECT_EQ(log.Count(Log::Level::Debug), 4);
    }
    // A refused call leaves the earlier request and its path as they were, and the agent still
    // completes that journey.
    EXPECT_EQ(a->destination(), (Vector3{18.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(WalkUntilArrived(*a, {18.0f, 0.0f, 2.0f}, 600, false), 0);
}

TEST_F(NavigationTest, AnAgentOffTheMeshCannotWalkUntilItIsWarpedOnto) {
    NavMeshAgent* a = Agent({50.0f, 0.0f, 50.0f});
    Step();
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({3.0f, 0.0f, 3.0f}));
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->transform().position(), (Vector3{50.0f, 0.0f, 50.0f}));  // left where the game put it
    EXPECT_TRUE(a->Warp({3.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({3.0f, 0.0f, 3.0f}));
    EXPECT_GT(WalkUntilArrived(*a, {3.0f, 0.0f, 3.0f}, 300, false), 0);
}

// One agent gets broken values while a second walks nearby, to show that neither its own position
// nor its neighbour is harmed.
TEST_F(NavigationTest, FieldsThatAreNotFiniteStopTheAgentInsteadOfBreakingTheCrowd) {
    NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
    NavMeshAgent* b = Agent({12.0f, 0.0f, 6.0f}, "b");
    a->SetDestination({18.0f, 0.0f, 2.0f});
    b->SetDestination({18.0f, 0.0f, 6.0f});
    Step(10);
    a->speed = std::numeric_limits<float>::quiet_NaN();
    a->angularSpeed = std::numeric_limits<float>::infinity();
    Step(60);
    const Vector3 p = a->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // The agent had 10 frames of normal walking before its speed became NaN, so it must still be
    // within 2 m of its start.
    EXPECT_LT(p.x, 14.0f);
    a->speed = 3.5f;
    // angularSpeed is still infinite here; a finite speed alone has to be enough to get the agent
    // going again.
    EXPECT_GT(WalkUntilArrived(*a, {18.0f, 0.0f, 2.0f}, 600, false), 0);
    EXPECT_GT(WalkUntilArrived(*b, {18.0f, 0.0f, 6.0f}, 600, false), 0);
}

TEST_F(NavigationTest, TheAgentOwnsItsTransformAndWarpTeleports) {
    NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
    Step();
    a->transform().SetPosition({15.0f, 0.0f, 5.0f});  // game code moving it by hand
    Step();
    // The next step writes the agent's own position back over the one set by hand. Code that wants
    // to move an agent has to use Warp.
    EXPECT_LT(FlatDistance(a->transform().position(), {12.0f, 0.0f, 2.0f}), 1e-3f);

    a->SetDestination({18.0f, 0.0f, 2.0f});
    Step(10);
    EXPECT_TRUE(a->Warp({3.0f, 0.0f, 3.0f}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(FlatDistance(a->transform().position(), {3.0f, 0.0f, 3.0f}), 1e-4f);
    // Steps on after the teleport to make sure that the old journey to x = 18 does not pull the
    // agent away.
    Step(10);
    EXPECT_LT(FlatDistance(a->transform().position(), {3.0f, 0.0f, 3.0f}), 1e-4f);
    EXPECT_FALSE(a->Warp({50.0f, 0.0f, 50.0f}));  // nowhere near the mesh
}

TEST_F(NavigationTest, RebakingKeepsAgentsOnTheirWayAndSceneUnloadClearsTheMesh) {
    NavMeshAgent* a = Agent({12.0f, 0.0f, 2.0f});
    a->SetDestination({18.0f, 0.0f, 2.0f});
    Step(10);
    ASSERT_TRUE(nav->Bake());
    // The old path belonged to the replaced mesh, so the agent's destination is queued again by
    // Bake itself and the journey ends without a new SetDestination.
    EXPECT_TRUE(a->pathPending());
    EXPECT_GT(WalkUntilArrived(*a, {18.0f, 0.0f, 2.0f}, 600, false), 0);

    nav->OnSceneUnloading();
    EXPECT_FALSE(nav->isBaked());
    // The path goes together with the mesh, and further steps and requests must cope with having
    // neither.
    EXPECT_FALSE(a->hasPath());
    Step(5);  // nothing to walk on: nothing happens
    EXPECT_FALSE(a->SetDestination({12.0f, 0.0f, 2.0f}));
}

TEST(NavigationSceneTest, ASceneIsBakedWhenItHasBeenBuiltAndDroppedWhenItGoes) {
    Engine engine;
    // Makes a scene builder for a square floor from 0 to size with its top at y = 0. The inner
    // lambda takes a copy of size, because it is called long after this call has returned.
    auto floorScene = [](float size) {
        return [size](Engine&, std::string&) {
            GameObject* floor = GameObject::Create("floor");
            floor->transform().SetPosition({size * 0.5f, -0.1f, size * 0.5f});
            floor->AddComponent<NavMeshSource>()->size = {size, 0.2f, size};
            GameObject* guard = GameObject::Create("guard");
            guard->transform().SetPosition({1.0f, 0.0f, 1.0f});
            guard->AddComponent<NavMeshAgent>();
            return true;
        };
    };
    engine.scenes().Register(0, "small", floorScene(4.0f));
    engine.scenes().Register(1, "large", floorScene(30.0f));
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    Navigation& nav = Navigation::Of(engine);
    ASSERT_TRUE(nav.isBaked());
    Vector3 hit;
    // The point (20, 20) is far outside the 4 m floor and well inside the 30 m one, so the same
    // query tells which scene's mesh is loaded.
    EXPECT_FALSE(nav.SamplePosition({20.0f, 0.0f, 20.0f}, 0.5f, hit));
    NavMeshAgent* guard = GameObject::Find("guard")->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(guard->isOnNavMesh());
    EXPECT_TRUE(guard->SetDestination({3.0f, 0.0f, 3.0f}));

    // LoadScene asks for the change and the following step carries it out, whereas LoadSceneNow
    // above had finished when it returned.
    engine.LoadScene(1);
    engine.Step(kDt);
    ASSERT_TRUE(nav.isBaked());
    EXPECT_TRUE(nav.SamplePosition({20.0f, 0.0f, 20.0f}, 0.5f, hit));
    // Looked up again because the first guard went with its scene. The reference nav stays in use,
    // since it belongs to the engine and not to a scene.
    guard = GameObject::Find("guard")->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(guard->isOnNavMesh());
    EXPECT_FALSE(guard->hasPath());
    EXPECT_TRUE(guard->SetDestination({25.0f, 0.0f, 25.0f}));
    engine.Step(kDt);
    EXPECT_TRUE(guard->hasPath());
}

TEST(NavSettingsTest, ReadsTheAssetAndRefusesBadValues) {
    NavSettings shipped;
    ASSERT_TRUE(NavSettings::Load("nav.json", shipped).ok());
    EXPECT_GT(shipped.agentRadius, 0.0f);

    struct Case {
        const char* text;
        const char* error;  // part of the line, empty: accepted
    };
    // One accepted text and four refused ones: a misspelt key, a negative radius, a maxClimb of
    // 0.05 below the cellHeight of 0.1, and a missing section. The message has to name the
    // offending key, so an unknown key is not passed over in silence.
    const Case cases[] = {
        {R"({"agent":{"radius":0.5,"height":2,"maxClimb":0.4,"maxSlope":40},"voxels":{"cellSize":0.2,"cellHeight":0.1}})", ""},
        {R"({"agent":{"radius":0.5,"height":2,"maxClimb":0.4,"maxSlope":40},"voxels":{"cellSize":0.2,"cellHeight":0.1},"crowd":{"maxAgnets":3}})", "maxAgnets"},
        {R"({"agent":{"radius":-1,"height":2,"maxClimb":0.4,"maxSlope":40},"voxels":{"cellSize":0.2,"cellHeight":0.1}})", "agent.radius"},
        {R"({"agent":{"radius":0.5,"height":2,"maxClimb":0.05,"maxSlope":40},"voxels":{"cellSize":0.2,"cellHeight":0.1}})", "maxClimb"},
        {R"({"agent":{"radius":0.5,"height":2,"maxClimb":0.4,"maxSlope":40}})", "voxels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NavSettings s;
        // A value that none of the texts contains, so a failed Read that had already written part
        // of its result would be noticed.
        s.agentRadius = 7.0f;
        const AssetError e = NavSettings::Read(AssetReader::FromString(c.text, "nav.json"), s);
        if (*c.error == '\0') {
            EXPECT_TRUE(e.ok()) << e.message;
            EXPECT_EQ(s.agentRadius, 0.5f);
        } else {
            EXPECT_NE(e.message.find(c.error), std::string::npos) << e.message;
            EXPECT_EQ(s.agentRadius, 7.0f);  // untouched
        }
    }
}

}  // namespace

TEST(NavigationSceneTest, OnlyASceneWithNavigationIsBakedOnLoad) {
    Engine engine;
    engine.scenes().Register(0, "plain", [](Engine&, std::string&) {
        GameObject::Create("crate");
        return true;
    });
    engine.scenes().Register(1, "walls only", [](Engine&, std::string&) {
        GameObject::Create("wall")->AddComponent<NavMeshSource>()->walkable = false;
        return true;
    });
    // Captures across both scene loads, so the single line counted at the end also shows that the
    // plain scene added none.
    LogCapture log;
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error)) << error;
    // The text after << is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
    engine.LoadScene(1);
    engine.Step(kDt);  // the switch happens at the end of this frame
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(Navigation::Of(engine).isBaked());
    EXPECT_EQ(log.lines.size(), 1u);  // a scene with navigation and nothing walkable is still told so
}

TEST_F(NavigationTest, PathSearchesBeyondTheStepBudgetWaitTheirTurnInTheOrderAsked) {
    // At most four searches per step. The fixture builds a new engine for each test, so the
    // changed setting does not carry over.
    nav->settings.pathsPerStep = 4;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) agents.push_back(Agent({1.0f + 0.8f * static_cast<float>(i), 0.0f, 1.0f}));
    Step();
    // Asked last to first, so the order asked is not the order the agents joined in.
    for (int i = 9; i >= 0; --i) ASSERT_TRUE(agents[static_cast<size_t>(i)]->SetDestination({5.0f, 0.0f, 8.0f}));
    // Running totals: ten requests at four per step give 4, then 8, then the remaining 10.
    const int planned[] = {4, 8, 10};
    for (int step = 0; step < 3; ++step) {
        Step();
        for (int i = 0; i < 10; ++i) {
            // Agent i was the (9 - i)th to ask, counting from 0. After the first step that leaves
            // agents 9 to 6 served and 5 to 0 still pending.
            const bool served = 9 - i < planned[step];
            EXPECT_EQ(agents[static_cast<size_t>(i)]->pathPending(), !served) << "step " << step << ", agent " << i;
            if (served) {
                EXPECT_TRUE(agents[static_cast<size_t>(i)]->hasPath()) << "step " << step << ", agent " << i;
            }
        }
    }
}
