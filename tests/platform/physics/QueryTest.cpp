/*
 * Tests rays, lines, sphere casts and overlaps, first in small scenes whose answers can be worked
 * out by hand and then in a large generated one where Bullet's own tests give the expected answer.
 * Each test creates an Engine, places its objects and steps once so that their colliders are in
 * the world before the static Physics functions are called. Later changes are followed by a step
 * or a sync, except for switching colliders or objects on and off, which must show at once.
 */
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "PhysicsTestSupport.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;
using namespace physics_test;

namespace {

enum class Shape { Box, Sphere, Capsule, TriangleMesh, ConvexMesh };

// One collider of each kind at the origin, 1 m across (the triangle mesh is a cube's surface).
GameObject* MakeShape(Shape shape, int layer, bool trigger = false) {
    GameObject* o = GameObject::Create("target");
    o->layer = layer;
    Collider* c = nullptr;
    switch (shape) {
    case Shape::Box: c = o->AddComponent<BoxCollider>(); break;
    case Shape::Sphere: c = o->AddComponent<SphereCollider>(); break;
    case Shape::Capsule: {
        auto* cap = o->AddComponent<CapsuleCollider>();
        // The radius puts the near side at z = -0.5 like the other shapes. With a height of 3 the
        // straight part runs from y = -1 to 1, so rays at y = 0 meet the side and not a rounded
        // cap.
        cap->radius = 0.5f;
        cap->height = 3.0f;
        c = cap;
        break;
    }
    case Shape::TriangleMesh:
    case Shape::ConvexMesh: {
        auto* mesh = o->AddComponent<MeshCollider>();
        std::vector<Vector3> v;
        std::vector<int> t;
        CubeMesh(v, t, 0.5f);
        // Both mesh kinds use the same cube data and differ only in this flag, so they must give
        // the same answers.
        mesh->convex = shape == Shape::ConvexMesh;
        mesh->SetMesh(v, t);
        c = mesh;
        break;
    }
    }
    c->isTrigger = trigger;
    return o;
}

struct ShapeCase {
    Shape shape;
    const char* name;
};

class RayAgainstShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RayAgainstShapes, RaysLinesAndSphereCastsHitTheNearFaceOnTheirMaskOnly) {
    Engine engine;
    GameObject* target = MakeShape(GetParam().shape, 9);
    engine.Step(kDt);

    RaycastHit hit;
    // From z = -5 to the near face at z = -0.5 is 4.5 m, and the normal points back at the ray's
    // origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100.0f, LayerMask::Bit(9)));
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, -0.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.02f);
    EXPECT_EQ(hit.hitObject(), target);
    EXPECT_EQ(&hit.collider->gameObject(), target);

    // Each of these three rays changes one thing about the hit above: the mask, the length or the
    // direction. A length of 4.4 ends at z = -0.6, 0.1 m before the face.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 100.0f, LayerMask::Bit(8))) << "other layer";
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 4.4f, LayerMask::Bit(9))) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, -1}, hit)) << "pointing away";

    // The first line ends 0.2 m behind the face at z = -0.5, the second 0.2 m in front of it.
    EXPECT_TRUE(Physics::Linecast({0, 0, -5}, {0, 0, -0.3f}, hit));
    EXPECT_FALSE(Physics::Linecast({0, 0, -5}, {0, 0, -0.7f}, hit));

    // The sphere touches the face 0.25 m earlier than its centre line would.
    ASSERT_TRUE(Physics::SphereCast({0, 0, -5}, 0.25f, {0, 0, 1}, hit, 100.0f));
    // The distance is how far the sphere's centre travels, not how far away the contact is: 5 -
    // 0.5 - 0.25 = 4.25.
    EXPECT_NEAR(hit.distance, 4.25f, 0.03f);
    EXPECT_EQ(hit.hitObject(), target);
    // Passing beside it: the ray misses, the fat sphere still grazes it.
    EXPECT_FALSE(Physics::Raycast({0.6f, 0, -5}, {0, 0, 1}, hit));
    // At x = 0.6 the centre line passes 0.1 m outside the shape, while the sphere reaches in to x
    // = 0.35.
    EXPECT_TRUE(Physics::SphereCast({0.6f, 0, -5}, 0.25f, {0, 0, 1}, hit, 100.0f));
}

