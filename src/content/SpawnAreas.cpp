/*
 * Reads areas of spawn points from an asset and turns them into scene nodes with one AiSpawner per
 * area. Read makes sure that an area has enough points for its characters, so Build can copy
 * counts and points without checking them again. Build creates new nodes on each call, so calling
 * it twice leaves two sets in the scene.
 */
#include "content/SpawnAreas.h"

#include "content/Primitives.h"
#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"

namespace content {

platform::AssetError SpawnAreas::Read(const platform::AssetReader& file, SpawnAreas& out) {
    SpawnAreas spawns;
    spawns.assetName = file.file();
    const platform::AssetReader list = file.Array("areas");
    for (int i = 0; i < list.size() && file.ok(); ++i) {
        const platform::AssetReader o = list.At(i).AsObject();
        Area area;
        area.name = o.String("name");
        area.noOfEnemies = o.Int("noOfEnemies", {.min = 0, .max = 100});
        area.noOfHostages = o.Int("noOfHostages", {.min = 0, .max = 100});
        const platform::AssetReader points = o.Array("points");
        for (int p = 0; p < points.size() && o.ok(); ++p) {
            const platform::AssetReader entry = points.At(p).AsObject();
            Point point;
            point.position = entry.Vector3("position", {.min = -500.0, .max = 500.0});
            point.yaw = entry.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});
            area.points.push_back(point);
        }
        // Suspects and hostages draw on the same points: 3 enemies and 2 hostages need at least 5.
        // Spare points are allowed, and an area with no characters may have none.
        const int characters = area.noOfEnemies + area.noOfHostages;
        if (o.ok() && static_cast<int>(area.points.size()) < characters)
            o.Fail("points", std::to_string(area.points.size()) + " points for " + std::to_string(characters) +
                                 " characters; each point takes one");
        spawns.areas.push_back(std::move(area));
    }
    return file.FinishInto(spawns, out);
}

platform::AssetError SpawnAreas::Load(std::string_view assetName, SpawnAreas& out) {
    return Read(platform::Assets::Open(assetName), out);
}

int SpawnAreas::Suspects() const {
    int n = 0;
    for (const Area& a : areas) n += a.noOfEnemies;
    return n;
}

// The spawners come back in the order of areas, each with its points in file order.
std::vector<AiSpawner> SpawnAreas::Build() const {
    std::vector<AiSpawner> out;
    platform::GameObject* root = Primitives::Node("SpawnAreas", nullptr);
    for (const Area& area : areas) {
        AiSpawner spawner;
        spawner.noOfEnemies = area.noOfEnemies;
        spawner.noOfHostages = area.noOfHostages;
        platform::GameObject* group = Primitives::Node(area.name, &root->transform());
        for (size_t i = 0; i < area.points.size(); ++i) {
            const Point& p = area.points[i];
            // The point is made as a root, so the file's position and yaw are applied as world
            // values before it moves under its group. Only the yaw is set; pitch and roll stay 0.
            platform::GameObject* point = Primitives::Node(area.name + " point " + std::to_string(i), nullptr, p.position,
                                                           {0.0f, p.yaw, 0.0f});
            point->transform().SetParent(&group->transform(), true);
            spawner.enemySpawnList.emplace_back(&point->transform());
        }
        out.push_back(std::move(spawner));
    }
    return out;
}

}  // namespace content
