#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

struct Stage {
    GameObject* holder;
    GameObject* mover;  // a 1 m box at the origin under holder
    GameObject* elsewhere;
};

Stage MakeStage(bool kinematic) {
    Stage s;
    s.holder = GameObject::Create("holder");
    s.elsewhere = GameObject::Create("elsewhere");
    s.elsewhere->transform().localPosition = {10.0f, 0.0f, 0.0f};
    s.mover = Box("mover", Vector3::zero(), {1.0f, 1.0f, 1.0f});
    s.mover->transform().SetParent(&s.holder->transform(), true);
    if (kinematic) s.mover->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 40; ++i) Box("wall", {-50.0f + static_cast<float>(i), 0.0f, 60.0f}, {0.9f, 3.0f, 0.3f});
    return s;
}

bool HitsBelow(float x) { return Physics::Raycast({x, 5.0f, 0.0f}, Vector3::down(), 10.0f); }

}  // namespace

TEST(PhysicsWorld, AColliderMovedByAnyRouteIsSeenAndOnlyItIsSynced) {
    struct Case {
        const char* name;
        bool kinematic;
        bool stillAtOrigin;  // the change grows the box over x = 10 rather than moving it
        std::function<void(Stage&)> change;
    };
    const Case cases[] = {
        {"its own local position", false, false, [](Stage& s) { s.mover->transform().localPosition = {10, 0, 0}; }},
        {"its world position", false, false, [](Stage& s) { s.mover->transform().SetPosition({10, 0, 0}); }},
        {"its parent moved", false, false, [](Stage& s) { s.holder->transform().localPosition = {10, 0, 0}; }},
        {"its parent turned", false, false,
         [](Stage& s) {
             s.mover->transform().localPosition = {0, 0, 10};
             Physics::SyncTransforms();
             s.holder->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"a new parent", false, false,
         [](Stage& s) { s.mover->transform().SetParent(&s.elsewhere->transform(), false); }},
        {"kinematic body moved", true, false, [](Stage& s) { s.mover->transform().SetPosition({10, 0, 0}); }},
        {"box grown", false, true,
         [](Stage& s) { s.mover->GetComponent<BoxCollider>()->size = {21.0f, 1.0f, 1.0f}; }},
    };
    for (const Case& c : cases) {
        Engine engine;
        Stage s = MakeStage(c.kinematic);
        engine.Step(kDt);
        PhysicsWorld& world = *PhysicsWorld::Current();
        const uint64_t settled = world.colliderSyncs();
        for (int i = 0; i < 5; ++i) engine.Step(kDt);
        EXPECT_EQ(world.colliderSyncs(), settled) << c.name << ": nothing moved, nothing synced";
        ASSERT_TRUE(HitsBelow(0.0f)) << c.name;

        c.change(s);
        const uint64_t before = world.colliderSyncs();
        engine.Step(kDt);
        EXPECT_EQ(world.colliderSyncs() - before, 1u) << c.name << ": only the changed collider is synced";
        EXPECT_TRUE(HitsBelow(10.0f)) << c.name;
        EXPECT_EQ(HitsBelow(0.0f), c.stillAtOrigin) << c.name;
        const uint64_t moved = world.colliderSyncs();
        engine.Step(kDt);
        EXPECT_EQ(world.colliderSyncs(), moved) << c.name << ": at rest again";
    }
}

namespace {

// Bullet allocates through its own hook, not operator new: count what it asks for. Set before
// main, ahead of any Bullet allocation (one freed by the other allocator would crash).
std::atomic<uint64_t> g_bulletAllocations{0};
void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountedBulletFree(void* p) { std::free(p); }
const struct BulletAllocationHook {
    BulletAllocationHook() { btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree); }
} g_bulletAllocationHook;

}  // namespace