// The last argument turns each case's name into the end of the test's name. GoogleTest requires
// these to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, RayAgainstShapes,
                         ::testing::Values(ShapeCase{Shape::Box, "Box"}, ShapeCase{Shape::Sphere, "Sphere"},
                                           ShapeCase{Shape::Capsule, "Capsule"},
                                           ShapeCase{Shape::TriangleMesh, "TriangleMesh"},
                                           ShapeCase{Shape::ConvexMesh, "ConvexMesh"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsQueries, DefaultMaskSkipsIgnoreRaycastAndTriggersAreReported) {
    Engine engine;
    // The three boxes stand in line along z, so the mask alone decides which is hit first: layer 2
    // at z = 1, a trigger on layer 0 at z = 3, layer 9 at z = 5.
    GameObject* ignored = Box("ignored", {0, 0, 1}, Vector3::one(), 2);
    GameObject* trigger = Box("trigger", {0, 0, 3}, Vector3::one(), 0, true);
    GameObject* wall = Box("wall", {0, 0, 5}, Vector3::one(), 9);
    engine.Step(kDt);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -2}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.hitObject(), trigger) << "the default mask skips layer 2 but not triggers";
    ASSERT_TRUE(Physics::Raycast({0, 0, -2}, {0, 0, 1}, hit, 100.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.hitObject(), ignored);
    // Clearing both the bit of layer 0 and the Ignore Raycast bit removes the two nearer boxes and
    // leaves the wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, -2}, {0, 0, 1}, hit, 100.0f, ~1u & ~Physics::kIgnoreRaycastLayer));
    EXPECT_EQ(hit.hitObject(), wall) << "mask 1 is the default layer";
    ASSERT_TRUE(Physics::Raycast({0, 0, -2}, {0, 0, 1}, hit, 100.0f, 1u));
    EXPECT_EQ(hit.hitObject(), trigger);
}

TEST(PhysicsQueries, HitObjectIsTheRigidBodysObjectForItsChildColliders) {
    Engine engine;
    GameObject* body = GameObject::Create("suspect");
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* part = Box("head", {0, 1.7f, 0}, {0.3f, 0.3f, 0.3f});
    // The body is at the origin, so the part ends up at y = 1.7 whether its local or its world
    // position is kept.
    part->transform().SetParent(&body->transform());
    GameObject* loose = Box("crate", {3, 1.7f, 0}, Vector3::one());
    engine.Step(kDt);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.7f, -5}, {0, 0, 1}, hit));
    // The hit keeps both levels apart: `collider` is the exact part struck, while hitObject() goes
    // up to the object that carries the Rigidbody.
    EXPECT_EQ(&hit.collider->gameObject(), part);
    EXPECT_EQ(hit.hitObject(), body);
    EXPECT_EQ(hit.rigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({3, 1.7f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.hitObject(), loose);
    EXPECT_EQ(hit.rigidbody(), nullptr);

    // Without the body, the part counts for itself.
    Destroy(rb);
    engine.Step(kDt);
    ASSERT_TRUE(Physics::Raycast({0, 1.7f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.hitObject(), part);
}

TEST(PhysicsQueries, RaysStartingInsideAColliderDoNotReportIt) {
    Engine engine;
    Box("door", {0, 0, 0}, {2, 2, 0.2f});
    GameObject* enemy = Box("enemy", {0, 0, 2}, Vector3::one());
    engine.Step(kDt);
    RaycastHit hit;
    // The door fills z from -0.1 to 0.1 and the ray starts at 0.05. Its far face lies ahead but
    // must not count either, so the first hit is the enemy's face at z = 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0.05f}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.hitObject(), enemy);
}

TEST(PhysicsQueries, SphereCastLeavesOutWhatItStartsIn) {
    Engine engine;
    Box("floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* lower = Box("lower", {0, -3.5f, 0}, {20, 1, 20});
    engine.Step(kDt);
    RaycastHit hit;
    // Centre 0.1 m above the floor with a 0.5 m radius: the floor is already overlapped.
    ASSERT_TRUE(Physics::SphereCast({0, 0.1f, 0}, 0.5f, {0, -1, 0}, hit, 10.0f, Physics::kAllLayers));
    // The lower slab's top is at y = -3, so the sphere touches it after its centre has gone from
    // 0.1 down to -2.5.
    EXPECT_EQ(hit.hitObject(), lower);
    // With only 0.9 m of travel the sphere's lowest point ends at y = -1.3, well above the lower
    // slab. Finding nothing therefore shows that the floor itself is left out.
    EXPECT_FALSE(Physics::SphereCast({0, 0.1f, 0}, 0.5f, {0, -1, 0}, hit, 0.9f, 1u));
    // Clear of the floor it finds it.
    ASSERT_TRUE(Physics::SphereCast({0, 1.0f, 0}, 0.5f, {0, -1, 0}, hit, 0.9f, 1u));
    // The centre starts at y = 1 and the sphere touches the floor at y = 0 when the centre is at
    // 0.5.
    EXPECT_NEAR(hit.distance, 0.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 0.01f);
}

TEST(PhysicsQueries, RaycastAllSortsAndKeepsTheNearest) {
    Engine engine;
    GameObject* a = Box("a", {0, 0, 2}, Vector3::one());
    GameObject* b = Box("b", {0, 0, 4}, Vector3::one());
    GameObject* c = Box("c", {0, 0, 6}, Vector3::one());
    engine.Step(kDt);
    RaycastHit hits[4];
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 4), 3);
    EXPECT_EQ(hits[0].hitObject(), a);
    EXPECT_EQ(hits[1].hitObject(), b);
    EXPECT_EQ(hits[2].hitObject(), c);
    // Three boxes are hit but there is room for two: the farthest is dropped, and the return value
    // counts what was written rather than what was found.
    ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, hits, 2), 2);
    EXPECT_EQ(hits[0].hitObject(), a);
    EXPECT_EQ(hits[1].hitObject(), b);
}

