/*
 * Moves a capsule through simple rooms built from boxes and checks where it ends up, what it
 * touches and when it has to work out a move again. The shared room settles the mover on a floor;
 * the tests then add walls, steps, ramps or beams and call Move themselves, since gravity is
 * theirs to supply. Walking presses down a little in each frame, which keeps the mover grounded.
 * Expected positions come from the box faces, less the radius of 0.4 sideways and plus the skin
 * width of 0.02 above a floor. The last test counts sweeps to see that a mover at rest repeats its
 * result until something near it changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;
using namespace physics_test;

namespace {

// A 40 m floor whose top is y = 0 and a player-sized mover standing on it at the origin.
struct Room {
    Engine engine;
    GameObject* player = nullptr;
    CharacterController* mover = nullptr;

    Room() {
        Box("floor", {0, -0.5f, 0}, {40, 1, 40});
        player = GameObject::Create("player");
        // A layer of its own, so a ray can be masked to find the mover and nothing else.
        player->layer = 8;
        mover = player->AddComponent<CharacterController>();
        mover->height = 1.8f;
        mover->radius = 0.4f;
        // Half the height, which puts the foot of the capsule at the object's origin, so the y of
        // the position is the height of the feet.
        mover->center = {0, 0.9f, 0};
        mover->skinWidth = 0.02f;
        // Starts a little above the floor, so the mover comes down onto it and does not begin
        // inside it.
        player->transform().SetPosition({0, 0.05f, 0});
        engine.Step(kDt);
        Settle();
    }
    void Settle() {
        // Pushes down further than there is room for, so the floor ends the move and leaves the
        // mover a skin width above it.
        for (int i = 0; i < 5; ++i) mover->Move({0, -0.1f, 0});
    }
    Vector3 pos() const { return player->transform().position(); }
    // Walks along a world direction at a speed for some frames, pressing down like the player does.
    void Walk(Vector3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            // The engine is stepped before each move, so added or changed boxes and triggers are
            // taken up as the walk goes on.
            engine.Step(kDt);
            mover->Move(perFrame + Vector3(0, -5.0f * kDt, 0));
        }
    }
};

TEST(CharacterController, LandsAndIsGrounded) {
    Room room;
    EXPECT_TRUE(room.mover->isGrounded);
    EXPECT_NEAR(room.pos().y, 0.02f, 0.01f) << "resting a skin width above the floor";
    room.player->transform().SetPosition({0, 3, 0});
    // A tiny move that reaches no floor; grounded has to come from this move and not be kept from
    // an earlier one.
    room.mover->Move({0, -0.01f, 0});
    EXPECT_FALSE(room.mover->isGrounded) << "in the air";
    int frames = 0;
    float vy = 0.0f;
    // Move applies just the motion it is given, so the fall is integrated here. The frame limit
    // ends the loop if the mover never lands.
    while (!room.mover->isGrounded && frames < 200) {
        room.engine.Step(kDt);
        vy -= 9.81f * kDt;
        room.mover->Move({0, vy * kDt, 0});
        ++frames;
    }
    EXPECT_TRUE(room.mover->isGrounded);
    EXPECT_NEAR(room.pos().y, 0.02f, 0.01f);
    // A drop of about 3 m takes near 0.78 s, so landing after a handful of frames would mean the
    // mover had been snapped to the floor.
    EXPECT_GT(frames, 30);
    EXPECT_NE(room.mover->collisionFlags & kCollisionBelow, 0u);
}

TEST(CharacterController, SlidesAlongAWall) {
    Room room;
    Box("wall", {2.5f, 1.5f, 0}, {1, 3, 40});  // its face at x = 2
    // Six metres on the diagonal, about 4.24 m along each axis. The wall stops x at 2 - 0.4 = 1.6,
    // while z must still cover nine tenths of its share, about 3.8 m.
    room.Walk(Vector3(1, 0, 1).normalized() * 0.1f, 60);
    EXPECT_LE(room.pos().x, 2.0f - 0.4f + 1e-3f) << "never into the wall";
    EXPECT_GE(room.pos().x, 2.0f - 0.4f - 0.05f) << "pressed against it";
    EXPECT_GT(room.pos().z, 0.9f * 0.1f * 60.0f * 0.7071f) << "kept going along it";
    EXPECT_TRUE(room.mover->isGrounded);
}

// One height and whether the mover is expected to get on top of it.
struct StepCase {
    float height;
    bool climbs;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ClimbsStepsUpToTheStepOffsetOnly) {
    Room room;
    const float h = GetParam().height;
    // Centred at half its height, so it stands on the floor whatever the height is.
    Box("step", {0, h * 0.5f, 4}, {4, h, 4});  // from z = 2 to 6
    room.Walk({0, 0, 0.05f}, 80);              // 4 m
    if (GetParam().climbs) {
        // On top, the feet are a skin width above the step, just as they are above the floor.
        EXPECT_NEAR(room.pos().y, h + 0.02f, 0.03f);
        EXPECT_GT(room.pos().z, 3.0f);
        EXPECT_TRUE(room.mover->isGrounded);
    } else {
        EXPECT_LT(room.pos().y, 0.1f);
        // Refused, the mover stays in front: the step's face at z = 2, less the radius.
        EXPECT_LE(room.pos().z, 2.0f - 0.4f + 1e-3f);
    }
}

// The step offset is left at its default, and the heights lie on both sides of it: 0.28 must be
// climbed, 0.45 must not.
INSTANTIATE_TEST_SUITE_P(Heights, Steps,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.28f, true}, StepCase{0.45f, false},
                                           StepCase{1.0f, false}));

// One ramp angle and whether the mover is expected to walk up it.
struct SlopeCase {
    float degrees;
    bool climbs;
};

class Slopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slopes, WalksUpWalkableSlopesAndStopsAtSteeperOnes) {
    Room room;
    const float a = GetParam().degrees;
    GameObject* ramp = Box("ramp", {0, 0, 0}, {4, 0.5f, 20});
    ramp->transform().SetRotation(Quaternion::Euler(-a, 0, 0));
    const float rad = a * 3.14159265f / 180.0f;
    // Sink it so that its top surface meets the floor at z = 2 and rises with z.
    const Vector3 up = ramp->transform().up();
    // Guards the setup: the ramp must lean back towards the mover, so that it rises with z. Tilted
    // the other way, the checks below would mean nothing.
    ASSERT_LT(up.z, 0.0f);
    const Vector3 along = ramp->transform().forward();
    // From the meeting point, half the length of 20 along the ramp and half the thickness of 0.5
    // down through it give the centre of the box.
    ramp->transform().SetPosition(Vector3(0, 0, 2) + along * 10.0f - up * 0.25f);
    room.engine.Step(kDt);
    room.Walk({0, 0, 0.05f}, 120);  // 6 m
    if (GetParam().climbs) {
        EXPECT_GT(room.pos().y, 0.5f) << a << " degrees";
        // The feet ride somewhat above the surface, because a round capsule touches a slope beside
        // its lowest point. At 40 degrees that is 0.4 * (1 / cos 40 - 1), about 0.12 m, and the
        // tolerance leaves room for it.
        EXPECT_NEAR(room.pos().y, std::tan(rad) * (room.pos().z - 2.0f), 0.35f);
    } else {
        // A steep ramp may lift the mover by as much as a step would, but no further.
        EXPECT_LT(room.pos().y, room.mover->stepOffset + 0.05f) << a << " degrees";
        EXPECT_LT(room.pos().z, 2.6f);
    }
}

// 40 degrees must still be walkable and 55 must not, so the slope limit has to lie between them.
INSTANTIATE_TEST_SUITE_P(Angles, Slopes,
                         ::testing::Values(SlopeCase{20.0f, true}, SlopeCase{40.0f, true}, SlopeCase{55.0f, false},
                                           SlopeCase{70.0f, false}));

TEST(CharacterController, AFastMoveDoesNotPassAThinWall) {
    Room room;
    Box("pane", {0, 1.5f, 3}, {10, 3, 0.02f});
    // Even the shortest of these moves ends beyond the pane, which is 2 cm thick. Testing the end
    // position alone would miss it, so the whole path has to be swept.
    for (float distance : {5.0f, 50.0f, 5000.0f}) {
        // Back to the start for each distance, as the move before left the mover at the pane.
        room.player->transform().SetPosition({0, 0.02f, 0});
        room.engine.Step(kDt);
        room.mover->Move({0, 0, distance});
        EXPECT_LT(room.pos().z, 3.0f - 0.4f) << distance;
        EXPECT_NE(room.mover->collisionFlags & kCollisionSides, 0u);
    }
}

TEST(CharacterController, CrouchingShrinksTheCapsuleAndFitsUnderABeam) {
    Room room;
    Box("beam", {0, 1.6f, 3}, {10, 0.4f, 1});  // underside at 1.4
    Vector3 lo, hi;
    ASSERT_TRUE(room.mover->GetWorldBounds(lo, hi));
    // The feet rest at 0.02 and the capsule is 1.8 high, so its top is at 1.82, above the beam's
    // underside.
    EXPECT_NEAR(hi.y, 1.82f, 0.01f);
    room.Walk({0, 0, 0.05f}, 80);
    EXPECT_LT(room.pos().z, 2.5f - 0.4f + 1e-3f) << "standing, the beam stops it";

    room.mover->height = 1.1f;
    // Height and centre change together to keep the feet where they are. With the centre left at
    // 0.9, a capsule of 1.1 would begin 0.35 above the feet.
    room.mover->center = {0, 0.55f, 0};
    room.engine.Step(kDt);
    ASSERT_TRUE(room.mover->GetWorldBounds(lo, hi));
    EXPECT_LT(hi.y, 1.2f);
    room.Walk({0, 0, 0.05f}, 80);
    // The new top is at about 1.12, below the 1.4 of the beam, so the second walk carries on from
    // where the first was stopped.
    EXPECT_GT(room.pos().z, 4.0f) << "crouched, it passes under";
    EXPECT_TRUE(room.mover->isGrounded);
}

TEST(CharacterController, VelocityIsTheLastMoveOverItsTime) {
    Room room;
    room.engine.Step(kDt);
    room.mover->Move({0.1f, 0, 0});
    EXPECT_NEAR(room.mover->velocity.x, 0.1f / kDt, 0.01f);
    EXPECT_NEAR(room.mover->velocity.y, 0.0f, 0.01f);
}

TEST(CharacterController, QueriesAndTriggersSeeTheMoverButItIgnoresTriggers) {
    Room room;
    // Counts entries by the player alone, so contact with other colliders would not blur the
    // number.
    struct Door : Component {
        int entered = 0;
        void OnTriggerEnter(Collider& other) override { entered += other.gameObject().name == "player" ? 1 : 0; }
    };
    GameObject* side = Box("positive", {0, 1, 3}, {4, 2, 1}, 15, true);
    auto* door = side->AddComponent<Door>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, hit, 10.0f, LayerMask::Bit(8)));
    EXPECT_EQ(hit.hitObject(), room.player);
    // The ray starts at x = -5 and meets the capsule's side at x = -0.4.
    EXPECT_NEAR(hit.distance, 4.6f, 0.01f);
    room.Walk({0, 0, 0.05f}, 80);
    EXPECT_GT(room.pos().z, 3.9f) << "walked through the trigger";
    // Exactly one entry, although the mover spent many frames inside the trigger.
    EXPECT_EQ(door->entered, 1);

    room.mover->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({-5, 1, room.pos().z}, {1, 0, 0}, hit, 10.0f, LayerMask::Bit(8)));
    const Vector3 before = room.pos();
    // A mover that is switched off cannot be hit, reports no collision and stays where it is.
    EXPECT_EQ(room.mover->Move({1, 0, 0}), kCollisionNone);
    EXPECT_EQ(room.pos(), before);
}

TEST(CharacterController, NonFiniteMotionMovesNothing) {
    Room room;
    // Created before the moves, so that it catches the message they log.
    LogCapture log(LogCapture::Debug::On);
    const Vector3 before = room.pos();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    room.mover->Move({nan, 0, 0});
    room.mover->Move({0, std::numeric_limits<float>::infinity(), 0});
    EXPECT_EQ(room.pos(), before);
    EXPECT_TRUE(log.Contains("non-finite"));
    // A shape that is not finite is as bad as a motion that is not: an ordinary move must then
    // leave the position alone as well.
    room.mover->height = nan;
    room.mover->Move({0.1f, 0, 0});
    EXPECT_EQ(room.pos(), before);
}

}  // namespace

// The sweep counter tells a repeated result from a fresh one, which the position alone could not
// when the mover stays put.
TEST(CharacterController, AMoverAtRestSweepsAgainOnlyWhenItsMoveOrTheSolidsInItsReachChange) {
    struct Case {
        const char* name;
        std::function<void(Room&)> change;
        bool sweeps;                                       // the next move is worked out afresh
        std::function<bool(const Room&, Vector3)> result;  // given where it stood before
    };
    // Compares positions exactly, since a mover at rest must not creep by even a rounding error.
    auto stays = [](const Room& r, Vector3 before) { return r.mover->isGrounded && r.pos() == before; };
    // Distances decide the less obvious rows. The post's near face is at x = 0.41, clear of the
    // radius of 0.4 but within the skin width, so it calls for a sweep and moves nothing. The
    // crate beside the mover has its face at 0.2, overlaps the capsule and must push it out. The
    // raised floor has its top at 0.1, so the feet go up with it.
    const Case cases[] = {
        {"nothing changed", [](Room&) {}, false, stays},
        {"a trigger passes by", [](Room&) { GameObject::Find("sound")->transform().SetPosition({0.6f, 1, 0}); }, false,
         stays},
        {"the floor is gone", [](Room&) { GameObject::Find("floor")->GetComponent<BoxCollider>()->SetEnabled(false); },
         true, [](const Room& r, Vector3 before) { return !r.mover->isGrounded && r.pos().y < before.y; }},
        {"the floor rises", [](Room&) { GameObject::Find("floor")->transform().SetPosition({0, -0.4f, 0}); }, true,
         [](const Room& r, Vector3 before) { return r.pos().y > before.y + 0.05f; }},
        {"a crate lands beside it", [](Room&) { Box("crate", {0.7f, 0.5f, 0.0f}, {1, 1, 1}); }, true,
         [](const Room& r, Vector3 before) { return r.pos().x < before.x - 0.05f; }},
        {"a crate lands across the room", [](Room&) { Box("crate", {6.0f, 0.5f, 0.0f}, {1, 1, 1}); }, false, stays},
        {"a wall across the room moves",
         [](Room&) { GameObject::Find("far wall")->transform().SetPosition({-6.0f, 1.0f, 3.0f}); }, false, stays},
        {"a post stands up just clear of it", [](Room&) { Box("post", {0.43f, 0.5f, 0.0f}, {0.04f, 1, 0.04f}); },
         true, stays},
        {"it crouches",
         [](Room& r) {
             // The centre is again half the height, so the feet stay put; the new shape alone is
             // what calls for a sweep.
             r.mover->height = 1.0f;
             r.mover->center = {0, 0.5f, 0};
         },
         true, stays},
        {"its step height changes", [](Room& r) { r.mover->stepOffset = 0.2f; }, true, stays},
    };
    for (const Case& c : cases) {
        Room room;
        // The trigger and the far wall are there before the mover comes to rest, so their rows
        // test a moved object and not a new one.
        Box("sound", {9, 1, 9}, {1, 1, 1}, 0, true);
        Box("far wall", {-6.0f, 1.0f, 0.0f}, {0.2f, 2, 4});
        // The engine is not stepped in this loop, so changes to transforms have to be handed to
        // the physics explicitly, here and after the change.
        Physics::SyncTransforms();
        PhysicsWorld& world = *PhysicsWorld::Current();
        // Lets the mover settle on exactly the move that is repeated below. A different motion
        // would be a reason to sweep in itself.
        for (int i = 0; i < 3; ++i) room.mover->Move({0, -0.1f, 0});
        const Vector3 before = room.pos();
        const uint64_t resting = world.moverSweeps();
        room.mover->Move({0, -0.1f, 0});
        // Establishes the resting state first; without it, a sweep after the change would prove
        // nothing.
        ASSERT_EQ(world.moverSweeps(), resting) << c.name << ": a mover at rest repeats its move without sweeping";
        c.change(room);
        Physics::SyncTransforms();
        room.mover->Move({0, -0.1f, 0});
        // Asks whether the counter rose and not by how much, since one move may take several
        // sweeps.
        EXPECT_EQ(world.moverSweeps() > resting, c.sweeps) << c.name;
        EXPECT_TRUE(c.result(room, before)) << c.name << ": at " << room.pos().x << " " << room.pos().y;
    }
}
