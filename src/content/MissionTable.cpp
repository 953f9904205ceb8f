#include "content/MissionTable.h"

namespace content {

namespace {

constexpr MissionTable::Mission kMissions[MissionTable::kCount] = {
    {2, "Suburb", "Hostage rescue", "SuburbHostage", -1},
    {3, "Suburb", "Hostile suspects", "SuburbHostile", 0},
    {4, "Suburb", "Bomb", "SuburbBomb", 1},
    {5, "Hospital", "Hostage rescue", "HospitalHostage", 2},
    {6, "Hospital", "Hostile suspects", "HospitalHostile", 3},
    {7, "Hospital", "Bomb", "HospitalBomb", 4},
};

}  // namespace

std::span<const MissionTable::Mission> MissionTable::All() { return kMissions; }

const MissionTable::Mission* MissionTable::ByIndex(int sceneIndex) {
    for (const Mission& m : kMissions)
        if (m.sceneIndex == sceneIndex) return &m;
    return nullptr;
}

}  // namespace content