TEST(PhysicsQueries, OverlapSphereFillsAtMostTheBufferAndHonoursTheMask) {
    Engine engine;
    for (int i = 0; i < 12; ++i) {
        // 0.5236 rad is about 30 degrees, so the twelve capsules stand evenly on a circle of 3 m.
        // The first eight are on layer 8, the last four on layer 10.
        const float a = static_cast<float>(i) * 0.5236f;
        GameObject* o = GameObject::Create("guy");
        o->layer = i < 8 ? 8 : 10;
        o->transform().SetPosition({std::sin(a) * 3.0f, 1.0f, std::cos(a) * 3.0f});
        o->AddComponent<CapsuleCollider>()->height = 1.8f;
    }
    Box("far", {20, 0, 0}, Vector3::one(), 8);
    engine.Step(kDt);

    Collider* five[5] = {};
    Collider* many[35] = {};
    // Eight capsules match but the buffer holds five. Its size comes from the array type, and
    // which five are returned is left open.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 5.0f, five, LayerMask::Bit(8)), 5) << "capped at the buffer";
    for (Collider* c : five) EXPECT_EQ(c->gameObject().layer, 8);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 5.0f, many, LayerMask::Bit(8)), 8);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 5.0f, many), 12);
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 2.4f, many), 0) << "capsules stand 3 m out with 0.5 m radius";
    // The nearest surfaces are at 3 - 0.5 = 2.5 m, so 2.4 falls short and 2.55 reaches them. The
    // mask then keeps the four on layer 10.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 0}, 2.55f, many, LayerMask::Bit(10)), 4);
    // The box ends at z = 0.5 and the sphere reaches down to z = 0.4, an overlap of 0.1 m.
    EXPECT_TRUE(Physics::CheckSphere({20, 0, 0.9f}, 0.5f));
}

TEST(PhysicsQueries, DisabledAndInactiveCollidersAreNotFound) {
    Engine engine;
    GameObject* o = Box("crate", {0, 0, 3}, Vector3::one());
    engine.Step(kDt);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    o->GetComponent<BoxCollider>()->SetEnabled(false);
    // There is no step between the switch and the query: disabling, enabling and deactivating must
    // take effect immediately.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    o->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    o->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST(PhysicsQueries, MovesAndResizesAreSeenAfterTheStepOrASync) {
    Engine engine;
    GameObject* o = Box("volume", {0, 0, 3}, {0, 1, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "a box with no depth holds nothing";
    o->GetComponent<BoxCollider>()->size = {2, 1, 2};
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Once 2 m deep around z = 3, the box has its near face at z = 2. SyncTransforms() alone must
    // bring in the new size, without a step.
    EXPECT_NEAR(hit.distance, 2.0f, 0.01f);
    o->transform().SetPosition({0, 0, 6});
    o->transform().localScale = {1, 1, 2};
    engine.Step(kDt);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // A depth of 2 scaled by 2 is 4 m around z = 6, which puts the near face at z = 4.
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f) << "scale doubles the depth";
    // A new layer is the one queries use from the next step on.
    o->layer = 2;
    engine.Step(kDt);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Physics::kIgnoreRaycastLayer));
}

