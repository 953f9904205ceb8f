#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/math/Vector3.h"
#include "squad/AiSpawner.h"

namespace content {

// A level's spawn areas (levels/<name>-areas.json): per area its points (position and yaw) and
// how many suspects and civilians the mission's set-up places there. Every area holds at least
// as many points as characters, for a point takes one character at most.
class SpawnAreas {
public:
    struct Point {
        platform::Vector3 position;
        float yaw = 0.0f;
    };
    struct Area {
        std::string name;
        std::vector<Point> points;
        int noOfEnemies = 0;
        int noOfHostages = 0;
    };

    std::string assetName;
    std::vector<Area> areas;

    static platform::AssetError Load(std::string_view assetName, SpawnAreas& out);
    static platform::AssetError Read(const platform::AssetReader& file, SpawnAreas& out);

    int Suspects() const;
    // The points as scene objects under one root, in the set-up's records.
    std::vector<AiSpawner> Build() const;
};

}  // namespace content
