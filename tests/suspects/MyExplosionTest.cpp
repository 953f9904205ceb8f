#include <gtest/gtest.h>

#include "PeopleRig.h"
#include "SuspectRig.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/render/Light.h"
#include "suspects/MyExplosion.h"

using namespace people_test;

namespace {

constexpr int kEnemyLayer = 9;
constexpr float kFuse = 0.5f;
constexpr float kTemplateIntensity = 3.0f;

void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

struct Grenade {
    GameObject* root;
    MyExplosion* explosion;
    Light* light;
    GameObject* effect;
    MeshCollider* collider;
    Rigidbody* body;
};

// A grenade as its template makes it: a pushed body with continuous collision, its convex
// collider off until 0.05 s, a voice, the flash's light off and the effect hidden.
Grenade MakeGrenade(Vector3 at, GrenadeType type, float radius = 6.0f) {
    ActivationBatch batch(*Engine::Current());
    Grenade g{};
    g.root = GameObject::Create(type == GrenadeType::flash ? "flash" : "smoke");
    g.root->transform().SetPosition(at);
    g.body = g.root->AddComponent<Rigidbody>();
    g.body->mass = 0.4f;
    g.body->collisionDetectionMode = CollisionDetectionMode::Continuous;
    g.collider = g.root->AddComponent<MeshCollider>();
    std::vector<Vector3> v;
    std::vector<int> t;
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.04f : -0.04f, (i & 2) ? 0.04f : -0.04f, (i & 4) ? 0.06f : -0.06f});
    t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    g.collider->convex = true;
    g.collider->SetMesh(v, t);
    g.collider->SetEnabled(false);
    g.root->AddComponent<AudioSource>()->playOnAwake = false;
    GameObject* lamp = Node("light", &g.root->transform(), {});
    g.light = lamp->AddComponent<Light>();
    g.light->intensity = kTemplateIntensity;
    g.light->SetEnabled(false);
    g.effect = Node("effect", &g.root->transform(), {});
    g.effect->SetActive(false);
    g.explosion = g.root->AddComponent<MyExplosion>();
    MyExplosion& e = *g.explosion;
    e.grenadeType = type;
    e.checkRadius = radius;
    e.enemyLayer = 1u << kEnemyLayer | 1u << kCivilianLayer;
    e.obstructionMask = kWalls;
    e.checkCollider.assign(4, nullptr);
    e.particleEffect = g.effect;
    e.pointLight = g.light;
    e.timeAfterExplode = kFuse;
    e.meshCollider = g.collider;
    e.clip = AudioClip::Placeholder("flash bang", 1.0f);
    g.body->useGravity = false;
    return g;
}

// A suspect whose root carries the trigger capsule the burst finds.
suspect_test::Suspect StandingSuspect(Vector3 at) {
    suspect_test::Suspect s = suspect_test::MakeSuspect(at);
    s.root->layer = kEnemyLayer;
    auto* capsule = s.root->AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = 0.4f;
    capsule->height = 1.9f;
    capsule->center = {0, 0.95f, 0};
    return s;
}

}  // namespace

TEST(MyExplosion, BurstsOnceWhenTheTimerPassesTheFuseAndTheColliderComesOnAt50ms) {
    Engine engine;
    RandomScript script{2};
    Civilian c = MakeCivilian({2, 0, 0});
    Grenade g = MakeGrenade({0, 0.05f, 0}, GrenadeType::smoke);
    int burstFrame = -1;
    for (int frame = 1; frame <= 60; ++frame) {
        const float before = g.explosion->timer;
        Frames(engine, 1);
        EXPECT_EQ(g.collider->enabled(), frame >= 3) << frame;
        if (burstFrame < 0 && !g.explosion->doOnce) {
            burstFrame = frame;
            EXPECT_LE(before, kFuse);
            EXPECT_GT(g.explosion->timer, kFuse);
            EXPECT_TRUE(g.effect->activeSelf());
            EXPECT_EQ(c.hostage->hostageState, HostageState::flashed);
        }
        if (frame == burstFrame + 2) c.hostage->hostageState = HostageState::idle;
    }
    EXPECT_GE(burstFrame, 30);
    EXPECT_EQ(c.hostage->hostageState, HostageState::idle) << "one burst";
    EXPECT_FALSE(g.light->enabled()) << "smoke: no light";
    EXPECT_EQ(AudioSystem::Of(engine).recording()->Count("flash bang"), 0);
}

// The light holds its template intensity for 0.1 s, is 200 at the first fading step and falls
// one value a frame while t <= 0.3, then goes off; the flash bangs and shakes the camera.
TEST(MyExplosion, AFlashLightsBangsAndShakesAndItsLightFades) {
    player_test::Rig rig;
    Grenade g = MakeGrenade(rig.position() + Vector3(0, 0.05f, 3), GrenadeType::flash);
    rig.player->grenadeShakeParams.duration = 1.0f;
    rig.StepUntil([&] { return !g.explosion->doOnce; });
    EXPECT_GT(rig.shaker->activeShakes(), 0);
    EXPECT_TRUE(g.light->enabled());
    EXPECT_FLOAT_EQ(g.light->intensity, kTemplateIntensity);
    rig.Step(5);
    EXPECT_FLOAT_EQ(g.light->intensity, kTemplateIntensity) << "0.1 s held";
    rig.Step(1);
    EXPECT_FLOAT_EQ(g.light->intensity, 200.0f);
    rig.Step(3);
    EXPECT_NEAR(g.light->intensity, 200.0f * (1.0f - 3.0f / 60.0f / 0.3f), 0.05f);
    const int left = rig.StepUntil([&] { return !g.light->enabled(); }, 40);
    EXPECT_GE(left, 15);
    EXPECT_LE(left, 17);
    EXPECT_LT(g.light->intensity, 200.0f / 18.0f + 0.01f);
    EXPECT_EQ(rig.mixer().Count("flash bang"), 1);
}

