#include <gtest/gtest.h>

#include "SquadRig.h"
#include "foundation/StartUpInventory.h"
#include "platform/core/Random.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "suspects/Hostage.h"

using namespace squad_test;

namespace {

Prefab Template(const char* name, bool suspect, EnemyType type = EnemyType::normal) {
    Prefab p;
    p.name = name;
    p.active = false;
    p.build = [suspect, type](GameObject& root) {
        if (suspect) {
            root.tag = std::string(Tags::Enemy);
            root.AddComponent<EnemyAI>()->enemyType = type;
        } else {
            root.AddComponent<Hostage>();
        }
    };
    return p;
}

// Builds a manager that wakes (and populates) with the given set-up.
AIManager* Manager(const std::function<void(AIManager&)>& configure) {
    ActivationBatch batch(*Engine::Current());
    AIManager* m = GameObject::Create("AIManager")->AddComponent<AIManager>();
    configure(m[0]);
    return m;
}

}  // namespace

// Three points, two suspects then one civilian: draws t, s, r per suspect, then t, s for the
// civilian, then one per door, and only then do the clones wake; each point taken once, the civilian on the one left; a single
// choice still draws.
TEST(MissionSetUp, SuspectsThenCiviliansTakeTheAreasPointsInTheScriptedOrder) {
    Engine engine;
    const Prefab suspectA = Template("suspect a", true);
    const Prefab suspectB = Template("suspect b", true, EnemyType::agressive);
    const Prefab civilian = Template("civilian", false);
    std::vector<Transform*> points;
    for (int i = 0; i < 3; ++i) points.push_back(&At("point" + std::to_string(i), {static_cast<float>(i), 0.0f, 0.0f})->transform());
    GameObject* doorA = At("door a", {});
    GameObject* doorB = At("door b", {});
    DoorMain* lockedA = doorA->AddComponent<DoorMain>();
    DoorMain* lockedB = doorB->AddComponent<DoorMain>();
    lockedB->isLocked = true;
    // t s r | t s r | t s | door, door
    RandomScript script{1, 2, 75, 0, 0, 10, 0, 0, 19, 20};
    AIManager* m = Manager([&](AIManager& a) {
        a.enemies = {&suspectA, &suspectB};
        a.hostages = {&civilian};
        a.aiSpawner.push_back({{points[0], points[1], points[2]}, 2, 1});
        a.doors = {doorA, doorB};
    });
    ASSERT_EQ(script.draws().size(), 12u) << "then each suspect's morale as the clones wake, last";
    const double bounds[][2] = {{0, 2}, {0, 3}, {0, 100}, {0, 2}, {0, 2}, {0, 100}, {0, 1}, {0, 1}, {0, 100}, {0, 100}};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(script.draws()[i].a, bounds[i][0]) << i;
        EXPECT_EQ(script.draws()[i].b, bounds[i][1]) << i;
    }
    EXPECT_TRUE(m->aiSpawner[0].enemySpawnList.empty());
    std::vector<GameObject*> placed;
    for (const char* name : {"suspect b", "suspect a", "civilian"}) {
        GameObject* o = GameObject::Find(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_TRUE(o->activeSelf());
        placed.push_back(o);
    }
    EXPECT_FLOAT_EQ(placed[0]->transform().position().x, 2.0f) << "the first suspect took point 2";
    EXPECT_FLOAT_EQ(placed[1]->transform().position().x, 0.0f) << "then point 0 of what was left";
    EXPECT_FLOAT_EQ(placed[2]->transform().position().x, 1.0f) << "the civilian the one left";
    EXPECT_EQ(placed[0]->GetComponent<EnemyAI>()->enemyType, EnemyType::agressive) << "its template's type";
    EXPECT_EQ(placed[1]->GetComponent<EnemyAI>()->enemyType, EnemyType::agressive) << "a draw under 60";
    EXPECT_TRUE(lockedA->isLocked) << "19 locks";
    EXPECT_TRUE(lockedB->isLocked) << "20 leaves the scene's lock";
}

