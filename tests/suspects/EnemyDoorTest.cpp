#include <gtest/gtest.h>

#include "SuspectRig.h"
#include "interaction/DoorMain.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"

using namespace suspect_test;

namespace {

void Box(const char* name, Vector3 center, Vector3 size, bool walkable) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(center);
    auto* source = o->AddComponent<NavMeshSource>();
    source->size = size;
    source->walkable = walkable;
}

// Two rooms parted by a wall at x = 10, joined by a doorway link at z = 5 with a door on it,
// and a second door far off that is never the nearest.
struct DoorwayWorld {
    Engine engine;
    DoorMain* door = nullptr;
    GameObject* leaf = nullptr;
    GameObject* farDoor = nullptr;

    DoorwayWorld() {
        Box("floor", {10.0f, -0.1f, 5.0f}, {20.2f, 0.2f, 10.0f}, true);
        Box("wall", {10.0f, 1.5f, 5.0f}, {0.2f, 3.0f, 10.0f}, false);
        GameObject* doorway = GameObject::Create("doorway");
        doorway->transform().SetPosition({10.0f, 0.0f, 5.0f});
        auto* link = doorway->AddComponent<NavMeshLink>();
        link->startPoint = {-0.7f, 0.0f, 0.0f};
        link->endPoint = {0.7f, 0.0f, 0.0f};
        door = Door("door", {10.0f, 0.0f, 5.0f}, leaf);
        GameObject* farLeaf = nullptr;
        farDoor = &Door("far door", {0.0f, 0.0f, 40.0f}, farLeaf)->gameObject();
        EXPECT_TRUE(Navigation::Of(engine).Bake()) << Navigation::Of(engine).bakeError();
    }

    static DoorMain* Door(const char* name, Vector3 at, GameObject*& leafOut) {
        GameObject* root = GameObject::Create(name);
        root->transform().SetPosition(at);
        auto* main = root->AddComponent<DoorMain>();
        leafOut = Child("leaf", root->transform());
        main->door = &leafOut->transform();
        main->aiOpenDuration = 0.5f;
        return main;
    }
};

}  // namespace

// An aggressive, armed suspect that heard a shot in the next room walks there; stepping onto
// the doorway it stops, opens the nearest of its doors toward its side on its own component,
// and walks on once the door has had its time.
TEST(EnemyDoor, AWalkTowardNoiseOpensTheNearestDoorOnTheWayAndGoesOn) {
    for (const bool positive : {false, true}) {
        DoorwayWorld w;
        RandomScript script{0.7, 19};
        Suspect s = MakeSuspect({5.0f, 0.0f, 5.0f}, EnemyType::agressive, true);
        s.ai->equipped = true;
        s.ai->canShoot = true;
        s.ai->positive = positive;
        s.ai->doors = {w.farDoor, &w.door->gameObject()};
        Frames(w.engine, 1);
        const Vector3 noise{15.0f, 0.0f, 5.0f};
        Hear(*s.ai, Tags::AudioCollider, noise);
        ASSERT_EQ(s.ai->enemyState, EnenmyState::walk);

        int framesToLink = -1;
        for (int i = 0; i < 16 * 10 && framesToLink < 0; ++i) {
            w.engine.Step(kDt);
            if (!s.ai->doOnce2) framesToLink = i;
        }
        ASSERT_GE(framesToLink, 0) << "never reached the doorway";
        EXPECT_TRUE(s.ai->agent->isStopped);
        EXPECT_TRUE(s.anim->GetBool("aiming"));
        EXPECT_EQ(s.ai->nearestDoor.get(), &w.door->gameObject());
        EXPECT_TRUE(s.ai->IsInvoking("DoorOpened"));

        Frames(w.engine, 10);  // 0.625 s: the swing of 0.5 s is over, the walk resumed
        EXPECT_TRUE(w.door->opened);
        EXPECT_FALSE(w.door->closed);
        EXPECT_FLOAT_EQ(w.leaf->transform().localEulerAngles().y, positive ? 90.0f : 270.0f);
        EXPECT_FALSE(s.ai->agent->isStopped);
        EXPECT_TRUE(s.anim->GetBool("walk"));

        for (int i = 0; i < 16 * 10; ++i) w.engine.Step(kDt);
        EXPECT_LT(Vector3::Distance(s.root->transform().position(), noise), 1.0f);
        EXPECT_TRUE(s.ai->doOnce2);
    }
}

// The opening runs on the suspect: killed mid-swing, the door stays where it got to.
TEST(EnemyDoor, TheOpeningStopsWhereItIsWhenTheSuspectDies) {
    DoorwayWorld w;
    RandomScript script{0.7, 19};
    Suspect s = MakeSuspect({5.0f, 0.0f, 5.0f}, EnemyType::agressive, true);
    s.ai->equipped = true;
    s.ai->canShoot = true;
    s.ai->doors = {&w.door->gameObject()};
    Frames(w.engine, 1);
    Hear(*s.ai, Tags::AudioCollider, {15.0f, 0.0f, 5.0f});
    for (int i = 0; i < 16 * 10 && s.ai->doOnce2; ++i) w.engine.Step(kDt);
    ASSERT_FALSE(s.ai->doOnce2);
    Frames(w.engine, 3);
    s.ai->TakeDamage(200.0f, nullptr, false);
    Frames(w.engine, 1);
    const float stopped = w.leaf->transform().localEulerAngles().y;
    EXPECT_GT(stopped, 180.0f);
    EXPECT_LT(stopped, 359.0f);
    Frames(w.engine, 16);
    EXPECT_FLOAT_EQ(w.leaf->transform().localEulerAngles().y, stopped);
    EXPECT_FALSE(w.door->opened);
}
