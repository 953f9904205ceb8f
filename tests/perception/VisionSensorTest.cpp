/*
 * Checks what a vision sensor sees, lists and draws, using hand-placed characters and walls. Sight
 * is first tested by calling IsInSight directly, then through Scan, which fills the sensor's
 * objects list, and Filter copies from that list by layer. The suspect's and the officer's sensors
 * are timed apart, and the officer's also leaves out suspects by their state. Tests that ask for
 * sight in the frame they place colliders call SyncTransforms first, while the scanning tests step
 * the engine instead.
 */
#include <gtest/gtest.h>

#include "PerceptionRig.h"
#include "squad/AIManager.h"
#include "support/ExpectNear.h"
#include "suspects/EnemyAI.h"

using namespace perception_test;
using test_support::ExpectNear;

namespace {

// Counts entries instead of testing for presence, since a target with two colliders is listed
// twice.
int Scanned(const VisionSensor& s, const GameObject* o) {
    int n = 0;
    for (const auto& entry : s.objects) n += entry.get() == o ? 1 : 0;
    return n;
}

}  // namespace

TEST(VisionSensor, TheHeightBandAndTheConeIncludeTheirEdges) {
    LoadLayers();
    Engine engine;
    auto* s = MakeSensor<SuspectAISensor>({0, 0, 0}, 10.0f, 90.0f, 2.0f);
    // The sensor faces +z, so a target at x 3, z 0 is exactly 90 degrees off. The last case has no
    // horizontal direction left once flattened and must still count as inside the cone.
    const struct {
        Vector3 at;
        bool seen;
    } cases[] = {
        {{0, 0, 3}, true},       // level, dead ahead
        {{0, 2, 3}, true},       // exactly height above
        {{0, 2.01f, 3}, false},  // above the band
        {{0, -0.01f, 3}, false}, // a hair below the sensor's origin
        {{3, 0, 0}, true},       // exactly fov (90) off: on the edge
        {{3, 0, -0.1f}, false},  // just behind the edge
        {{0, 1, 0}, true},       // straight above: bearing 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
        GameObject* t = Character("target", c.at);
        Physics::SyncTransforms();
        EXPECT_EQ(s->IsInSight(*t), c.seen);
        Destroy(t);
        engine.Step(kDt);
    }
}

TEST(VisionSensor, TheBearingFlattensTheDirectionButNotTheForward) {
    LoadLayers();
    Engine engine;
    // The flattened direction to the target is straight along +z, while the forward keeps its 30
    // degrees of pitch, so the angle between them is 30: outside a fov of 29, inside one of 31.
    // Flattening both would give 0 and pass the first check wrongly.
    auto* s = MakeSensor<SuspectAISensor>({0, 0, 0}, 10.0f, 29.0f, 2.0f);
    s->transform().SetRotation(Quaternion::Euler(30, 0, 0));  // looking 30 degrees down
    GameObject* t = Character("target", {0, 1.5f, 5});       // its height does not tilt the bearing
    Physics::SyncTransforms();
    EXPECT_FALSE(s->IsInSight(*t)) << "30 degrees off a pitched forward";
    s->fov = 31.0f;
    EXPECT_TRUE(s->IsInSight(*t));
}

