/*
 * Drives a tag-keyed object pool through a live Engine, from building the clones to handing them
 * out, taking them back, growing, and crossing scene loads. A test builds a pooler over effect
 * templates, requests clones, and sends them back by a direct return, a reset or stepped frames
 * that use up their lifetime. It then compares the pooler's queue of waiting clones, its list of
 * clones that are out, its reset callbacks and the captured log. The registered pooler is static,
 * so the fixture clears it before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GenericObject.h"
#include "foundation/ObjectPooling.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "support/LogCapture.h"

using namespace platform;
using MyPooler::GenericObject;
using MyPooler::IPooledObject;
using MyPooler::ObjectPooling;
using test_support::LogCapture;

namespace {

// 0.0625 s, so the default 0.25 s lifetime is exactly 4 frames, and the time left after 3 can be
// compared with plain equality.
constexpr float kFrame = 1.0f / 16.0f;  // exact in binary, so lifetimes count whole frames

// Members are built top to bottom and destroyed in reverse, so the engine is there before the
// templates and the log capture and outlives both.
class ObjectPoolingTest : public ::testing::Test {
protected:
    Engine engine;
    Prefab blood = Effect("Blood", "BloodFlow");
    Prefab smoke = Effect("Smoke", "WoodSmoke");
    Prefab decal = Effect("Decal", "WoodDecal");
    LogCapture log;

    void SetUp() override {
        // A static pointer survives from one test to the next, though each test has its own
        // engine. The on-demand tests need to start with no pooler registered.
        ObjectPooling::_instance = nullptr;
    }

    // An effect template whose GenericObject returns it under poolTag after `lifetime` seconds.
    static Prefab Effect(std::string name, std::string poolTag, float lifetime = 0.25f) {
        Prefab p;
        p.name = std::move(name);
        // Differs from both the origin and the hand-out position in Get, so a clone at the
        // template's pose can't be mistaken for one at either.
        p.position = Vector3(1.0f, 2.0f, 3.0f);
        // Captures by value because the lambda runs when a clone is built, long after the
        // parameters of Effect are gone.
        p.build = [poolTag, lifetime](GameObject& root) {
            auto* g = root.AddComponent<GenericObject>();
            g->poolTag = poolTag;
            g->defTimerToDestroy = lifetime;
        };
        return p;
    }

    // The batch ends as this function returns, after the fields are set, so the caller receives a
    // pooler that has already built its pools. A Pool entry holds the address of its template,
    // which must therefore stay alive while the test uses the pooler.
    ObjectPooling* MakePooler(std::vector<ObjectPooling::Pool> pools, bool isDebug = true) {
        // The scene sets the values before the pooler wakes, as a scene build does.
        ActivationBatch batch(engine);
        auto* pooler = GameObject::Create("pooler")->AddComponent<ObjectPooling>();
        pooler->isDebug = isDebug;
        pooler->shouldDestroyOnLoad = true;
        pooler->pools = std::move(pools);
        return pooler;
    }

    // Keeps only Debug lines, in order. Warnings are left out, so a test that expects one reads
    // log.lines itself.
    std::vector<std::string> DevLines() const {
        std::vector<std::string> out;
        for (const LogCapture::Line& l : log.lines)
            if (l.level == Log::Level::Debug) out.push_back(l.text);
        return out;
    }
    // Queued and Out look the tag up with at(), so they are meant for tags the pooler has built.
    static size_t Queued(ObjectPooling& p, const std::string& tag) { return p.poolDictionary.at(tag).Count(); }
    static size_t Out(ObjectPooling& p, const std::string& tag) { return p.activeObjects.at(tag).size(); }
    // One fixed pose for every request: the hand-out test checks this position and the 90 degree
    // yaw. The result is null when the pool can't supply a clone.
    GameObject* Get(ObjectPooling& p, std::string_view tag) {
        return p.GetFromPool(tag, Vector3(5.0f, 0.0f, -2.0f), Quaternion::Euler(0.0f, 90.0f, 0.0f));
    }
};

TEST_F(ObjectPoolingTest, BuildsContainersAndInactiveClonesUnderThePooler) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 3}, {"WoodSmoke", &smoke, 2}});
    EXPECT_EQ(ObjectPooling::Instance(), pooler);
    ASSERT_EQ(pooler->transform().childCount(), 2);
    Transform* container = pooler->transform().GetChild(0);
    EXPECT_EQ(container->gameObject().name, "BloodFlow_Pool");
    EXPECT_EQ(pooler->transform().GetChild(1)->gameObject().name, "WoodSmoke_Pool");
    EXPECT_EQ(pooler->parents.at("BloodFlow").get(), container);
    ASSERT_EQ(container->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject& clone = container->GetChild(i)->gameObject();
        EXPECT_FALSE(clone.activeSelf());
        // The queue follows child order, so the first request gets the container's first child.
        EXPECT_EQ(pooler->poolDictionary.at("BloodFlow").At(static_cast<size_t>(i)), &clone);
        EXPECT_LT(Vector3::Distance(clone.transform().position(), blood.position), 1e-5f);  // at the template's pose
    }
    EXPECT_EQ(Queued(*pooler, "WoodSmoke"), 2u);
    EXPECT_EQ(Out(*pooler, "BloodFlow"), 0u);
    EXPECT_TRUE(DevLines().empty());
}

// Follows one clone of a pool of two: 2 queued and 0 out, then 1 and 1 after the request, then 2
// and 0 after the return.
TEST_F(ObjectPoolingTest, HandOutActivatesAtThePoseAndRecordsTheClone) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 2}});
    Transform* container = pooler->parents.at("BloodFlow").get();
    GameObject* clone = Get(*pooler, "BloodFlow");
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->activeInHierarchy());
    EXPECT_TRUE(Vector3::Distance(clone->transform().position(), Vector3(5.0f, 0.0f, -2.0f)) < 1e-5f);
    EXPECT_NEAR(clone->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(clone->transform().parent(), container);  // hand-out never re-parents
    auto* generic = clone->GetComponent<GenericObject>();
    EXPECT_TRUE(generic->isActive);
    // The countdown is filled from defTimerToDestroy at hand-out.
    EXPECT_EQ(generic->timeToDestroy, 0.25f);
    ASSERT_EQ(pooler->onResetPools.size(), 1u);
    EXPECT_EQ(pooler->onResetPools[0].target, static_cast<IPooledObject*>(generic));
    EXPECT_EQ(Out(*pooler, "BloodFlow"), 1u);
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 1u);

    // Returns the clone directly, not through DiscardToPool. Its callback has to go as well, or a
    // later reset would discard a clone that is already waiting in the queue.
    pooler->ReturnToPool("BloodFlow", clone);
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_EQ(clone->transform().parent(), container);
    EXPECT_TRUE(pooler->onResetPools.empty());
    EXPECT_EQ(Out(*pooler, "BloodFlow"), 0u);
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 2u);
}

TEST_F(ObjectPoolingTest, UnknownTagReturnsNullAndChangesNothing) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 1}});
    // Counted once the pool is built, so a clone made by mistake for an unknown tag would show up
    // in the comparison below.
    const size_t objects = engine.objectCount();
    EXPECT_EQ(Get(*pooler, "bloodflow"), nullptr);  // tags compare case-sensitively
    pooler->ReturnToPool("Nope", GameObject::Create("stray"));
    pooler->ResetPool("Nope");
    EXPECT_EQ(DevLines(), (std::vector<std::string>{"Pool tag not found!", "Pool tag not found!",
                                                    "Couldn't reset the pool 'Nope': Pool tag not found!"}));
    EXPECT_EQ(engine.objectCount(), objects + 1);  // only the stray object
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 1u);
    EXPECT_EQ(pooler->extensionSize, 0);
    EXPECT_TRUE(pooler->onResetPools.empty());
}

// Requests in order against a pool set; "+" marks one that must get a clone, "-" one that must not.
struct GrowthCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<ObjectPooling::Pool> pools;  // templates filled in by the test
    bool isDebug;
    std::vector<std::string> requests;
    // One character per request, in order.
    std::string outcome;
    // The exact Debug lines in order; empty when isDebug is off.
    std::vector<std::string> messages;
    // Growths summed over all pools of the case, not per pool.
    int extensionSize;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GrowthCase. Failures then show the case's name instead of raw bytes.
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class PoolGrowth : public ObjectPoolingTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PoolGrowth, GrowsWithinItsLimitsAndSaysWhy) {
    const GrowthCase& c = GetParam();
    const Prefab a = Effect("A", "A");
    const Prefab b = Effect("B", "B");
    // The parameter is const, so the templates are filled into a copy. Their addresses belong to
    // this run's local prefabs.
    std::vector<ObjectPooling::Pool> pools = c.pools;
    for (auto& p : pools) p.templateObject = p.tag == "A" ? &a : &b;
    ObjectPooling* pooler = MakePooler(pools, c.isDebug);

    std::string outcome;
    for (const std::string& tag : c.requests) outcome += Get(*pooler, tag) ? '+' : '-';
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(DevLines(), c.messages);
    EXPECT_EQ(pooler->extensionSize, c.extensionSize);

    // Every clone made, grown ones included, joins the queue when it comes back.
    for (const auto& p : pools) {
        // For the pool of two that grew once, 3 are out and 0 queued; after the reset 0 are out
        // and 3 queued. The container has 3 children throughout, since clones stay parented to it
        // while they are out.
        const size_t out = Out(*pooler, p.tag);
        const size_t queued = Queued(*pooler, p.tag);
        pooler->ResetPool(p.tag);
        EXPECT_EQ(Out(*pooler, p.tag), 0u);
        EXPECT_EQ(Queued(*pooler, p.tag), queued + out);
        EXPECT_EQ(pooler->parents.at(p.tag)->childCount(), static_cast<int>(queued + out));
    }
    EXPECT_TRUE(pooler->onResetPools.empty());
}

// After the template, an entry gives the starting size, whether the pool may grow, and the growth
// limit; with -1, every request on the empty pool grows it. The limit is compared with the shared
// extensionSize. In LimitIsSharedByAllPools, A's second request uses the one growth, so B hands
// out its only clone and is then refused although B itself never grew.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoolGrowth,
    ::testing::Values(
        GrowthCase{"ThirdRequestGrowsAPoolOfTwo", {{"A", nullptr, 2}}, true, {"A", "A", "A"}, "+++",
                   {"A pool incremented!"}, 1},
        GrowthCase{"UnlimitedGrowthKeepsGrowing", {{"A", nullptr, 0, true, -1}}, true, {"A", "A", "A"}, "+++",
                   {"A pool incremented!", "A pool incremented!", "A pool incremented!"}, 3},
        GrowthCase{"LimitIsSharedByAllPools",
                   {{"A", nullptr, 1, true, 1}, {"B", nullptr, 1, true, 1}}, true, {"A", "A", "B", "B"}, "+++-",
                   {"A pool incremented!", "You have no room left for extension on your pool: B."}, 1},
        GrowthCase{"NoExpansionAnswersNoObjectLeft", {{"A", nullptr, 1, false}}, true, {"A", "A"}, "+-",
                   {"You have no object left on your pool: A."}, 0},
        GrowthCase{"LimitOfTwoAllowsTwoGrowths", {{"A", nullptr, 0, true, 2}}, true, {"A", "A", "A"}, "++-",
                   {"A pool incremented!", "A pool incremented!", "You have no room left for extension on your pool: A."},
                   2},
        GrowthCase{"DebugOffIsSilent", {{"A", nullptr, 1, true, 1}, {"B", nullptr, 0, false}}, false,
                   {"A", "A", "A", "B", "C"}, "++---", {}, 1}),
    [](const ::testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

// The queue is first in, first out. With a and b out it holds [c]; returning b and then a makes it
// [c, b, a], and the requests come back in that order. Growth is off, so the fourth gets null
// instead of a new clone.
TEST_F(ObjectPoolingTest, ReturnedClonesComeBackAfterEveryEarlierOne) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 3, false}});
    GameObject* a = Get(*pooler, "BloodFlow");
    GameObject* b = Get(*pooler, "BloodFlow");
    GameObject* c = pooler->poolDictionary.at("BloodFlow").At(0);
    pooler->ReturnToPool("BloodFlow", b);
    pooler->ReturnToPool("BloodFlow", a);
    EXPECT_EQ(Get(*pooler, "BloodFlow"), c);
    EXPECT_EQ(Get(*pooler, "BloodFlow"), b);
    EXPECT_EQ(Get(*pooler, "BloodFlow"), a);
    EXPECT_EQ(Get(*pooler, "BloodFlow"), nullptr);
    const auto& out = pooler->activeObjects.at("BloodFlow");
    ASSERT_EQ(out.size(), 3u);  // in hand-out order
    EXPECT_EQ(out[0], c);
    EXPECT_EQ(out[1], b);
    EXPECT_EQ(out[2], a);
}

TEST_F(ObjectPoolingTest, ResetPoolSendsBackOnlyThatTag) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 3}, {"WoodSmoke", &smoke, 1}});
    GameObject* first = Get(*pooler, "BloodFlow");
    Get(*pooler, "BloodFlow");
    GameObject* third = Get(*pooler, "BloodFlow");
    GameObject* smokeClone = Get(*pooler, "WoodSmoke");
    pooler->ResetPool("BloodFlow");
    EXPECT_EQ(Out(*pooler, "BloodFlow"), 0u);
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 3u);
    // All three clones were out, so the queue was empty and its indexes show the order of return
    // directly.
    EXPECT_EQ(pooler->poolDictionary.at("BloodFlow").At(0), first);  // returned in hand-out order
    EXPECT_EQ(pooler->poolDictionary.at("BloodFlow").At(2), third);
    EXPECT_FALSE(first->GetComponent<GenericObject>()->isActive);
    EXPECT_TRUE(smokeClone->activeSelf());
    // The smoke clone's callback must survive a reset of another tag, or a later ResetAllPools
    // would miss it.
    ASSERT_EQ(pooler->onResetPools.size(), 1u);
    EXPECT_EQ(pooler->onResetPools[0].owner.get(), smokeClone->GetComponent<GenericObject>());
}

TEST_F(ObjectPoolingTest, ResetAllPoolsDiscardsInHandOutOrderAndIsANoOpWhenNothingIsOut) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 2}, {"WoodSmoke", &smoke, 1}});
    pooler->ResetAllPools();
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 2u);
    EXPECT_EQ(Queued(*pooler, "WoodSmoke"), 1u);
    EXPECT_TRUE(log.lines.empty());

    GameObject* b1 = Get(*pooler, "BloodFlow");
    GameObject* s1 = Get(*pooler, "WoodSmoke");
    GameObject* b2 = Get(*pooler, "BloodFlow");
    // Returning a clone removes its entry from onResetPools, so the list shrinks while the reset
    // is still discarding. With three entries across two tags, a skipped one would leave a clone
    // out and fail the counts below.
    pooler->ResetAllPools();
    EXPECT_TRUE(pooler->onResetPools.empty());
    EXPECT_EQ(Out(*pooler, "BloodFlow") + Out(*pooler, "WoodSmoke"), 0u);
    EXPECT_EQ(pooler->poolDictionary.at("BloodFlow").At(0), b1);
    EXPECT_EQ(pooler->poolDictionary.at("BloodFlow").At(1), b2);
    EXPECT_EQ(pooler->poolDictionary.at("WoodSmoke").At(0), s1);
    EXPECT_FALSE(s1->activeSelf());
}

TEST_F(ObjectPoolingTest, LifetimeRestartsAtEveryHandOutAlsoAfterAnEarlyDiscard) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 1, false}});  // 0.25 s = 4 frames
    GameObject* clone = Get(*pooler, "BloodFlow");
    auto* generic = clone->GetComponent<GenericObject>();
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_TRUE(clone->activeSelf());
    // 0.25 - 3 * 0.0625 leaves one frame. The next step uses it up and the clone goes back by
    // itself.
    EXPECT_EQ(generic->timeToDestroy, 0.0625f);
    engine.Step(kFrame);
    EXPECT_FALSE(clone->activeSelf());
    EXPECT_FALSE(generic->isActive);
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 1u);

    // The pool holds one clone and can't grow, so getting it again proves it was queued.
    ASSERT_EQ(Get(*pooler, "BloodFlow"), clone);
    engine.Step(kFrame);
    generic->DiscardToPool();  // sent back early, with lifetime left
    EXPECT_FALSE(clone->activeSelf());
    // Discarding doesn't touch the countdown: one frame was used, and 0.1875 is what remains.
    EXPECT_EQ(generic->timeToDestroy, 0.1875f);

    ASSERT_EQ(Get(*pooler, "BloodFlow"), clone);
    EXPECT_EQ(generic->timeToDestroy, 0.25f);
    // Had the countdown gone on from 0.1875, the clone would be gone after these 3 frames. Still
    // being active shows that the hand-out restored the full 4.
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
    EXPECT_TRUE(clone->activeSelf());
    engine.Step(kFrame);
    EXPECT_FALSE(clone->activeSelf());
}

TEST_F(ObjectPoolingTest, LifetimeStandsStillWhileTimeIsStopped) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 1}});
    GameObject* clone = Get(*pooler, "BloodFlow");
    Time::SetTimeScale(0.0f);
    // Ten frames are well past the 4-frame lifetime, so a countdown that ignored the time scale
    // would have returned the clone by now.
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
    EXPECT_TRUE(clone->activeSelf());
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    EXPECT_FALSE(clone->activeSelf());
}

// Entries are built in order until the repeated tag: BloodFlow and WoodSmoke exist, the third
// entry stops the loop, and WoodDecal is never reached, so its tag is unknown.
TEST_F(ObjectPoolingTest, DuplicateTagStopsBuildingAtThatEntry) {
    ObjectPooling* pooler =
        MakePooler({{"BloodFlow", &blood, 1}, {"WoodSmoke", &smoke, 1}, {"BloodFlow", &blood, 1}, {"WoodDecal", &decal, 1}});
    EXPECT_EQ(pooler->poolDictionary.size(), 2u);
    EXPECT_EQ(pooler->parents.count("WoodDecal"), 0u);
    EXPECT_EQ(pooler->transform().childCount(), 2);
    EXPECT_EQ(Get(*pooler, "WoodDecal"), nullptr);
    ASSERT_FALSE(log.lines.empty());
    // The warning comes first because it is logged while building; the failed WoodDecal request
    // adds its own line later.
    EXPECT_EQ(log.lines[0].level, Log::Level::Warning);
    EXPECT_NE(log.lines[0].text.find("'BloodFlow'"), std::string::npos);
}

TEST_F(ObjectPoolingTest, InstanceMakesAPoolerOnDemandAndReplacesADestroyedOne) {
    // With none registered, Instance creates an object with an empty pool set, so any tag asked of
    // it is unknown.
    ObjectPooling* made = ObjectPooling::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "ObjectPooler");
    EXPECT_TRUE(made->pools.empty());
    EXPECT_TRUE(made->poolDictionary.empty());
    EXPECT_EQ(ObjectPooling::Instance(), made);

    ObjectPooling* scenePooler = MakePooler({{"BloodFlow", &blood, 1}});
    EXPECT_EQ(ObjectPooling::Instance(), scenePooler);  // the latest one registered wins

    Destroy(&scenePooler->gameObject());
    engine.Step(kFrame);
    ObjectPooling* again = ObjectPooling::Instance();
    EXPECT_NE(again, made);  // the first one is still there, but no longer registered
    EXPECT_EQ(again->gameObject().name, "ObjectPooler");
}

// Inside a batch a new component has not woken yet, so registration can't wait for waking.
// Otherwise the second call would find nothing and make another pooler.
TEST_F(ObjectPoolingTest, InstanceDuringASceneBuildIsMadeOnce) {
    ObjectPooling* first = nullptr;
    ObjectPooling* second = nullptr;
    {
        ActivationBatch batch(engine);
        first = ObjectPooling::Instance();
        second = ObjectPooling::Instance();
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(ObjectPooling::Instance(), first);
}

struct SceneCase {
    const char* name;
    bool shouldDestroyOnLoad;
    // Whether the pooler, its containers and its clones are still there after the second scene has
    // loaded.
    bool survives;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class PoolerAcrossScenes : public ObjectPoolingTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(PoolerAcrossScenes, KeepsOrDropsItsClonesOnASceneLoad) {
    const SceneCase& c = GetParam();
    // The fields are set inside the scene's build function, before the pooler wakes, so no
    // ActivationBatch is needed here.
    engine.scenes().Register(0, "mission", [this, &c](Engine&, std::string&) {
        auto* pooler = GameObject::Create("pooler")->AddComponent<ObjectPooling>();
        pooler->shouldDestroyOnLoad = c.shouldDestroyOnLoad;
        pooler->pools = {{"BloodFlow", &blood, 2}};
        return true;
    });
    engine.scenes().Register(1, "next", [](Engine& e, std::string&) {
        e.CreateObject("next-object");
        return true;
    });
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error));
    ObjectPooling* pooler = ObjectPooling::Instance();
    GameObject* out = Get(*pooler, "BloodFlow");
    ASSERT_NE(out, nullptr);

    // Only requests the load; the step below carries it out, unlike LoadSceneNow above.
    engine.LoadScene(1);
    engine.Step(kFrame);
    // Proves the second scene was really built. Without it, the surviving case would pass even if
    // no load had happened.
    ASSERT_NE(GameObject::Find("next-object"), nullptr);
    ObjectPooling* after = ObjectPooling::Instance();
    if (c.survives) {
        EXPECT_EQ(after, pooler);
        EXPECT_NE(GameObject::Find("BloodFlow_Pool"), nullptr);
        // Takes the second clone of two, while the first is still out from before the load. Four
        // more frames outlast both lifetimes, so both end up queued.
        EXPECT_NE(Get(*after, "BloodFlow"), nullptr);
        for (int i = 0; i < 4; ++i) engine.Step(kFrame);  // clones keep timing out across the load
        EXPECT_EQ(Queued(*after, "BloodFlow"), 2u);
    } else {
        // The old pooler and its clone are gone, so this branch uses neither pointer. Instance has
        // made a fresh pooler without pools, hence the null below.
        EXPECT_EQ(GameObject::Find("BloodFlow_Pool"), nullptr);
        EXPECT_EQ(after->gameObject().name, "ObjectPooler");
        EXPECT_EQ(Get(*after, "BloodFlow"), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolerAcrossScenes,
                         ::testing::Values(SceneCase{"KeptWhenNotDestroyedOnLoad", false, true},
                                           SceneCase{"GoneWhenDestroyedOnLoad", true, false}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// The queue starts as [doomed, kept]. The first request has to pass over the destroyed entry and
// give kept; the second finds nothing, and growth is off.
TEST_F(ObjectPoolingTest, CloneDestroyedBehindThePoolsBackIsNeverHandedOut) {
    ObjectPooling* pooler = MakePooler({{"BloodFlow", &blood, 2, false}});
    GameObject* doomed = pooler->poolDictionary.at("BloodFlow").At(0);
    GameObject* kept = pooler->poolDictionary.at("BloodFlow").At(1);
    Destroy(doomed);
    engine.Step(kFrame);
    EXPECT_EQ(Get(*pooler, "BloodFlow"), kept);
    EXPECT_EQ(Get(*pooler, "BloodFlow"), nullptr);
    pooler->ReturnToPool("BloodFlow", nullptr);  // nothing to return, nothing breaks
    EXPECT_EQ(Queued(*pooler, "BloodFlow"), 0u);
}

TEST_F(ObjectPoolingTest, PooledBehaviourWithoutGenericObjectIsNotifiedAndCalledBack) {
    struct Spark : Component, IPooledObject {
        int requested = 0;
        int discarded = 0;
        void OnRequestedFromPool() override { ++requested; }
        // The pooler only calls back; the behaviour must return its own object under the right
        // tag. It goes through Instance because a local struct can't use the test's local
        // variables.
        void DiscardToPool() override {
            ++discarded;
            ObjectPooling::Instance()->ReturnToPool("Spark", &gameObject());
        }
    };
    Prefab spark;
    spark.name = "Spark";
    spark.build = [](GameObject& root) { root.AddComponent<Spark>(); };
    Prefab plain;
    plain.name = "Plain";  // no pooled behaviour: handed out, but nobody calls it back
    ObjectPooling* pooler = MakePooler({{"Spark", &spark, 1}, {"Plain", &plain, 1}});
    GameObject* s = Get(*pooler, "Spark");
    GameObject* p = Get(*pooler, "Plain");
    EXPECT_EQ(s->GetComponent<Spark>()->requested, 1);
    // Two clones are out but only Spark has a callback, since Plain has no IPooledObject to
    // register.
    EXPECT_EQ(pooler->onResetPools.size(), 1u);
    pooler->ResetAllPools();
    pooler->ResetPool("Plain");
    EXPECT_EQ(s->GetComponent<Spark>()->discarded, 1);
    EXPECT_FALSE(s->activeSelf());
    // Both resets work through callbacks, so neither reaches Plain; it stays active and counted as
    // out until someone returns it directly.
    EXPECT_TRUE(p->activeSelf());
    EXPECT_EQ(Out(*pooler, "Plain"), 1u);

    // Handed out again, it is told again; so is a clone queued without ever going out.
    ASSERT_EQ(Get(*pooler, "Spark"), s);
    EXPECT_EQ(s->GetComponent<Spark>()->requested, 2);
    pooler->ResetAllPools();
    pooler->ReturnToPool("Spark", s);  // a second return: nothing checks, it is queued twice
    ASSERT_EQ(Get(*pooler, "Spark"), s);
    ASSERT_EQ(Get(*pooler, "Spark"), s);
    // The queue held [s, s], so both requests gave the same clone. It was told twice more, 2 + 2 =
    // 4, and has two entries in onResetPools.
    EXPECT_EQ(s->GetComponent<Spark>()->requested, 4);
    EXPECT_EQ(pooler->onResetPools.size(), 2u);
}

}  // namespace
