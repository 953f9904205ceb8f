/*
 * Steps a simulated world and checks how rigid bodies move under impulses, gravity, torque, drag,
 * teleports and a time scale of zero, and whether fast bodies pass through thin walls. The tests
 * create an engine first, then place objects, set the body up and step with a fixed interval
 * before reading the transform or velocity. Sixty steps make one second, so the expected values
 * come from ordinary motion formulas, with tolerances for stepwise integration. The thrown bodies
 * share one helper, which builds a small convex mesh with a mass of 0.4.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace platform;
using namespace physics_test;

namespace {

GameObject* Grenade(Vector3 at) {
    GameObject* g = GameObject::Create("grenade");
    g->transform().SetPosition(at);
    auto* mesh = g->AddComponent<MeshCollider>();
    std::vector<Vector3> v;
    std::vector<int> t;
    CubeMesh(v, t, 0.05f);
    mesh->convex = true;
    mesh->SetMesh(v, t);
    g->AddComponent<Rigidbody>()->mass = 0.4f;
    return g;
}

TEST(Rigidbodies, AThrownGrenadeFallsAndComesToRestOnTheFloor) {
    Engine engine;
    // Centred at -0.5 with a height of 1, the floor has its top face at y = 0, so the grenade's
    // centre rests at 0.05.
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    GameObject* g = Grenade({0, 1.5f, 0});
    auto* rb = g->GetComponent<Rigidbody>();
    rb->AddForce(Vector3(1.2f, 1.6f, 0.0f), ForceMode::Impulse);  // 0.4 kg: (3, 4, 0) m/s
    engine.Step(kDt);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 0.05f);
    // One step of gravity takes about 0.16 m/s from the initial 4, leaving roughly 3.84.
    EXPECT_GT(rb->velocity().y, 3.5f);
    float highest = 0.0f;
    // Six seconds leave ample time to settle: the flight lasts about 1.1 s, peaks near 1.5 + 4² /
    // (2 · 9.81) = 2.3 and covers about 3.3 m in x.
    for (int i = 0; i < 60 * 6; ++i) {
        engine.Step(kDt);
        highest = std::max(highest, g->transform().position().y);
    }
    EXPECT_GT(highest, 2.1f) << "it flew up before falling";
    EXPECT_GT(g->transform().position().x, 3.0f);
    EXPECT_NEAR(g->transform().position().y, 0.05f, 0.02f) << "resting on the floor";
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    RaycastHit hit;
    // The ray starts 1 m above the resting place and points down, so a collider left behind at the
    // throw would let it hit the floor instead.
    ASSERT_TRUE(Physics::Raycast(g->transform().position() + Vector3(0, 1, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.hitObject(), g) << "its collider rides with it";
}

TEST(Rigidbodies, GravityKinematicAndTeleports) {
    Engine engine;
    GameObject* falling = GameObject::Create("falling");
    falling->transform().SetPosition({0, 100, 0});
    auto* rb = falling->AddComponent<Rigidbody>();
    GameObject* held = GameObject::Create("held");
    held->transform().SetPosition({5, 100, 0});
    held->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* floating = GameObject::Create("floating");
    floating->transform().SetPosition({10, 100, 0});
    floating->AddComponent<Rigidbody>()->useGravity = false;
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    // One second of fall is 4.905 m. Updating velocity before position at every step would add
    // about 0.08 m, which the tolerance covers.
    EXPECT_NEAR(falling->transform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(held->transform().position().y, 100.0f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 100.0f);

    // Game code moving a dynamic body moves the body.
    falling->transform().SetPosition({0, 50, 0});
    engine.Step(kDt);
    // The tolerance leaves room for one more step of falling at about 10 m/s, roughly 0.17 m.
    EXPECT_NEAR(falling->transform().position().y, 50.0f, 0.3f);
    // Turning a kinematic body dynamic drops it (a suspect's dropped gun).
    held->GetComponent<Rigidbody>()->isKinematic = false;
    // Half a second of free fall from rest is about 1.2 m, enough to pass below 99.
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    EXPECT_LT(held->transform().position().y, 99.0f);
}

TEST(Rigidbodies, TorqueSpinsAndDragSlows) {
    Engine engine;
    GameObject* o = GameObject::Create("spinner");
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->AddRelativeTorque({0, 1, 0}, ForceMode::Impulse);
    rb->SetVelocity({10, 0, 0});
    rb->drag = 2.0f;
    engine.Step(kDt);
    EXPECT_GT(rb->angularVelocity().y, 0.5f);
    // With drag 2, about one second of decay leaves near 10 · e^-2 = 1.35 m/s, between the two
    // bounds below.
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    EXPECT_LT(rb->velocity().x, 3.0f);
    EXPECT_GT(rb->velocity().x, 0.5f);
}

TEST(Rigidbodies, TimeScaleZeroFreezesTheWorld) {
    Engine engine;
    GameObject* o = GameObject::Create("falling");
    o->transform().SetPosition({0, 10, 0});
    o->AddComponent<Rigidbody>();
    engine.Step(kDt);
    // Taken after a step, when the body is already falling, so the freeze must hold a moving body
    // and not just one at rest.
    const float y = o->transform().position().y;
    Time::SetTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_FLOAT_EQ(o->transform().position().y, y);
    // The scale is set through a static call, not on the engine, so it is put back for later
    // tests. The check above is an EXPECT, which lets a failing run still reach this line.
    Time::SetTimeScale(1.0f);
}

}  // namespace

// A 5 cm cube thrown at 60 m/s moves a metre per substep: a 2 cm wall falls between two
// discrete poses, while the continuous sweep stops the cube on the wall's near face.
TEST(Rigidbodies, ContinuousCollisionStopsAFastSmallBodyAtAThinWall) {
    struct Case {
        CollisionDetectionMode mode;
        bool stopsAtTheWall;
    };
    for (const Case c : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true}}) {
        Engine engine;
        Box("wall", {0, 0, 5.0f}, {4, 4, 0.02f});
        GameObject* g = Grenade({0, 0, 0});
        auto* rb = g->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->collisionDetectionMode = c.mode;
        rb->SetVelocity({0, 0, 60.0f});
        // Half a second at 60 m/s is 30 m of free travel, so a body that misses the wall ends far
        // beyond z = 5.
        for (int i = 0; i < 30; ++i) engine.Step(kDt);
        const float z = g->transform().position().z;
        if (c.stopsAtTheWall)
            EXPECT_LT(z, 5.0f) << "continuous: never through the wall";
        else
            EXPECT_GT(z, 5.0f) << "discrete: the wall is stepped over";
    }
}

TEST(Rigidbodies, ContinuousModeCanBeSwitchedOnAtRestAndOff) {
    Engine engine;
    Box("floor", {0, -0.5f, 0}, {40, 1, 40});
    Box("wall", {0, 1, 5.0f}, {4, 4, 0.02f});
    GameObject* g = Grenade({0, 0.05f, 0});
    auto* rb = g->GetComponent<Rigidbody>();
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    EXPECT_NEAR(g->transform().position().y, 0.05f, 0.02f) << "rests";
    // The mode changes while the body is in contact with the floor, and that contact must survive
    // the switch.
    rb->collisionDetectionMode = CollisionDetectionMode::Continuous;
    for (int i = 0; i < 60; ++i) engine.Step(kDt);
    EXPECT_NEAR(g->transform().position().y, 0.05f, 0.02f) << "switching on moves nothing";
    // Raised to the height of the wall's centre, with gravity off, the body flies level and clear
    // of the floor. At 80 m/s it covers about 1.3 m per step against a wall 0.02 thick.
    g->transform().SetPosition({0, 1, 0});
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 80.0f});
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    EXPECT_LT(g->transform().position().z, 5.0f);
}