TEST(VisionSensor, ASuspectSeesThroughAnyOneCheckPointOrALevelLineDuringAnOperation) {
    LoadLayers();
    Engine engine;
    auto* s = MakeSensor<SuspectAISensor>({0, 0, 0});
    GameObject* t = Character("player", {0, 0, 6});
    // Covers heights 0 to 1.2 at z 3. From the eye at 1.0, the line to the feet (0.1) crosses at
    // 0.55 and the line to the chest (1.0) at 1.0, so both are stopped.
    GameObject* low = Wall({0, 0.6f, 3}, {4, 1.2f, 0.2f});  // hides the feet and the eye line (eye at 1.0)
    // Covers 1.2 to 2.2. The line from the eye to the head (1.7) crosses z 3 at 1.35, over the low
    // wall, so this wall alone hides the head.
    GameObject* high = Wall({0, 1.7f, 3}, {4, 1.0f, 0.2f});  // hides the head
    Physics::SyncTransforms();
    EXPECT_FALSE(s->IsInSight(*t)) << "feet, chest and head all hidden";
    Destroy(high);
    engine.Step(kDt);
    EXPECT_TRUE(s->IsInSight(*t)) << "the head alone is enough";

    GameObject* managerObject = GameObject::Create("squad");
    auto* manager = managerObject->AddComponent<AIManager>();
    s->aiManager = manager;
    // From here on one level line replaces the three check points, so the visible head no longer
    // helps.
    manager->executingOperation = true;
    EXPECT_FALSE(s->IsInSight(*t)) << "the level line at eye height meets the low wall";
    // With an empty mask the level line has nothing to hit, although obstructionMask still
    // contains the walls.
    s->obstructionMask2 = 0;
    EXPECT_TRUE(s->IsInSight(*t)) << "obstructionMask2 decides during an operation";
    (void)low;
}

TEST(VisionSensor, ScansKeepProximityCapsOneEntryPerColliderAndTheOwnersFlag) {
    LoadLayers();
    Engine engine;
    auto* s = MakeSensor<SuspectAISensor>({0, 1, 0});
    s->targetMask = 1u << kPlayerLayer;
    s->minDistance = 1.5f;
    // One unit below and one ahead is a distance of about 1.41, under the 1.5 of minDistance. The
    // height band would refuse it, which is why the far one at the same height stays out.
    GameObject* below = Character("below", {0, 0, 1});  // origin under the sensor's, but close
    GameObject* far = Character("far below", {0, 0, 8});
    GameObject* twice = Character("two colliders", {0, 1, 4});
    twice->AddComponent<BoxCollider>()->center = {0, 1, 0};
    engine.Step(kDt);
    s->Scan();
    EXPECT_EQ(Scanned(*s, below), 1) << "sensed inside minDistance without a sight test";
    EXPECT_EQ(Scanned(*s, far), 0);
    EXPECT_EQ(Scanned(*s, twice), 2);

    Destroy(far);
    // The four stand level with the sensor, at most about 18 degrees off and 6.3 away, so each
    // would pass on its own. With one collider from below and two from the doubled target that
    // makes 7.
    for (int i = 0; i < 4; ++i) Character("crowd", {static_cast<float>(i) - 2.0f, 1, 6});
    engine.Step(kDt);
    s->Scan();
    EXPECT_EQ(s->objects.size(), 5u) << "7 colliders would pass; the query buffer holds 5";

    // A dead suspect's sensor stops scanning and keeps its last list.
    auto* owner = s->gameObject().AddComponent<EnemyAI>();
    s->enemyAI = owner;
    owner->isDead = true;
    Destroy(below);
    for (int i = 0; i < 8; ++i) engine.Step(kDt);
    EXPECT_EQ(s->objects.size(), 5u);
}

TEST(VisionSensor, ScanTimersSuspectAboveTheIntervalOfficerAtIt) {
    LoadLayers();
    Engine engine;
    auto* suspect = MakeSensor<SuspectAISensor>({0, 0, 0});
    auto* officer = MakeSensor<SwatAISensor>({5, 0, 0});
    engine.Step(kDt);  // both wake; their first frame counts
    // Both timers restart from zero together, so the table counts frames from a common point.
    suspect->timer = officer->timer = 0.0f;
    // The suspect's timer is let past 0.125 and resets on the third frame, when it would read
    // 0.1875. The officer's still stands at 0.1875 there and resets on the fourth, when it reaches
    // 0.25. The steps of 1/16 add up without rounding, so the comparison at the interval is exact.
    const struct {
        float suspect, officer;
    } expected[] = {{0.0625f, 0.0625f}, {0.125f, 0.125f}, {0.0f, 0.1875f}, {0.0625f, 0.0f}};
    for (const auto& e : expected) {
        engine.Step(kDt);
        EXPECT_FLOAT_EQ(suspect->timer, e.suspect);
        EXPECT_FLOAT_EQ(officer->timer, e.officer);
    }
}

