/*
 * Exercises scene loading through the engine, then the seeded Random generator. Scenes are
 * registered by index with a builder that creates objects and returns true, or fills in an error
 * and returns false. LoadSceneNow runs the builder at once and returns its outcome, while
 * LoadScene leaves the work to the end of the next Step. The progress test records what the hook
 * receives and compares it with the expected stages.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneLoadProgress.h"

using namespace platform;

namespace {
struct Wallet {
    int dollars = 0;
};
}  // namespace

TEST(Scenes, LoadAtEndOfFrameKeepsSurvivorsAndSharedRecords) {
    Engine engine;
    engine.scenes().Register(0, "first", [](Engine& e, std::string&) {
        e.CreateObject("first-object");
        DontDestroyOnLoad(e.CreateObject("survivor"));
        return true;
    });
    engine.scenes().Register(1, "second", [](Engine& e, std::string&) {
        e.CreateObject("second-object");
        return true;
    });
    // This builder fails without creating anything; its message must reach fatalError() unchanged.
    engine.scenes().Register(2, "broken", [](Engine&, std::string& error) {
        error = "levels/broken.json: rooms: missing required key";
        return false;
    });
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error));
    // Set after the first load and read after the second, to show that a record belongs to the
    // engine and not to the scene.
    engine.Record<Wallet>().dollars = 42;
    engine.LoadScene(1);
    EXPECT_NE(GameObject::Find("first-object"), nullptr);  // not before the frame ends
    engine.Step(0.02f);
    EXPECT_EQ(GameObject::Find("first-object"), nullptr);
    EXPECT_NE(GameObject::Find("survivor"), nullptr);
    EXPECT_NE(GameObject::Find("second-object"), nullptr);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.Record<Wallet>().dollars, 42);

    engine.LoadScene(2);
    // A deferred load has no caller waiting for a result, so its failure shows as a quit request
    // with the builder's message.
    engine.Step(0.02f);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(engine.fatalError(), "levels/broken.json: rooms: missing required key");
    // No scene was registered under 7, so the load must fail and not crash.
    EXPECT_FALSE(engine.LoadSceneNow(7, error));
}

TEST(Scenes, ALoadReportsItsStagesInOrderToTheHook) {
    Engine engine;
    std::vector<SceneLoadProgress> seen;
    engine.scenes().onProgress = [&](const SceneLoadProgress& p) { seen.push_back(p); };
    engine.scenes().Register(0, "house", [](Engine& e, std::string&) {
        // The builder reports only Build. Assets, Bake and Done in the expected order come from
        // the loading code around it.
        e.scenes().Report(SceneLoadProgress::Stage::Build);   // its assets are read
        e.CreateObject("wall");
        return true;
    });
    engine.scenes().Register(1, "broken", [](Engine&, std::string& error) {
        error = "levels/broken.json: rooms: missing required key";
        return false;
    });
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error));
    using Stage = SceneLoadProgress::Stage;
    const Stage order[] = {Stage::Assets, Stage::Build, Stage::Bake, Stage::Done};
    ASSERT_EQ(seen.size(), std::size(order));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(SceneLoadProgress::StageName(order[i]));
        EXPECT_EQ(seen[i].stage, order[i]);
        EXPECT_EQ(seen[i].sceneName, "house");
        if (i > 0) {
            EXPECT_GT(seen[i].fraction, seen[i - 1].fraction);
            // Time may stand equal between two quick stages, while the fraction has to rise
            // strictly.
            EXPECT_GE(seen[i].seconds, seen[i - 1].seconds);
        }
    }
    EXPECT_EQ(seen.front().fraction, 0.0f);
    EXPECT_EQ(seen.back().fraction, 1.0f);

    // A load that fails never says it is done.
    seen.clear();
    EXPECT_FALSE(engine.LoadSceneNow(1, error));
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(seen.back().stage, Stage::Done);
}

TEST(Random, BoundsAndReproducibility) {
    Random::InitState(1234);
    int first[8];
    for (int& v : first) v = Random::Range(0, 1000);
    Random::InitState(1234);
    for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v);

    std::set<int> ints, whole;
    bool sawOutside = false;
    // With 5000 draws over three values, missing one by chance is practically impossible, so the
    // sets below can be compared exactly.
    for (int i = 0; i < 5000; ++i) {
        ints.insert(Random::Range(0, 3));
        whole.insert(Random::WholeNumber(1, 3));
        const float f = Random::Range(0.05f, 0.0f);  // wrong order draws between the bounds
        if (f < 0.0f || f > 0.05f) sawOutside = true;
        const float u = Random::value();
        if (u < 0.0f || u > 1.0f) sawOutside = true;
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));   // [a, b) excludes b
    EXPECT_EQ(whole, (std::set<int>{1, 2, 3}));  // a whole number from a to b includes both
    EXPECT_FALSE(sawOutside);
    // Equal bounds leave [5, 5) empty; the bound itself comes back.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int r = Random::Range(10, 7);  // reversed: (7, 10]
        EXPECT_GT(r, 7);
        EXPECT_LE(r, 10);
    }
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}