// The first colour flag set, in the order blue, desert, snow, black, green, military, dresses all
// four bodies; with none set they are left as they are.
TEST(MissionSetUp, TheFirstColourSetDressesBothOfficersAndTheirRagdolls) {
    struct Row {
        StartUpInventory loadout;
        int expected;
    };
    auto with = [](std::initializer_list<bool StartUpInventory::*> flags) {
        StartUpInventory s;
        s.swatBlue = false;
        for (auto flag : flags) s.*flag = true;
        return s;
    };
    const Row rows[] = {
        {with({&StartUpInventory::swatBlue, &StartUpInventory::swatMilitary}), 0},
        {with({&StartUpInventory::swatDesert, &StartUpInventory::swatSnow, &StartUpInventory::swatBlack}), 1},
        {with({&StartUpInventory::swatSnow, &StartUpInventory::swatGreen}), 2},
        {with({&StartUpInventory::swatBlack}), 3},
        {with({&StartUpInventory::swatGreen, &StartUpInventory::swatMilitary}), 4},
        {with({&StartUpInventory::swatMilitary}), 5},
        {with({}), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        Engine engine;
        std::vector<MeshPtr> meshes;
        std::vector<MaterialPtr> materials;
        for (int i = 0; i < 6; ++i) {
            meshes.push_back(std::make_shared<Mesh>());
            materials.push_back(std::make_shared<Material>());
        }
        const MeshPtr original = std::make_shared<Mesh>();
        SkinnedMeshRenderer* bodies[4];
        for (SkinnedMeshRenderer*& body : bodies) {
            body = At("body", {})->AddComponent<SkinnedMeshRenderer>();
            body->sharedMesh = original;
        }
        Manager([&](AIManager& a) {
            a.startUpInventory = &row.loadout;
            a.swatMesh = meshes;
            a.swatMaterial = materials;
            a.swat0Mesh = bodies[0];
            a.swat1Mesh = bodies[1];
            a.swat0RagdollMesh = bodies[2];
            a.swat1RagdollMesh = bodies[3];
        });
        for (SkinnedMeshRenderer* body : bodies) {
            EXPECT_EQ(body->sharedMesh, row.expected < 0 ? original : meshes[static_cast<size_t>(row.expected)]);
            if (row.expected < 0) continue;
            EXPECT_EQ(body->sharedMaterial, materials[static_cast<size_t>(row.expected)]);
        }
    }
}

// About six suspects in ten are made aggressive.
TEST(MissionSetUp, AboutSixInTenSuspectsAreAggressive) {
    Engine engine;
    Random::InitState(7);
    const Prefab suspect = Template("suspect", true);
    std::vector<Ref<Transform>> points;
    for (int i = 0; i < 100; ++i) points.emplace_back(&At("point", {})->transform());
    Manager([&](AIManager& a) {
        a.enemies = {&suspect};
        a.aiSpawner.push_back({points, 100, 0});
    });
    int aggressive = 0;
    std::vector<GameObject*> placed;
    GameObject::FindGameObjectsWithTag(Tags::Enemy, placed);
    ASSERT_EQ(placed.size(), 100u);
    for (GameObject* o : placed)
        if (o->GetComponent<EnemyAI>()->enemyType == EnemyType::agressive) ++aggressive;
    EXPECT_GT(aggressive, 45);
    EXPECT_LT(aggressive, 75);
}

// The scene's one manager is held weakly: once its scene is gone the next one registers, and a
// second manager in the same scene leaves the first registered.
TEST(MissionSetUp, RegistrationIsWeakAndTheFirstManagerStays) {
    Engine engine;
    AIManager* first = Manager([](AIManager&) {});
    Manager([](AIManager&) {});
    EXPECT_EQ(AIManager::instance.get(), first);
    Destroy(&first->gameObject());
    engine.Step(kDt);
    EXPECT_EQ(AIManager::instance.get(), nullptr);
    AIManager* next = Manager([](AIManager&) {});
    EXPECT_EQ(AIManager::instance.get(), next);
}

// The side test is strict: a point on the door's plane is on neither side.
TEST(MissionSetUp, TheEntranceSideTestIsStrictlyPositive) {
    SquadWorld w;
    w.Frames(1);
    const std::pair<Vector3, bool> rows[] = {
        {{10.5f, 0.0f, 5.0f}, true}, {{9.5f, 0.0f, 5.0f}, false}, {{10.0f, 1.0f, 3.0f}, false}};
    for (const auto& [at, side] : rows) EXPECT_EQ(w.entrance->GetDoorSide(at), side) << at.x;
    w.entrance->door = nullptr;
    EXPECT_FALSE(w.entrance->GetDoorSide({12.0f, 0.0f, 5.0f}));
}
