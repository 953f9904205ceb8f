#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "content/BombLayout.h"
#include "content/DoorLayout.h"
#include "content/FurnitureRecipe.h"
#include "content/LevelLayout.h"
#include "content/MaterialLibrary.h"
#include "content/SceneTable.h"
#include "content/SpawnAreas.h"
#include "interaction/DoorMain.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Light.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"

namespace {

using platform::Vector3;

struct House {
    const char* name;
    int scene;          // the house's hostage mission
    const char* level;
    const char* doors;
    const char* areas;
    const char* bomb;
    int rooms, doorCount, bombPoints, pointsPerArea, suspects, civilians;
    std::vector<std::string> areaNames;
};

const House kHouses[] = {
    {"Suburb", 2, "levels/suburb.json", "levels/suburb-doors.json", "levels/suburb-areas.json", "levels/suburb-bomb.json",
     8, 10, 4, 6, 6, 4, {"LivingRoom", "Kitchen", "Bedrooms", "Garage"}},
    {"Hospital", 5, "levels/hospital.json", "levels/hospital-doors.json", "levels/hospital-areas.json",
     "levels/hospital-bomb.json", 12, 14, 5, 5, 8, 4, {"Reception", "WardEast", "WardWest", "Theatre", "Offices", "Stores"}},
};

// On the baked mesh: a point of it lies within a few centimetres across and at floor height.
bool OnMesh(const platform::Navigation& nav, Vector3 p) {
    Vector3 hit;
    if (!nav.SamplePosition(p, 0.5f, hit)) return false;
    return std::hypot(hit.x - p.x, hit.z - p.z) < 0.05f && std::abs(hit.y - p.y) < 0.2f;
}

// Triangles sharing a corner belong to one island.
int Islands(const std::vector<Vector3>& triangles) {
    std::map<std::tuple<long, long, long>, int> corner;
    std::vector<int> parent(triangles.size() / 3);
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto root = [&](int i) {
        while (parent[static_cast<size_t>(i)] != i) i = parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        return i;
    };
    for (size_t t = 0; t < parent.size(); ++t)
        for (size_t k = 0; k < 3; ++k) {
            const Vector3& v = triangles[t * 3 + k];
            const auto key = std::make_tuple(std::lround(v.x * 1000.0f), std::lround(v.y * 1000.0f), std::lround(v.z * 1000.0f));
            const auto [it, added] = corner.emplace(key, static_cast<int>(t));
            if (!added) parent[static_cast<size_t>(root(static_cast<int>(t)))] = root(it->second);
        }
    int islands = 0;
    for (size_t i = 0; i < parent.size(); ++i) islands += root(static_cast<int>(i)) == static_cast<int>(i) ? 1 : 0;
    return islands;
}

class MissionHouses : public testing::TestWithParam<House> {};

// One build per house: the layout and its files load, every door is built whole, the people's
// and the bomb's points stand on the baked mesh, apart, and every room reads as a room.
TEST_P(MissionHouses, LoadBuildAndStandOnTheirMesh) {
    const House& h = GetParam();
    content::LevelLayout level;
    ASSERT_TRUE(content::LevelLayout::Load(h.level, level).ok());
    content::DoorLayout doors;
    ASSERT_TRUE(content::DoorLayout::Load(h.doors, level, doors).ok());
    content::SpawnAreas areas;
    ASSERT_TRUE(content::SpawnAreas::Load(h.areas, areas).ok());
    content::BombLayout bomb;
    ASSERT_TRUE(content::BombLayout::Load(h.bomb, bomb).ok());
    EXPECT_EQ(level.name, h.name);
    EXPECT_EQ(static_cast<int>(level.rooms.size()), h.rooms);
    EXPECT_EQ(static_cast<int>(doors.doors.size()), h.doorCount);
    EXPECT_TRUE(bomb.bombMode);
    EXPECT_EQ(static_cast<int>(bomb.points.size()), h.bombPoints);

    // The agreed area names, each with its points, filled as the house's hostage mission is.
    ASSERT_EQ(areas.areas.size(), h.areaNames.size());
    int suspects = 0, civilians = 0;
    for (size_t i = 0; i < areas.areas.size(); ++i) {
        const content::SpawnAreas::Area& a = areas.areas[i];
        EXPECT_EQ(a.name, h.areaNames[i]);
        EXPECT_GE(static_cast<int>(a.points.size()), h.pointsPerArea) << a.name;
        suspects += a.noOfEnemies;
        civilians += a.noOfHostages;
    }
    EXPECT_EQ(suspects, h.suspects);
    EXPECT_EQ(civilians, h.civilians);

    // Every room has a ceiling and a lamp lighting it; furniture and windows are there.
    for (size_t r = 0; r < level.rooms.size(); ++r) {
        const uint32_t bit = 1u << (r + 1);
        bool ceiling = false, lamp = false;
        for (const auto& d : level.decor) ceiling |= d.name == "Ceiling" + level.rooms[r] && d.roomMask == bit;
        for (const auto& l : level.lamps) lamp |= (l.roomMask & bit) != 0 && !l.fitting.empty();
        EXPECT_TRUE(ceiling && lamp) << level.rooms[r];
    }
    EXPECT_GE(level.furniture.size(), 15u);
    EXPECT_GE(level.Count(content::LevelLayout::Kind::Furniture), 15);
    int openings = 0;
    for (const auto& s : level.solids) openings += static_cast<int>(s.openings.size());
    EXPECT_GE(openings, 10);
    // Door frames are drawn only and no deeper through the doorway than the door's triggers.
    const float triggers = content::DoorPrefab::Leaf{}.thickness + 2.0f * content::DoorPrefab::kProud;
    int frames = 0;
    for (const auto& d : level.decor) {
        const bool jamb = d.name.find("Jamb") != std::string::npos, head = d.name.ends_with("Head");
        if (!jamb && !head) continue;
        ++frames;
        EXPECT_LE(head ? std::min(d.size.x, d.size.z) : std::max(d.size.x, d.size.z), triggers + 1e-4f) << d.name;
    }
    EXPECT_EQ(frames, 3 * h.doorCount);

    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(h.scene, error)) << error;
    engine.Step(1.0f / 60.0f);
    const platform::Navigation& nav = platform::Navigation::Of(engine);
    ASSERT_TRUE(nav.isBaked()) << nav.bakeError();

