/*
 * Loads and checks all the assets of the test house, then creates the scene in the order its parts
 * depend on each other: level, player, under-door view, doors, templates, grenades and finally the
 * mission with its squad. The suspects and civilians are not placed here; they are described as
 * templates whose callbacks read a shared HouseTemplates record when a clone is made. That record
 * therefore has to be filled before the squad's set-up runs and must stay in place after Build
 * returns.
 */
#include "content/TestHouseScene.h"

#include <vector>

#include "content/CivilianPrefab.h"
#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/GrenadePrefab.h"
#include "content/LevelCheck.h"
#include "content/LevelLayout.h"
#include "content/MissionSetup.h"
#include "content/PlayerPrefab.h"
#include "content/RadioReports.h"
#include "content/SceneTable.h"
#include "content/SpawnAreas.h"
#include "content/SquadSetup.h"
#include "content/SuspectPrefab.h"
#include "content/UnderDoorView.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "suspects/DebugKill.h"

namespace content {

namespace {

// The templates the squad's set-up clones while it wakes, after this builder has returned: they
// live in a run-long record, refilled by each build of the scene.
struct HouseTemplates {
    SuspectPrefab suspect;
    CivilianPrefab civilian;
    RadioReports radio;
    SuspectPrefab::Mission people;
    // Holds the doors of the current build; the suspects' callback reads the list when it runs.
    std::vector<DoorMain*> doors;
    // Null until MissionSetup calls back with the manager, after the templates have been made.
    AIManager* manager = nullptr;
    platform::Transform* weaponHolder = nullptr;
    platform::Prefab normal;
    platform::Prefab aggressive;
    platform::Prefab civilianTemplate;
};

// The callback keeps a reference to the record, not copies of its fields, so it sees the manager
// and holder that are set later. This requires t to outlive the prefab; the type is copied because
// it is a parameter.
platform::Prefab SuspectTemplate(HouseTemplates& t, const char* name, EnemyType type) {
    platform::Prefab p;
    p.name = name;
    p.active = false;
    p.build = [&t, type](platform::GameObject& root) {
        t.suspect.BuildInto(root, type, t.doors, t.manager, t.weaponHolder, t.people);
    };
    return p;
}

// Unlike a suspect, a civilian is given neither doors nor a manager.
platform::Prefab CivilianTemplate(HouseTemplates& t) {
    platform::Prefab p;
    p.name = "Civilian";
    p.active = false;
    p.build = [&t](platform::GameObject& root) { t.civilian.BuildInto(root, t.weaponHolder, t.people); };
    return p;
}

}  // namespace

// Returns false with the first failed load's message, before any scene object has been created.
bool TestHouseScene::Build(platform::Engine& engine, std::string& error) {
    LevelLayout level;
    DoorLayout doors;
    PlayerPrefab player;
    DoorPrefab door;
    UnderDoorView view;
    SpawnAreas areas;
    SquadSetup squad;
    GrenadePrefab grenades;
    HouseTemplates& t = engine.Record<HouseTemplates>();
    // Each step runs only if the previous ones passed, so the first error is kept. The order
    // matters too: the doors are read against the loaded level, and LevelCheck needs both the door
    // layout and the door prefab.
    platform::AssetError problem = LevelLayout::Load(kLevel, level);
    if (problem.ok()) problem = DoorLayout::Load(kDoors, level, doors);
    if (problem.ok()) problem = PlayerPrefab::Load(kPlayer, player);
    if (problem.ok()) problem = DoorPrefab::Load(kDoor, door);
    if (problem.ok()) problem = LevelCheck::Doors(doors, door);
    if (problem.ok()) problem = UnderDoorView::Load(kUnderDoorView, view);
    if (problem.ok()) problem = SpawnAreas::Load(kAreas, areas);
    if (problem.ok()) problem = SuspectPrefab::Load(kSuspect, t.suspect);
    if (problem.ok()) problem = CivilianPrefab::Load(kCivilian, t.civilian);
    if (problem.ok()) problem = RadioReports::Load(RadioReports::kAsset, t.radio);
    if (problem.ok()) problem = SquadSetup::Load(kSquad, squad);
    if (problem.ok()) problem = GrenadePrefab::Load(GrenadePrefab::kAsset, grenades);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    // Changes the loaded layout, so it must come before level.Build turns that layout into
    // objects.
    doors.ApplyTo(level);
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    platform::PostProcessVolume* volume = level.Build();
    Player* mission = player.Spawn(level.playerStart, level.playerYaw, volume);
    platform::Transform* udcCamera = view.Build(*mission);
    // The record survives from one build to the next; without this the list would still hold the
    // previous scene's doors.
    t.doors.clear();
    for (const DoorPrefab::Placement& placement : doors.doors) t.doors.push_back(door.Build(placement, *mission, udcCamera));
    t.normal = SuspectTemplate(t, "Suspect", EnemyType::normal);
    t.aggressive = SuspectTemplate(t, "Suspect", EnemyType::agressive);
    t.civilianTemplate = CivilianTemplate(t);
    // The reports of the people the set-up places speak on the mission's radio.
    t.radio.Build();
    // Points at the radio in the record and not at a local one, since people cloned later use it.
    t.people = {.player = mission, .radio = &t.radio};

    // Room in the bursts for every character's capsule and a second collider, and the squad's.
    const int burstBuffer = 2 * (areas.Suspects() + 6) + 8;
    // Both shared templates are replaced before the mission is set up, so they are ready when the
    // squad's set-up runs.
    GrenadePrefab::Shared(GrenadeType::flash) = grenades.Template(GrenadeType::flash, burstBuffer);
    GrenadePrefab::Shared(GrenadeType::smoke) = grenades.Template(GrenadeType::smoke, burstBuffer);
    // The callback captures this function's locals by reference, so it may run only while Build is
    // still active. The nullptr means there is no bomb in this mission.
    MissionSetup::Build(
        *mission, areas.Suspects(), SceneTable::kTestHouse, nullptr, [&](AIManager& manager, platform::Transform& holder) {
            // Both must be stored before squad.Build, because the suspects' callback takes them
            // from the record while the set-up is cloning.
            t.manager = &manager;
            t.weaponHolder = &holder;
            SquadSetup::House house;
            house.doors = t.doors;
            house.areas = areas.Build();
            house.enemies = {&t.normal, &t.aggressive};
            house.hostages = {&t.civilianTemplate};
            squad.Build(manager, *mission, holder, house);
        });
    mission->gameObject().AddComponent<DebugKill>();
    return true;
}

}  // namespace content
