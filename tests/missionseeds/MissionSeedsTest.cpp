// The squad manager's population draws over many seeds, on one build of each mission.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "content/SpawnAreas.h"
#include "mission/MissionDefinition.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "squad/AIManager.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"
#include "support/MissionCast.h"

namespace {

using platform::Engine;
using platform::GameObject;

constexpr int kSeeds = 200;

// The index goes to LoadSceneNow and the key to MissionDefinition::Load, so both must stand for
// the same mission, or the cast would be checked against another mission's areas.
struct Mission {
    int index;
    const char* key;
};

class MissionSeeds : public ::testing::TestWithParam<Mission> {};

// The clones are removed and the areas refilled from their points between draws.
TEST_P(MissionSeeds, TwoHundredSeedsOfThePopulationDrawPlaceTheCastOnItsPoints) {
    const Mission row = GetParam();
    Engine engine;
    ASSERT_TRUE(content::SceneTable::RegisterAll(engine.scenes()).ok());
    MissionDefinition m;
    ASSERT_TRUE(MissionDefinition::Load(row.key, m).ok());
    content::SpawnAreas areas;
    ASSERT_TRUE(content::SpawnAreas::Load(m.spawnAreas, areas).ok());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(row.index, error)) << error;
    AIManager& manager = *AIManager::instance;
    GameObject* root = engine.Find("SpawnAreas");
    ASSERT_NE(root, nullptr);
    // Copied before the first draw and matched to the scene by position: spawner i takes the
    // children of group i, hence the equal counts asserted next.
    std::vector<AiSpawner> full = manager.aiSpawner;
    ASSERT_EQ(full.size(), static_cast<size_t>(root->transform().childCount()));
    for (size_t i = 0; i < full.size(); ++i) {
        // Cleared first, or points already in the list would be entered twice.
        full[i].enemySpawnList.clear();
        platform::Transform& group = *root->transform().GetChild(static_cast<int>(i));
        for (int p = 0; p < group.childCount(); ++p) full[i].enemySpawnList.emplace_back(group.GetChild(p));
    }
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const auto& object : engine.objects())
            if (object->GetComponent<EnemyAI>() || object->GetComponent<Hostage>()) platform::Destroy(object.get());
        // The destroyed clones must be gone before the next draw, or ExpectPlacement would meet
        // the previous seed's cast together with the new one.
        engine.Step(1.0f / 60.0f);
        // Assigned by value, so whatever a draw takes from the manager's lists leaves full whole
        // for the next seed.
        manager.aiSpawner = full;
        platform::Random::InitState(static_cast<uint64_t>(seed));
        manager.PopulateMission();
        testsupport::ExpectPlacement(engine, m, areas);
        // A failed expectation inside the helper does not leave this function; returning here
        // keeps one fault from being reported again for each later seed.
        if (HasFailure()) return;
    }
    // Runs after the loop, so the mesh check sees the cast of seed 200 alone, one frame after its
    // draw.
    engine.Step(1.0f / 60.0f);
    testsupport::ExpectAgentsOnTheMesh(engine);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionSeeds,
                         ::testing::Values(Mission{2, "SuburbHostage"}, Mission{3, "SuburbHostile"},
                                           Mission{4, "SuburbBomb"}, Mission{5, "HospitalHostage"},
                                           Mission{6, "HospitalHostile"}, Mission{7, "HospitalBomb"}));

}  // namespace