TEST(VisionSensor, AnOfficerLeavesOutSurrenderedAndArrestedSuspects) {
    LoadLayers();
    Engine engine;
    auto* s = MakeSensor<SwatAISensor>({0, 0, 0});
    s->targetMask = 1u << kEnemyLayer;
    const EnenmyState states[] = {EnenmyState::idle, EnenmyState::surrender, EnenmyState::arrested, EnenmyState::shoot};
    GameObject* suspects[4];
    for (int i = 0; i < 4; ++i) {
        // All four stand within 17 degrees of dead ahead and in range, so only their state can
        // keep one out of the list.
        suspects[i] = Character("suspect", {static_cast<float>(i) - 1.5f, 0, 5}, kEnemyLayer);
        suspects[i]->AddComponent<EnemyAI>()->enemyState = states[i];
    }
    engine.Step(kDt);
    s->Scan();
    EXPECT_EQ(Scanned(*s, suspects[0]), 1);
    EXPECT_EQ(Scanned(*s, suspects[1]), 0);
    EXPECT_EQ(Scanned(*s, suspects[2]), 0);
    EXPECT_EQ(Scanned(*s, suspects[3]), 1);
}

TEST(VisionSensor, FilterCopiesLiveObjectsOfTheLayerUpToTheBuffer) {
    LoadLayers();
    Engine engine;
    auto* s = MakeSensor<SwatAISensor>({0, 0, 0});
    std::vector<GameObject*> made;
    for (int i = 0; i < 13; ++i) {
        made.push_back(GameObject::Create("o"));
        // Object 0 is destroyed below and object 1 is on another layer, which leaves 2 to 12:
        // eleven matches for ten places, so the last one is dropped and the order kept.
        made.back()->layer = i == 1 ? kSwatLayer : kEnemyLayer;
        s->objects.emplace_back(made.back());
    }
    Destroy(made[0]);
    engine.Step(kDt);
    Ref<GameObject> buffer[10];
    ASSERT_EQ(s->Filter(buffer, 10, "Enemy"), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(buffer[i].get(), made[static_cast<size_t>(i) + 2]);
    EXPECT_EQ(s->Filter(buffer, 10, "Swat"), 1);
    EXPECT_EQ(s->Filter(buffer, 10, "NoSuchLayer"), 0);
}

// Each triangle has its own three vertices, so the indices simply count up. The two sides take 12
// vertices and each of the ten segments another 12, four triangles, which makes 132.
TEST(VisionSensor, TheWedgeMeshHasTenSegmentsOfUnsharedVertices) {
    Engine engine;
    auto* s = MakeSensor<SuspectAISensor>({0, 0, 0}, 10.0f, 30.0f, 2.0f);
    const MeshPtr m = s->CreateWedgeMesh();
    ASSERT_EQ(m->vertices.size(), 132u);
    ASSERT_EQ(m->triangles.size(), 132u);
    EXPECT_EQ(m->triangles[131], 131);
    const Vector3 bottomLeft(-5.0f, 0.0f, 8.660254f);
    ExpectNear(m->vertices[1], bottomLeft, 1e-4f);  // left side (BC, BL, TL)
    ExpectNear(m->vertices[2], bottomLeft + Vector3(0, 2, 0), 1e-4f);
    ExpectNear(m->vertices[12], bottomLeft, 1e-4f);  // first segment's far face starts at -fov
    // Segment 9 starts at 12 + 108 = 120, and its second vertex is the far right corner: 10 sin 30
    // = 5 across and 10 cos 30 = 8.66 ahead.
    ExpectNear(m->vertices[12 + 12 * 9 + 1], Vector3(5.0f, 0.0f, 8.660254f), 1e-4f);  // the last ends at +fov
    EXPECT_NE(s->mesh, nullptr) << "made when the sensor woke";
}
