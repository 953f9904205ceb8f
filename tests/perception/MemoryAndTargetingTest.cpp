#include <gtest/gtest.h>

#include "PerceptionRig.h"
#include "perception/SuspectAISensoryMemory.h"
#include "perception/SwatAISensoryMemory.h"
#include "player/Player.h"
#include "squad/SwatAI.h"
#include "suspects/EnemyAI.h"

using namespace perception_test;

namespace {

GameObject* At(const std::string& name, Vector3 p) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(p);
    return o;
}

// Time::time() after n frames of kDt.
void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
}

// A suspect's targeting system with its sensor, facing +z from the origin, frozen cadence
// (the tests drive the memory and the evaluation themselves).
struct Agent {
    SuspectAISensor* sensor;
    SuspectAITargetingSystem* targeting;
    GameObject* object;
};

Agent MakeAgent(Engine& engine) {
    auto* sensor = MakeSensor<SuspectAISensor>({0, 0, 0}, 10.0f, 45.0f);
    auto* targeting = sensor->gameObject().AddComponent<SuspectAITargetingSystem>();
    targeting->updateSenseTime = 1e9f;
    engine.Step(kDt);  // Start takes the sensor
    return {sensor, targeting, &sensor->gameObject()};
}

}  // namespace

TEST(SensoryMemory, RecordsAreRefreshedInPlaceWithTheThreeDimensionalAngle) {
    LoadLayers();
    Engine engine;
    Agent a = MakeAgent(engine);
    GameObject* t = At("t", {0, 3, 3});
    SuspectAISensoryMemory memory(10);
    memory.RefreshMemory(*a.object, *t);
    memory.RefreshMemory(*a.object, *t);
    ASSERT_EQ(memory.memories.size(), 1u);
    const AIMemory& r = memory.memories[0];
    EXPECT_NEAR(r.angle, 45.0f, 1e-3f) << "the height counts here";
    EXPECT_NEAR(r.distance, 4.2426f, 1e-3f);
    EXPECT_FLOAT_EQ(r.lastSeen, Time::time());

    // The sensor reporting one character twice (two colliders) keeps one record.
    a.sensor->objects = {Ref<GameObject>(t), Ref<GameObject>(t)};
    t->layer = kPlayerLayer;
    memory.UpdateSenses(*a.sensor, "Player");
    EXPECT_EQ(memory.memories.size(), 1u);
}

TEST(SensoryMemory, AgeBeyondTheSpanGoesAndAnAgeOfExactlyTheSpanStays) {
    LoadLayers();
    Engine engine;
    Frames(engine, 160);  // 10 s
    GameObject* agent = At("agent", {0, 0, 0});
    GameObject* t = At("t", {0, 0, 1});
    SuspectAISensoryMemory memory(10);
    memory.RefreshMemory(*agent, *t);
    const float seen = memory.memories[0].lastSeen;
    Frames(engine, 48);  // exactly 3 s later
    ASSERT_FLOAT_EQ(Time::time() - seen, 3.0f);
    memory.ForgetMemories(3.0f);
    EXPECT_EQ(memory.memories.size(), 1u);
    Frames(engine, 1);
    memory.ForgetMemories(3.0f);
    EXPECT_TRUE(memory.memories.empty());
}

TEST(SensoryMemory, EachVariantForgetsItsOwnKindOfGoneCharacter) {
    LoadLayers();
    Engine engine;
    GameObject* agent = At("agent", {0, 0, 0});
    // Suspect side: a dead officer, a dead player, a destroyed one; a live officer stays.
    SuspectAISensoryMemory suspect(10);
    GameObject* deadOfficer = At("dead officer", {1, 0, 1});
    deadOfficer->AddComponent<SwatAI>()->isAlive = false;
    GameObject* liveOfficer = At("officer", {1, 0, 2});
    liveOfficer->AddComponent<SwatAI>();
    GameObject* player = At("player", {1, 0, 3});
    GameObject* gone = At("gone", {1, 0, 4});
    for (GameObject* o : {deadOfficer, liveOfficer, player, gone}) suspect.RefreshMemory(*agent, *o);
    // A player without its Player component is only looked at through that component.
    Destroy(gone);
    Frames(engine, 1);
    suspect.ForgetMemories(3.0f);
    ASSERT_EQ(suspect.memories.size(), 2u);
    EXPECT_EQ(suspect.memories[0].target.get(), liveOfficer);
    EXPECT_EQ(suspect.memories[1].target.get(), player);

    // Officer side: dead, surrendered and arrested suspects go; one in a fight stays.
    SwatAISensoryMemory officer(10);
    const struct {
        EnenmyState state;
        bool dead;
        bool kept;
    } cases[] = {{EnenmyState::shoot, false, true},
                 {EnenmyState::idle, true, false},
                 {EnenmyState::surrender, false, false},
                 {EnenmyState::arrested, false, false},
                 {EnenmyState::flashed, false, true}};
    for (const auto& c : cases) {
        GameObject* s = At("suspect", {2, 0, 2});
        auto* ai = s->AddComponent<EnemyAI>();
        ai->enemyState = c.state;
        ai->isDead = c.dead;
        officer.RefreshMemory(*agent, *s);
    }
    officer.ForgetMemories(3.0f);
    ASSERT_EQ(officer.memories.size(), 2u);
    EXPECT_EQ(officer.memories[0].target->GetComponent<EnemyAI>()->enemyState, EnenmyState::shoot);
    EXPECT_EQ(officer.memories[1].target->GetComponent<EnemyAI>()->enemyState, EnenmyState::flashed);
}