// Everyone in range with a clear line is stunned, whichever way they face and however many;
// the edge counts, a wall between hides, one behind does not; exempt states and a stun
// already running are left alone; a collider without either component is skipped.
TEST(MyExplosion, StunsEveryCharacterInRangeWithAClearLine) {
    Engine engine;
    RandomScript script;
    const float radius = 6.0f;
    Grenade g = MakeGrenade({0, 0.05f, 0}, GrenadeType::flash, radius);
    std::vector<Civilian> open;
    for (int i = 0; i < 7; ++i) {
        const float angle = -1.2f + static_cast<float>(i) * 0.4f;  // all on the open side
        open.push_back(MakeCivilian({3.0f * std::sin(angle), 0, 3.0f * std::cos(angle)}));
    }
    Civilian edge = MakeCivilian({radius + 0.39f, 0, 0});     // its capsule reaches into the radius
    Civilian beyond = MakeCivilian({-(radius + 0.45f), 0, 0});
    Civilian hidden = MakeCivilian({0, 0, -4});
    Wall({0, 1, -2}, {3, 2, 0.2f});
    Civilian backed = MakeCivilian({4, 0, 4});
    Wall({4.5f, 1, 4.5f}, {0.2f, 2, 3});                       // just behind it
    Civilian gaveUp = MakeCivilian({-2, 0, 1});
    Civilian arrested = MakeCivilian({-2, 0, -1});
    Civilian stunned = MakeCivilian({2, 0, -1});
    suspect_test::Suspect suspect = StandingSuspect({-3, 0, 3});
    auto* second = suspect.root->AddComponent<CapsuleCollider>();  // two colliders, one character
    second->isTrigger = true;
    second->radius = 0.3f;
    second->height = 0.5f;
    GameObject* stray = Node("crate", nullptr, {1, 0, 1}, kCivilianLayer);
    stray->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    Civilian part = MakeCivilian({-1, 0, 2.5f});
    part.root->layer = 0;
    part.trigger->SetEnabled(false);
    part.part->gameObject().layer = kCivilianLayer;  // only a child's collider is in range

    Frames(engine, 1);
    gaveUp.hostage->hostageState = HostageState::surrender;
    arrested.hostage->hostageState = HostageState::arrested;
    stunned.hostage->hostageState = HostageState::flashed;
    int sinceStun = 0;
    while (g.explosion->doOnce && sinceStun < 60) {
        Frames(engine, 1);
        ++sinceStun;
    }
    ASSERT_FALSE(g.explosion->doOnce);
    EXPECT_GE(g.explosion->found(), 13) << "the buffer of 4 grew";

    for (const Civilian& c : open) EXPECT_EQ(c.hostage->hostageState, HostageState::flashed);
    EXPECT_EQ(edge.hostage->hostageState, HostageState::flashed);
    EXPECT_EQ(backed.hostage->hostageState, HostageState::flashed);
    EXPECT_EQ(beyond.hostage->hostageState, HostageState::idle);
    EXPECT_EQ(hidden.hostage->hostageState, HostageState::idle);
    EXPECT_EQ(gaveUp.hostage->hostageState, HostageState::surrender);
    EXPECT_EQ(arrested.hostage->hostageState, HostageState::arrested);
    EXPECT_EQ(part.hostage->hostageState, HostageState::idle) << "the component must sit on the collider's object";
    EXPECT_EQ(suspect.ai->enemyState, EnenmyState::flashed);
    Frames(engine, 1);
    EXPECT_TRUE(suspect.anim->GetBool("flash"));
    // The running stun keeps its own end: 8 s after its entry (the frame after its request).
    Frames(engine, 8 * 60 - 2 - sinceStun - 1);
    EXPECT_EQ(stunned.hostage->hostageState, HostageState::flashed);
    Frames(engine, 5);
    EXPECT_EQ(stunned.hostage->hostageState, HostageState::idle) << "not restarted";
    EXPECT_EQ(open[0].hostage->hostageState, HostageState::flashed);
}

// Thrown from inside the player's capsule at 15 m/s toward a 2 cm wall: the collider comes on
// once the grenade has left the hand, the sweep stops it at the wall, and it comes to rest.
TEST(MyExplosion, APushClearsTheThrowerRestsAndNeverTunnels) {
    player_test::Rig rig;
    const Vector3 hand = rig.position() + Vector3(0.2f, 1.4f, 0.1f);
    const float wallZ = hand.z + 3.0f;
    GameObject* wall = Wall({hand.x, 1.5f, wallZ}, {4, 3, 0.02f});
    wall->layer = 0;
    Grenade g = MakeGrenade(hand, GrenadeType::smoke);
    g.explosion->timeAfterExplode = 30.0f;
    g.body->useGravity = true;
    g.body->SetVelocity({0, 1.0f, 15.0f});
    float farthest = -1e9f;
    for (int i = 0; i < 5 * 60; ++i) {
        rig.Step();
        farthest = std::max(farthest, g.root->transform().position().z);
    }
    EXPECT_LT(farthest, wallZ) << "never through the wall";
    EXPECT_GT(g.root->transform().position().z, hand.z + 0.5f) << "it left the thrower";
    EXPECT_NEAR(g.root->transform().position().y, 0.04f, 0.03f) << "on the floor";
    EXPECT_LT(g.body->velocity().magnitude(), 0.05f) << "at rest";
}
