#include <gtest/gtest.h>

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