    // Nothing drawn only is walked on or collides, and no mesh lies above the floors.
    for (const auto& d : level.decor) {
        platform::GameObject* piece = engine.Find(d.name);
        ASSERT_NE(piece, nullptr) << d.name;
        EXPECT_EQ(piece->GetComponent<platform::Collider>(), nullptr) << d.name;
        EXPECT_EQ(piece->GetComponent<platform::NavMeshSource>(), nullptr) << d.name;
    }
    // Every window pane stops a ray from either side on the Default layer (the one the shots'
    // and the sensors' masks meet): the wall's collider is whole behind the drawn opening.
    int panes = 0;
    for (const auto& d : level.decor) {
        if (!d.name.ends_with("Pane")) continue;
        ++panes;
        const Vector3 through = d.size.x < d.size.z ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
        for (const float side : {-1.0f, 1.0f}) {
            platform::RaycastHit hit;
            const Vector3 from = d.position - through * side;
            ASSERT_TRUE(platform::Physics::Raycast(from, through * side, hit, 2.0f, 1u)) << d.name;
            EXPECT_EQ(hit.collider->gameObject().name.rfind("Wall", 0), 0u) << d.name << " " << hit.collider->gameObject().name;
            EXPECT_NEAR(hit.distance, 0.9f, 0.01f) << d.name;
        }
    }
    EXPECT_EQ(panes, openings);
    float highest = -1.0f;
    for (const Vector3& v : nav.triangles()) {
        if (v.y > 0.15f) ADD_FAILURE() << "mesh at " << v.x << " " << v.y << " " << v.z;
        highest = std::max(highest, v.y);
    }
    EXPECT_LT(highest, 0.15f);
    // Each room one island of mesh, and the outdoors one more: furniture splits no room and no
    // doorway joins two rooms but through its link.
    EXPECT_EQ(Islands(nav.triangles()), h.rooms + 1);

    // Every door built whole: leaf, both side volumes, both stack-up sets (neighbours of each
    // other, their points on the mesh), the entrance and the doorway's link.
    AIManager* manager = AIManager::instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(static_cast<int>(manager->doors.size()), h.doorCount);
    for (const content::DoorPrefab::Placement& p : doors.doors) {
        SCOPED_TRACE(p.name);
        platform::GameObject* root = engine.Find(p.name);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(root->GetComponent<DoorMain>(), nullptr);
        platform::Transform* frame = root->transform().Find("frame");
        ASSERT_NE(frame, nullptr);
        for (const char* part : {"positive", "negative", "entrance", "doorway"}) EXPECT_NE(frame->Find(part), nullptr) << part;
        EXPECT_NE(frame->Find("entrance")->gameObject().GetComponent<EntryController>(), nullptr);
        EXPECT_NE(frame->Find("doorway")->gameObject().GetComponent<platform::NavMeshLink>(), nullptr);
        for (const char* side : {"positionHolder1", "positionHolder2"}) {
            const PositionHolder* set = frame->Find(side)->gameObject().GetComponent<PositionHolder>();
            ASSERT_NE(set, nullptr);
            ASSERT_TRUE(set->Neighbour);
            EXPECT_EQ(set->Neighbour->Neighbour.get(), set);
            for (const auto* point : {&set->aPosition, &set->bPosition, &set->cPosition, &set->dPosition,
                                      &set->a1Position, &set->b1Position})
                EXPECT_TRUE(OnMesh(nav, (*point)->position())) << side << " " << (*point)->gameObject().name;
        }
    }

