#include "content/TestRoomScene.h"

#include <string>
#include <vector>

#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/LevelLayout.h"
#include "content/UnderDoorView.h"
#include "content/MissionSetup.h"
#include "content/PlayerPrefab.h"
#include "content/SceneTable.h"
#include "content/SquadSetup.h"
#include "squad/AIManager.h"
#include "content/SuspectLayout.h"
#include "content/SuspectPrefab.h"
#include "platform/core/Engine.h"
#include "player/Player.h"
#include "suspects/DebugKill.h"

namespace content {

bool TestRoomScene::Build(platform::Engine& engine, std::string& error) {
    LevelLayout level;
    DoorLayout doors;
    PlayerPrefab player;
    DoorPrefab door;
    UnderDoorView view;
    SuspectLayout suspects;
    SuspectPrefab suspect;
    SquadSetup squad;
    platform::AssetError problem = LevelLayout::Load(kLevel, level);
    if (problem.ok()) problem = DoorLayout::Load(kDoors, level, doors);
    if (problem.ok()) problem = PlayerPrefab::Load(kPlayer, player);
    if (problem.ok()) problem = DoorPrefab::Load(kDoor, door);
    if (problem.ok()) problem = UnderDoorView::Load(kUnderDoorView, view);
    if (problem.ok()) problem = SuspectLayout::Load(kSuspects, doors, suspects);
    if (problem.ok()) problem = SuspectPrefab::Load(kSuspect, suspect);
    if (problem.ok()) problem = SquadSetup::Load(kSquad, squad);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    doors.ApplyTo(level);
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    platform::PostProcessVolume* volume = level.Build();
    Player* mission = player.Spawn(level.playerStart, level.playerYaw, volume);
    platform::Transform* udcCamera = view.Build(*mission);
    std::vector<DoorMain*> built;
    for (const DoorPrefab::Placement& placement : doors.doors) built.push_back(door.Build(placement, *mission, udcCamera));

    const MissionSetup setup = MissionSetup::Build(
        *mission, static_cast<int>(suspects.suspects.size()), SceneTable::kTestRoom,
        [&](AIManager& manager, platform::Transform& holder) { squad.Build(manager, *mission, holder, {}); });
    // The test room's doors keep the states its layout gives them (one plain, one locked), so the
    // squad is given no door list: the set-up draws no locks here, and an approach opens no door
    // on its way (the test house lists its doors).
    std::vector<DoorMain*> theirs;
    for (const SuspectPrefab::Placement& placement : suspects.suspects) {
        theirs.clear();
        for (const std::string& name : placement.doors)
            for (size_t i = 0; i < doors.doors.size(); ++i)
                if (doors.doors[i].name == name) theirs.push_back(built[i]);
        suspect.Build(placement, theirs, setup.aiManager, setup.weaponHolder);
    }
    mission->gameObject().AddComponent<DebugKill>();
    return true;
}

}  // namespace content
