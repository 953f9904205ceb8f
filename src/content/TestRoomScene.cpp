/*
 * Builds the furnished test room in two variants that share BuildRoom and differ only in the bomb
 * and the scene index. All assets are loaded first, each step depending on the success of the one
 * before, and the scene is created after that. The level gives the player its volume, the player
 * and the view's camera go into the doors, and the mission set-up supplies the manager and weapon
 * holder that the suspects need. Unlike a scene filled from templates, every person here has a
 * fixed placement.
 */
#include "content/TestRoomScene.h"

#include <string>
#include <vector>

#include "content/BombLayout.h"
#include "content/CivilianPrefab.h"
#include "content/DoorLayout.h"
#include "content/GrenadePrefab.h"
#include "content/RadioReports.h"
#include "content/DoorPrefab.h"
#include "content/LevelLayout.h"
#include "content/UnderDoorView.h"
#include "content/MissionSetup.h"
#include "content/PlayerPrefab.h"
#include "content/SceneTable.h"
#include "content/SuspectLayout.h"
#include "content/SuspectPrefab.h"
#include "platform/core/Engine.h"
#include "player/Player.h"
#include "suspects/DebugKill.h"

namespace content {

bool TestRoomScene::Build(platform::Engine& engine, std::string& error) {
    return BuildRoom(engine, false, SceneTable::kTestRoom, error);
}

bool TestRoomScene::BuildBombRoom(platform::Engine& engine, std::string& error) {
    return BuildRoom(engine, true, SceneTable::kBombRoom, error);
}

// With withBomb false the bomb layout stays unread and the mission gets a null pointer in its
// place.
bool TestRoomScene::BuildRoom(platform::Engine& engine, bool withBomb, int sceneIndex, std::string& error) {
    LevelLayout level;
    DoorLayout doors;
    PlayerPrefab player;
    DoorPrefab door;
    UnderDoorView view;
    SuspectLayout suspects;
    SuspectPrefab suspect;
    std::vector<CivilianPrefab::Placement> civilians;
    CivilianPrefab civilian;
    RadioReports radio;
    GrenadePrefab grenades;
    BombLayout bomb;
    // A failure skips all later loads, so the message returned is that of the first bad asset. The
    // level comes before the doors, and the doors before the suspects, because each is passed to
    // the next one's Load.
    platform::AssetError problem = LevelLayout::Load(kLevel, level);
    if (problem.ok()) problem = DoorLayout::Load(kDoors, level, doors);
    if (problem.ok()) problem = PlayerPrefab::Load(kPlayer, player);
    if (problem.ok()) problem = DoorPrefab::Load(kDoor, door);
    if (problem.ok()) problem = UnderDoorView::Load(kUnderDoorView, view);
    if (problem.ok()) problem = SuspectLayout::Load(kSuspects, doors, suspects);
    if (problem.ok()) problem = SuspectPrefab::Load(kSuspect, suspect);
    if (problem.ok()) problem = CivilianPrefab::LoadPlacements(kCivilians, civilians);
    if (problem.ok()) problem = CivilianPrefab::Load(kCivilian, civilian);
    if (problem.ok()) problem = RadioReports::Load(RadioReports::kAsset, radio);
    if (problem.ok()) problem = GrenadePrefab::Load(GrenadePrefab::kAsset, grenades);
    // Read only for the bomb room, so a bad bomb file does not stop the plain room from loading.
    if (problem.ok() && withBomb) problem = BombLayout::Load(kBomb, bomb);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    // Has to precede level.Build, which works from the layout as changed here.
    doors.ApplyTo(level);
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    platform::PostProcessVolume* volume = level.Build();
    Player* mission = player.Spawn(level.playerStart, level.playerYaw, volume);
    platform::Transform* udcCamera = view.Build(*mission);
    // Filled in the order of doors.doors, so the same index gives a door's name there and its
    // object here.
    std::vector<DoorMain*> built;
    for (const DoorPrefab::Placement& placement : doors.doors) built.push_back(door.Build(placement, *mission, udcCamera));

    // Comes before the people, since suspects and civilians need the weapon holder it returns, and
    // suspects the manager as well.
    const MissionSetup setup = MissionSetup::Build(*mission, static_cast<int>(suspects.suspects.size()), sceneIndex,
                                                   withBomb ? &bomb : nullptr);
    radio.Build();
    const SuspectPrefab::Mission people{.player = mission, .radio = &radio};
    // Each person has a capsule and may gain a second collider: room for twice the cast.
    const int burstBuffer = 2 * static_cast<int>(suspects.suspects.size() + civilians.size()) + 4;
    GrenadePrefab::Shared(GrenadeType::flash) = grenades.Template(GrenadeType::flash, burstBuffer);
    GrenadePrefab::Shared(GrenadeType::smoke) = grenades.Template(GrenadeType::smoke, burstBuffer);
    std::vector<DoorMain*> theirs;
    for (const SuspectPrefab::Placement& placement : suspects.suspects) {
        theirs.clear();
        // Turns the door names of a placement into built doors, keeping the placement's order. A
        // name that matches no door adds nothing, and a name listed twice adds its door twice.
        for (const std::string& name : placement.doors)
            for (size_t i = 0; i < doors.doors.size(); ++i)
                if (doors.doors[i].name == name) theirs.push_back(built[i]);
        suspect.Build(placement, theirs, setup.aiManager, setup.weaponHolder, people);
    }
    // Civilians come from the same kind of list but need no doors and no manager.
    for (const CivilianPrefab::Placement& placement : civilians) civilian.Build(placement, setup.weaponHolder, people);
    mission->gameObject().AddComponent<DebugKill>();
    return true;
}

}  // namespace content
