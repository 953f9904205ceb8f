/*
 * Keeps one process-wide list of missions, filled from the scene list on first use unless Set has
 * supplied it earlier.
 */
#include "content/MissionTable.h"

#include <utility>

#include "content/SceneTable.h"

namespace content {

namespace {

struct Current {
    bool set = false;
    std::vector<MissionTable::Mission> missions;
};

Current& Table() {
    static Current current;
    return current;
}

}  // namespace

std::span<const MissionTable::Mission> MissionTable::All() {
    Current& t = Table();
    if (!t.set) {
        SceneTable::List list;
        if (SceneTable::Load(SceneTable::kAsset, list).ok()) t.missions = list.Missions();
        // Set even after a failed load, so an unreadable list is tried once and stays empty.
        t.set = true;
    }
    return t.missions;
}

const MissionTable::Mission* MissionTable::ByIndex(int sceneIndex) {
    for (const Mission& m : All())
        if (m.sceneIndex == sceneIndex) return &m;
    return nullptr;
}

// Replaces the storage, so spans and pointers obtained earlier must not be kept.
void MissionTable::Set(std::vector<Mission> missions) {
    Table().missions = std::move(missions);
    Table().set = true;
}

}  // namespace content