TEST(PhysicsQueries, NonFiniteInputFindsNothingAndSaysSo) {
    Engine engine;
    Box("crate", {0, 0, 3}, Vector3::one());
    engine.Step(kDt);
    LogCapture log(LogCapture::Debug::On);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    Collider* buffer[4];
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, inf, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, nan));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, inf}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, nan, {0, 0, 1}, hit));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, nan}, 1.0f, buffer, 4), 0);
    // The centre lies inside the crate, so a result of 0 shows that the infinite radius was
    // refused, not that nothing was there.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, inf, buffer, 4), 0);
    // One message from any of the calls above satisfies this. It does not show that each of them
    // logged.
    EXPECT_TRUE(log.Contains("non-finite"));
    // An infinite distance is simply "no limit".
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, inf));
    // A non-finite size or position takes the collider out of the world, without a crash.
    GameObject* bad = Box("bad", {0, 5, 3}, {nan, 1, 1});
    GameObject* lost = Box("lost", {inf, 0, 0}, Vector3::one());
    engine.Step(kDt);
    EXPECT_FALSE(bad->GetComponent<BoxCollider>()->inWorld());
    EXPECT_FALSE(lost->GetComponent<BoxCollider>()->inWorld());
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
}

}  // namespace

namespace {

// A small deterministic generator, so the scene and the queries are the same every run.
struct Lcg {
    // Unsigned arithmetic wraps modulo 2^32, which is well defined, so a seed gives the same
    // sequence on every platform.
    uint32_t state;
    float Unit() {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a value from 0 up to but not including 1. A float
        // holds 24 bits exactly, so the conversion cannot round up to 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    // Braces evaluate their elements from left to right, so the draws go to x, y and z in that
    // order. The height has its own range, while x and z share one centred on 0.
    Vector3 Point(float half, float low, float high) { return {Range(-half, half), Range(low, high), Range(-half, half)}; }
};

// Stricter than ==: 0.0 and -0.0 compare equal as floats but differ here. It suits types without
// padding, such as the floats it is used on.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// The engine's rays and sphere casts leave out, before the narrow test, shapes a segment passes
// clear of, and a yes-or-no ray stops at its first hit: every answer must be Bullet's own, to the
// bit, in a furnished space of boxes (turned and not), spheres, capsules and a triangle mesh, with
// rays from everywhere (inside shapes, grazing the floor, along faces).
TEST(PhysicsQueries, RaysAndSphereCastsAnswerAsBulletsOwnTests) {
    Engine engine;
    Lcg rng{77u};
    Box("floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    for (int i = 0; i < 40; ++i) {
        GameObject* o = Box("box", rng.Point(10.0f, 0.0f, 3.0f), {rng.Range(0.1f, 2.0f), rng.Range(0.1f, 3.0f), rng.Range(0.1f, 2.0f)});
        // Turns every third box, 14 of the 40, so that both axis-aligned and rotated boxes are
        // tested.
        if (i % 3 == 0) o->transform().SetRotation(Quaternion::Euler(rng.Range(0, 90), rng.Range(0, 90), 0.0f));
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* o = GameObject::Create("sphere");
        o->transform().SetPosition(rng.Point(10.0f, 0.0f, 3.0f));
        o->AddComponent<SphereCollider>()->radius = rng.Range(0.1f, 1.0f);
        GameObject* c = GameObject::Create("capsule");
        c->transform().SetPosition(rng.Point(10.0f, 0.5f, 2.0f));
        auto* capsule = c->AddComponent<CapsuleCollider>();
        capsule->radius = rng.Range(0.2f, 0.5f);
        capsule->height = rng.Range(1.0f, 2.0f);
        capsule->direction = i % 3;
    }
    GameObject* mesh = MakeShape(Shape::TriangleMesh, 0);
    mesh->transform().SetPosition({2.0f, 1.0f, 2.0f});
    engine.Step(kDt);
    // This is the world the engine's own queries run on, so both sides of each comparison see the
    // same shapes in the same places.
    btCollisionWorld& bullet = PhysicsWorld::Current()->bulletWorld();

    int hits = 0, sphereHits = 0, blocked = 0;
    for (int i = 0; i < 1500; ++i) {
        Vector3 origin = rng.Point(12.0f, -0.2f, 3.5f);
        Vector3 direction = rng.Point(1.0f, -1.0f, 1.0f);
        if (i % 5 == 0) direction.y = 0.0f;               // level: along the floor and the box tops
        if (i % 7 == 0) origin.y = 0.0f;                  // on the floor's face
        const float length = rng.Range(0.5f, 25.0f);
        const Vector3 dir = direction.normalized();
        // A direction of zero length leads nowhere and has no end point to compare, so the round
        // is skipped.
        if (dir == Vector3::zero()) continue;
        const btVector3 from = btVector3(origin.x, origin.y, origin.z);
        // Bullet gets this end point, while Physics::Raycast gets the unnormalised direction and
        // the length. The answers can match to the bit only if the engine arrives at the same
        // segment.
        const Vector3 end = origin + dir * length;
        const btVector3 to(end.x, end.y, end.z);

        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        bullet.rayTest(from, to, ray);
        RaycastHit hit;
        const bool found = Physics::Raycast(origin, direction, hit, length, 1u);
        // Must stop the test on a mismatch, because the code below reads Bullet's hit object,
        // which is null when Bullet found nothing.
        ASSERT_EQ(found, ray.hasHit()) << "ray " << i;
        EXPECT_EQ(Physics::Raycast(origin, direction, length, 1u), ray.hasHit()) << "yes-or-no ray " << i;
        RaycastHit lineHit;
        // Compares the two forms of Linecast with each other, not with Bullet: asking for hit
        // details must not change the yes or no.
        EXPECT_EQ(Physics::Linecast(origin, end, 1u), Physics::Linecast(origin, end, lineHit, 1u)) << "line " << i;
        if (found) {
            ++hits;
            // Bullet's user pointer is an untyped address, so the collider is compared as one too.
            EXPECT_EQ(static_cast<const void*>(hit.collider), ray.m_collisionObject->getUserPointer()) << "ray " << i;
            EXPECT_TRUE(SameBits(hit.point.x, ray.m_hitPointWorld.x()) && SameBits(hit.point.y, ray.m_hitPointWorld.y()) &&
                        SameBits(hit.point.z, ray.m_hitPointWorld.z()))
                << "ray " << i;
            // Bullet reports a hit as a fraction of the segment: 0.25 of an 8 m ray is a distance
            // of 2 m.
            EXPECT_TRUE(SameBits(hit.distance, ray.m_closestHitFraction * length)) << "ray " << i;
        }

        // A sphere cast from where the sphere touches nothing.
        const float radius = rng.Range(0.05f, 0.6f);
        // The engine's sphere cast leaves out whatever it starts in, a rule of its own that a
        // plain Bullet sweep does not share. Only starts in free space can be compared.
        if (Physics::CheckSphere(origin, radius, 1u)) {
            ++blocked;
            continue;
        }
        btSphereShape sphere(radius);
        btCollisionWorld::ClosestConvexResultCallback sweep(from, to);
        // Bullet sweeps between two transforms. A sphere looks the same however it is turned, so
        // both use the identity rotation and only the position changes.
        bullet.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), sweep, 0.0f);
        const bool swept = Physics::SphereCast(origin, radius, direction, hit, length, 1u);
        ASSERT_EQ(swept, sweep.hasHit()) << "sphere cast " << i;
        if (swept) {
            ++sphereHits;
            EXPECT_EQ(static_cast<const void*>(hit.collider), sweep.m_hitCollisionObject->getUserPointer()) << "sphere cast " << i;
            EXPECT_TRUE(SameBits(hit.distance, sweep.m_closestHitFraction * length)) << "sphere cast " << i;
        }
    }
    // The cases cover both answers.
    EXPECT_GT(hits, 300);
    // Fewer than 1400 hits in 1500 rounds leaves room for misses, so the comparison cannot pass on
    // hits alone. The other bounds make sure that enough sphere casts hit and enough starts were
    // blocked.
    EXPECT_LT(hits, 1400);
    EXPECT_GT(sphereHits, 100);
    EXPECT_GT(blocked, 50);
}