TEST(TargetSelection, ScoresAreUnclampedSumsAndTiesKeepTheEarlierRecord) {
    LoadLayers();
    Engine engine;
    Agent a = MakeAgent(engine);
    AISensoryMemory& memory = a.targeting->memory();
    GameObject* officer = At("officer", {0, 0, 5});
    GameObject* player = At("player", {0, 0, 5});
    memory.RefreshMemory(*a.object, *officer);
    memory.RefreshMemory(*a.object, *player);
    a.targeting->EvaluateScore();
    ASSERT_TRUE(a.targeting->HasTarget());
    EXPECT_EQ(a.targeting->Target(), officer) << "equal scores: the first sighted wins";
    EXPECT_FLOAT_EQ(memory.memories[0].score, 2.5f) << "half the view distance, dead ahead, seen now";

    // Beyond the view distance and outside the cone the terms go negative.
    GameObject* far = At("far", {20, 0, 0});
    memory.RefreshMemory(*a.object, *far);
    a.targeting->EvaluateScore();
    EXPECT_FLOAT_EQ(memory.memories[2].score, (1.0f - 20.0f / 10.0f) + (1.0f - 90.0f / 45.0f) + 1.0f);
    EXPECT_EQ(a.targeting->Target(), officer);

    // The best starts empty: a lone record with a negative score is still the target.
    memory.memories.erase(memory.memories.begin(), memory.memories.begin() + 2);
    a.targeting->EvaluateScore();
    EXPECT_EQ(a.targeting->Target(), far);
    EXPECT_LT(a.targeting->bestMemory->score, 0.0f);
}

TEST(TargetSelection, SensesAboveTheIntervalForgetsEveryFrameAndHoldsAForgottenTarget) {
    LoadLayers();
    Engine engine;
    auto* sensor = MakeSensor<SuspectAISensor>({0, 0, 0});
    sensor->targetMask = 1u << kPlayerLayer;
    auto* targeting = sensor->gameObject().AddComponent<SuspectAITargetingSystem>();
    targeting->layerName = "Player";
    targeting->updateSenseTime = 0.125f;  // two frames: senses on the third
    targeting->memorySpan = 1.0f;
    GameObject* player = Character("player", {0, 0, 4});
    Frames(engine, 3);
    ASSERT_TRUE(targeting->HasTarget());
    EXPECT_EQ(targeting->Target(), player);
    EXPECT_TRUE(targeting->TargetInSight());
    const float seenAt = targeting->bestMemory->lastSeen;

    // Out of sight: TargetInSight turns false after 0.5 s; the distance stays as last seen.
    Wall({0, 1, 2}, {6, 4, 0.2f});
    player->transform().SetPosition({0, 0, 6});
    Frames(engine, 8);
    while (Time::time() - seenAt < 0.5f) Frames(engine, 1);
    EXPECT_FALSE(targeting->TargetInSight());
    EXPECT_TRUE(targeting->HasTarget());
    EXPECT_FLOAT_EQ(targeting->TargetDistance(), 4.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(targeting->TargetPosition(), {0, 0, 6}), 0.0f) << "its current position";

    // Forgotten past the span, but held until the next evaluation, readable all the while.
    while (!targeting->memory().memories.empty()) Frames(engine, 1);
    EXPECT_TRUE(targeting->HasTarget());
    EXPECT_EQ(targeting->Target(), player);
    Frames(engine, 3);
    EXPECT_FALSE(targeting->HasTarget());
}

TEST(TargetSelection, ADeadOwnerFreezesWithItsLastTarget) {
    LoadLayers();
    Engine engine;
    auto* sensor = MakeSensor<SuspectAISensor>({0, 0, 0});
    sensor->targetMask = 1u << kPlayerLayer;
    auto* owner = sensor->gameObject().AddComponent<EnemyAI>();
    auto* targeting = sensor->gameObject().AddComponent<SuspectAITargetingSystem>();
    targeting->layerName = "Player";
    GameObject* player = Character("player", {0, 0, 4});
    Frames(engine, 4);
    ASSERT_TRUE(targeting->HasTarget());
    owner->isDead = true;
    Destroy(player);
    Frames(engine, 80);
    EXPECT_TRUE(targeting->HasTarget());
    EXPECT_EQ(targeting->memory().memories.size(), 1u) << "no forgetting either";
    EXPECT_EQ(targeting->Target(), nullptr) << "callers check the object still exists";
}
