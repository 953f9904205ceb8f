#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class Transform;
}

// One area of the house as the mission set-up fills it: its free spawn points (a point leaves
// the list when a character is placed on it) and how many suspects and civilians go there.
struct AiSpawner {
    std::vector<platform::Ref<platform::Transform>> enemySpawnList;
    int noOfEnemies = 0;
    int noOfHostages = 0;
};