// A box that moves from the frame it joins (a bone taking aim), stops, and moves again (a door
// swinging, waiting, swinging back): the broadphase's boxes are refitted where they are, so
// none of it reaches the allocator once the box has joined, trigger or solid.
TEST(PhysicsWorld, ABoxThatMovesFromTheStartThenStopsAndGoesOnAllocatesNothing) {
    for (const bool trigger : {false, true}) {
        Engine engine;
        for (int i = 0; i < 40; ++i) Box("wall", {-20.0f + static_cast<float>(i), 0.0f, 0.5f}, {0.9f, 3.0f, 0.3f});
        Box("listener", {0.0f, 0.0f, -0.5f}, {1.0f, 1.0f, 1.0f}, 0, !trigger);
        // A scout trigger passes the walls first, so Bullet's pair list has its size.
        GameObject* scout = Box("scout", {0.0f, 0.0f, 0.0f}, {0.8f, 0.8f, 0.8f}, 0, true);
        for (int frame = 0; frame < 60; ++frame) {
            scout->transform().SetPosition({0.2f * static_cast<float>(frame), 0.0f, 0.0f});
            engine.Step(kDt);
        }
        scout->transform().SetPosition({0.0f, 50.0f, 0.0f});
        GameObject* arm = Box("arm", {0.0f, 0.0f, 0.0f}, {0.8f, 0.8f, 0.8f}, 0, trigger);
        engine.Step(kDt);
        const uint64_t before = g_bulletAllocations.load();
        float x = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            // Moving for a second, still for half a second, and so on.
            if (frame % 90 < 60) x += 0.05f;
            arm->transform().SetPosition({x, 0.0f, 0.0f});
            engine.Step(kDt);
        }
        EXPECT_EQ(g_bulletAllocations.load() - before, 0u) << (trigger ? "trigger" : "solid");
        EXPECT_TRUE(Physics::CheckSphere({x, 0.0f, 0.0f}, 0.1f)) << "the box is where it was moved";
    }
}

// While a body rolls, Bullet updates its pairs at every substep as well as in the trigger pass:
// the rolling body's box and a walking mover's, each moved once a frame, keep their place in the
// broadphase's moving tree rather than going to the fixed tree and back every frame.
TEST(PhysicsWorld, ARollingBodyAndAWalkingMoverAllocateNothingPerFrame) {
    Engine engine;
    Box("floor", {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f});
    for (int i = 0; i < 20; ++i) Box("post", {-10.0f + static_cast<float>(i), 1.0f, 6.0f}, {0.2f, 2.0f, 0.2f});
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0.0f, 0.3f, 0.0f});
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* body = ball->AddComponent<Rigidbody>();
    GameObject* walker = GameObject::Create("walker");
    walker->transform().SetPosition({0.0f, 1.2f, -3.0f});
    auto* mover = walker->AddComponent<CharacterController>();
    mover->radius = 0.3f;
    const auto frame = [&] {
        mover->Move({0.02f, -0.1f, 0.0f});
        engine.Step(kDt);
    };
    body->SetVelocity({2.0f, 0.0f, 0.0f});
    for (int i = 0; i < 30; ++i) frame();
    const uint64_t before = g_bulletAllocations.load();
    for (int i = 0; i < 120; ++i) {
        body->SetVelocity({2.0f, body->velocity().y, 0.0f});
        frame();
    }
    EXPECT_EQ(g_bulletAllocations.load() - before, 0u);
    EXPECT_GT(ball->transform().position().x, 3.0f) << "the ball rolled";
    EXPECT_TRUE(mover->isGrounded);
}

// A thrown object is a new body with a new convex mesh collider, switched on in flight. The
// second one built from the same mesh reuses the worked-out hull: switching it on asks far less
// of the allocator, and it is the same solid (a ray meets it at the same point).
TEST(PhysicsWorld, ASecondConvexColliderFromTheSameMeshReusesItsHull) {
    Engine engine;
    // Points no other test uses, with interior ones the hull drops.
    std::vector<Vector3> points;
    for (int i = 0; i < 8; ++i)
        points.push_back({i & 1 ? 0.137f : -0.137f, i & 2 ? 0.071f : -0.071f, i & 4 ? 0.053f : -0.053f});
    for (int i = 0; i < 24; ++i) points.push_back({0.01f * static_cast<float>(i % 5), 0.002f * static_cast<float>(i), 0.0f});
    float hitDistance[2] = {0.0f, 0.0f};
    uint64_t allocations[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        GameObject* thrown = GameObject::Create("thrown");
        thrown->transform().SetPosition({0.0f, 20.0f, 0.0f});
        auto* body = thrown->AddComponent<Rigidbody>();
        body->useGravity = false;
        auto* collider = thrown->AddComponent<MeshCollider>();
        collider->convex = true;
        collider->SetMesh(points, {});
        collider->SetEnabled(false);
        engine.Step(kDt);
        const uint64_t before = g_bulletAllocations.load();
        collider->SetEnabled(true);
        engine.Step(kDt);
        allocations[k] = g_bulletAllocations.load() - before;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({5.0f, thrown->transform().position().y, 0.0f}, Vector3::left(), hit, 10.0f));
        hitDistance[k] = hit.distance;
        Destroy(thrown);
        engine.Step(kDt);
    }
    EXPECT_FLOAT_EQ(hitDistance[1], hitDistance[0]);
    EXPECT_LT(allocations[1] * 2, allocations[0]) << allocations[1] << " against " << allocations[0];
}