    // Spawn points: on the mesh and 0.9 m apart or more; bomb points and the start on the mesh.
    std::vector<Vector3> all;
    for (const auto& a : areas.areas)
        for (const auto& p : a.points) {
            EXPECT_TRUE(OnMesh(nav, p.position)) << a.name << " " << p.position.x << " " << p.position.z;
            for (const Vector3& q : all) EXPECT_GE((p.position - q).magnitude(), 0.9f - 1e-4f) << a.name;
            all.push_back(p.position);
        }
    for (const Vector3& b : bomb.points) EXPECT_TRUE(OnMesh(nav, b)) << b.x << " " << b.z;
    EXPECT_TRUE(OnMesh(nav, level.playerStart));
}

INSTANTIATE_TEST_SUITE_P(Houses, MissionHouses, testing::ValuesIn(kHouses),
                         [](const testing::TestParamInfo<House>& info) { return std::string(info.param.name); });

// What a level or a recipe may not say about furniture, each refused in one line.
TEST(FurnitureRecipes, TheLoadersRefuseBadRecipesAndPlacements) {
    content::MaterialLibrary library;
    ASSERT_TRUE(content::MaterialLibrary::Load(content::MaterialLibrary::kAsset, library).ok());
    struct RecipeRow {
        const char* json;
        const char* expected;
    };
    const RecipeRow recipes[] = {
        {R"({"parts": []})", "parts: needs at least one part"},
        {R"({"parts": [{"name": "a", "position": [0,0.5,0], "size": [1,1,1], "solid": false}]})",
         "parts: needs at least one solid part"},
        {R"({"parts": [{"name": "a", "position": [0,0.5,0], "size": [1,1,1], "shape": "sphere"}]})",
         "parts[0].shape: a sphere is drawn only"},
        {R"({"parts": [{"name": "a", "position": [0,0.5,0], "size": [1,1,1], "material": "velvet"}]})",
         "parts[0].material: no material is named \"velvet\""},
        {R"({"parts": [{"name": "a", "position": [0,0.5,0], "size": [1,1,1]},
                       {"name": "a", "position": [0,1.5,0], "size": [1,1,1]}]})", "parts[1].name: another part is named"},
    };
    for (const RecipeRow& row : recipes) {
        content::FurnitureRecipe recipe;
        const platform::AssetError e =
            content::FurnitureRecipe::Read(platform::AssetReader::FromString(row.json, "furniture/x.json"), library, recipe);
        EXPECT_NE(e.message.find(row.expected), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find('\n'), std::string::npos);
    }

    const char* level = R"({"name": "L", "materials": "materials.json", "rooms": ["A"],
        "solids": [{"name": "Floor", "kind": "floor", "position": [0,-0.25,0], "size": [10,0.5,10]}],
        "sun": {"rotation": [50,0,0]}, "playerStart": {"position": [0,0,0]}, "furniture": %s})";
    struct LevelRow {
        const char* furniture;
        const char* expected;   // empty: loads
    };
    const LevelRow rows[] = {
        {R"([{"recipe": "sofa", "name": "S", "position": [1,0,1], "yaw": 90, "rooms": ["A"]}])", ""},
        {R"([{"recipe": "../levels/testroom", "name": "S", "position": [1,0,1]}])", "furniture[0].recipe: must be a recipe's name"},
        {R"([{"recipe": "throne", "name": "S", "position": [1,0,1]}])", "furniture/throne.json"},
        {R"([{"recipe": "sofa", "name": "S", "position": [1,0,1]}, {"recipe": "chair", "name": "S", "position": [3,0,1]}])",
         "furniture[1].name: another piece is named \"S\""},
        {R"([{"recipe": "sofa", "name": "S", "position": [1,0,1], "rooms": ["B"]}])", "no room is named \"B\""},
    };
    for (const LevelRow& row : rows) {
        SCOPED_TRACE(row.furniture);
        char text[2048];
        std::snprintf(text, sizeof text, level, row.furniture);
        content::LevelLayout out;
        const platform::AssetError e = content::LevelLayout::Read(platform::AssetReader::FromString(text, "levels/l.json"), out);
        if (*row.expected == 0) {
            ASSERT_TRUE(e.ok()) << e.message;
            // The sofa's solid parts turned with it: its 2 m length now runs along z.
            const content::LevelLayout::Solid* base = out.Find("S.base");
            ASSERT_NE(base, nullptr);
            EXPECT_EQ(base->kind, content::LevelLayout::Kind::Furniture);
            EXPECT_FLOAT_EQ(base->rotation.y, 90.0f);
            EXPECT_NEAR(base->position.x, 1.05f, 1e-4f);
            EXPECT_NEAR(base->position.z, 1.0f, 1e-4f);
            EXPECT_EQ(base->roomMask, 2u);
            EXPECT_EQ(out.furniture.size(), 1u);
            continue;
        }
        EXPECT_NE(e.message.find(row.expected), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find('\n'), std::string::npos);
    }
}

}  // namespace
