/*
 * Simulates bars that start out horizontal and are pinned at one end, either to the world or to
 * another bar's body. Each test builds an Engine before its objects, pins the bars, steps time at
 * a fixed rate and then compares world-space bar ends or asks the joint whether it is holding.
 * State changes are made between steps and checked only after a further step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;
using namespace physics_test;

namespace {

// A 1 m bar lying along x from its pivot end at `pivot`, with a body.
GameObject* Bar(const std::string& name, Vector3 pivot) {
    GameObject* bar = Box(name, pivot + Vector3(0.5f, 0, 0), {1.0f, 0.1f, 0.1f});
    bar->AddComponent<Rigidbody>();
    return bar;
}

// A null `to` pins the bar to the world. The anchor is in the bar's own space, so x = -0.5 is the
// end that Bar() placed at `pivot`.
CharacterJoint* Pin(GameObject& bar, Rigidbody* to, float swing = 45.0f) {
    auto* joint = bar.AddComponent<CharacterJoint>();
    joint->anchor = {-0.5f, 0, 0};
    joint->axis = {1, 0, 0};  // along the bar: its fall in the x-y plane is a swing
    joint->connectedBody = to;
    joint->swingLimit = swing;
    return joint;
}

// Box() sets the collider's size and leaves the scale alone, so local x of -0.5 and 0.5 are the
// two ends of the 1 m bar.
Vector3 PivotEnd(const GameObject& bar) { return bar.transform().TransformPoint({-0.5f, 0, 0}); }
Vector3 FarEnd(const GameObject& bar) { return bar.transform().TransformPoint({0.5f, 0, 0}); }

void Steps(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

}  // namespace

TEST(CharacterJoints, AChainHangsFromItsPivotsInsteadOfFalling) {
    Engine engine;
    GameObject* upper = Bar("upper", {0, 5, 0});
    GameObject* lower = Bar("lower", {1, 5, 0});
    CharacterJoint* top = Pin(*upper, nullptr, 90.0f);
    CharacterJoint* knee = Pin(*lower, upper->GetComponent<Rigidbody>(), 90.0f);
    GameObject* loose = Bar("loose", {0, 8, 5});
    // 120 steps of 1/60 s make 2 s. Under ordinary gravity a free bar drops nearly 20 m in that
    // time, so the loose one passes y = -5 easily from its start at 8.
    Steps(engine, 120);
    EXPECT_TRUE(top->holding());
    EXPECT_TRUE(knee->holding());
    EXPECT_LT((PivotEnd(*upper) - Vector3(0, 5, 0)).magnitude(), 0.05f) << "pinned to the world";
    EXPECT_LT((PivotEnd(*lower) - FarEnd(*upper)).magnitude(), 0.05f) << "pinned to the upper bar";
    EXPECT_LT(FarEnd(*lower).y, 4.5f) << "the chain swung down";
    EXPECT_LT(loose->transform().position().y, -5.0f) << "a bar without joints falls";
}

TEST(CharacterJoints, TheSwingStopsAtItsLimit) {
    const float limits[] = {20.0f, 60.0f};
    for (const float limit : limits) {
        SCOPED_TRACE(limit);
        Engine engine;
        GameObject* bar = Bar("bar", {0, 5, 0});
        Pin(*bar, nullptr, limit);
        float lowest = 0.0f;
        for (int i = 0; i < 180; ++i) {
            engine.Step(kDt);
            const Vector3 d = FarEnd(*bar) - PivotEnd(*bar);
            // The angle below the horizontal in degrees: a level bar, d = (1, 0), gives 0 and one
            // pointing straight down, d = (0, -1), gives 90. The largest value is kept, because
            // the bar may swing back after reaching its limit.
            lowest = std::max(lowest, std::atan2(-d.y, d.x) * 57.29578f);
        }
        // The two bounds work together: for a limit of 20 the peak must lie between 15 and 25, so
        // neither a joint that gives way nor one too stiff to swing passes.
        EXPECT_LT(lowest, limit + 5.0f);
        EXPECT_GT(lowest, limit - 5.0f) << "it hangs against the limit";
    }
}

TEST(CharacterJoints, LetGoWhenABodyGoesAndHoldAgainWhenItReturns) {
    Engine engine;
    GameObject* upper = Bar("upper", {0, 5, 0});
    GameObject* lower = Bar("lower", {1, 5, 0});
    Pin(*upper, nullptr, 90.0f);
    CharacterJoint* knee = Pin(*lower, upper->GetComponent<Rigidbody>(), 90.0f);
    Steps(engine, 10);
    ASSERT_TRUE(knee->holding());

    upper->GetComponent<Rigidbody>()->isKinematic = true;  // no longer simulating
    Steps(engine, 1);
    EXPECT_FALSE(knee->holding());
    upper->GetComponent<Rigidbody>()->isKinematic = false;
    Steps(engine, 1);
    EXPECT_TRUE(knee->holding());

    // Destroying the connected body mid-swing leaves the other free to fall.
    platform::Destroy(upper);
    Steps(engine, 120);
    EXPECT_FALSE(knee->holding());
    EXPECT_LT(lower->transform().position().y, -5.0f);
    // The joint on the lower bar still counts although it holds nothing. It leaves the world only
    // with its own object.
    EXPECT_EQ(PhysicsWorld::Of(engine).jointCount(), 1);
    platform::Destroy(lower);
    Steps(engine, 1);
    EXPECT_EQ(PhysicsWorld::Of(engine).jointCount(), 0);
}
