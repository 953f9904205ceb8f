#include "content/TestRoomScene.h"

#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/LevelLayout.h"
#include "content/UnderDoorView.h"
#include "content/PlayerPrefab.h"
#include "platform/core/Engine.h"

namespace content {

bool TestRoomScene::Build(platform::Engine& engine, std::string& error) {
    LevelLayout level;
    DoorLayout doors;
    PlayerPrefab player;
    DoorPrefab door;
    UnderDoorView view;
    platform::AssetError problem = LevelLayout::Load(kLevel, level);
    if (problem.ok()) problem = DoorLayout::Load(kDoors, level, doors);
    if (problem.ok()) problem = PlayerPrefab::Load(kPlayer, player);
    if (problem.ok()) problem = DoorPrefab::Load(kDoor, door);
    if (problem.ok()) problem = UnderDoorView::Load(kUnderDoorView, view);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    doors.ApplyTo(level);
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    platform::PostProcessVolume* volume = level.Build();
    Player* mission = player.Spawn(level.playerStart, level.playerYaw, volume);
    platform::Transform* udcCamera = view.Build(*mission);
    for (const DoorPrefab::Placement& placement : doors.doors) door.Build(placement, *mission, udcCamera);
    return true;
}

}  // namespace content
