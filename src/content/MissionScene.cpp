/*
 * Builds a playable mission from its data files in two phases: LoadAll reads and cross-checks
 * every asset, and only if all are good does BuildWith create objects. The level comes first, then
 * the player, the under-door camera and the doors, since each takes objects made before it.
 * MissionSetup then makes the scoreboard and the squad manager, calling back here to furnish the
 * squad, and the settings screen comes last. What the squad manager needs when it wakes sits in a
 * MissionTemplates record kept by the engine, because BuildWith has returned by then.
 */
#include "content/MissionScene.h"

#include <vector>

#include "content/BombLayout.h"
#include "content/CivilianPrefab.h"
#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/GrenadePrefab.h"
#include "content/LevelLayout.h"
#include "content/MissionSetup.h"
#include "content/PlayerPrefab.h"
#include "content/RadioReports.h"
#include "content/SpawnAreas.h"
#include "content/SquadSetup.h"
#include "content/SuspectPrefab.h"
#include "content/UiLayout.h"
#include "content/UnderDoorView.h"
#include "foundation/FPSDisplay.h"
#include "foundation/FrameCap.h"
#include "foundation/GameAction.h"
#include "interaction/C4.h"
#include "lobby/ScreenFocus.h"
#include "lobby/Settings.h"
#include "mission/GameManager.h"
#include "mission/MissionDefinition.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/PanelToggle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "squad/AIManager.h"

namespace content {

namespace {

using platform::AssetError;

// Everything a mission reads, loaded and checked before anything is built.
struct MissionAssets {
    MissionDefinition mission;
    LevelLayout level;
    DoorLayout doors;
    SpawnAreas areas;
    BombLayout bomb;
    PlayerPrefab player;
    DoorPrefab door;
    UnderDoorView view;
    SquadSetup squad;
    GrenadePrefab grenades;
    UiLayout settings;
};

// The templates the squad manager clones while it wakes, after the builder has returned: they
// live in a run-long record, refilled by each build of a mission.
struct MissionTemplates {
    SuspectPrefab suspect;
    CivilianPrefab civilian;
    // Pointers to the current build's doors, cleared and refilled each time; suspects get the list
    // when they are cloned.
    std::vector<DoorMain*> doors;
    // The manager and the weapon holder are set from the squad callback in BuildWith, after the
    // templates below are made but before one is cloned.
    AIManager* manager = nullptr;
    platform::Transform* weaponHolder = nullptr;
    RadioReports radio;   // the one radio every report plays on, read by the clones' reports
    SuspectPrefab::Mission people;
    platform::Prefab normal;
    platform::Prefab aggressive;
    platform::Prefab hostage;
};

// Inactive, as the set-up wants: an active template would be a suspect nobody counts.
platform::Prefab SuspectTemplate(MissionTemplates& t, EnemyType type) {
    platform::Prefab p;
    p.name = "Suspect";
    p.active = false;
    // Holds t by reference, so doors, manager and weaponHolder are read when a clone is built, not
    // now: the manager is not yet set when BuildWith calls this. The type is copied, which lets
    // one record serve both temperaments.
    p.build = [&t, type](platform::GameObject& root) {
        t.suspect.BuildInto(root, type, t.doors, t.manager, t.weaponHolder, t.people);
    };
    return p;
}

// The civilian counterpart of SuspectTemplate, inactive for the same reason; it needs neither the
// doors nor the manager.
platform::Prefab CivilianTemplate(MissionTemplates& t) {
    platform::Prefab p;
    p.name = "Civilian";
    p.active = false;
    p.build = [&t](platform::GameObject& root) { t.civilian.BuildInto(root, t.weaponHolder, t.people); };
    return p;
}

// The targets a button in the settings layout may call, each with the messages it accepts.
// BuildSettings resolves the same three names to live components, so a target added here needs a
// branch there too.
const UiLayout::Targets& SettingsTargets() {
    static const UiLayout::Targets targets = {
        {"Settings", &Settings::Messages()},
        {"Panel", &platform::PanelToggle::Messages()},
        {"GameManager", &GameManager::Messages()},
    };
    return targets;
}

// Checks what the layout loader cannot know: that the elements BuildSettings looks up by name
// exist and are of the right kind, and that the buttons' calls make sense in a mission. The first
// problem found is returned.
AssetError CheckSettingsWiring(const UiLayout& ui) {
    using K = UiLayout::Kind;
    const std::pair<const char*, K> fixed[] = {{"SettingsPanel", K::Panel},
                                               {"SensitivitySlider", K::Slider},
                                               {"AimSensitivitySlider", K::Slider},
                                               {"FPSText", K::Label}};
    for (const auto& [name, kind] : fixed) {
        const UiLayout::Element* e = ui.Find(name);
        if (!e) return {ui.assetName + ": elements: the settings need an element named \"" + name + "\""};
        if (e->kind != kind) return {ui.assetName + ": " + name + ": must be of another kind for the settings' wiring"};
    }
    // The walk goes on after a bad call, so each test asks bad.ok() first and the earliest problem
    // is the one reported. With three presets, arguments 0 to 2 pass and 3 is refused.
    AssetError bad;
    const int presets = static_cast<int>(platform::QualitySettings::names().size());
    ui.ForEachCall([&](const UiLayout::Element& element, const UiLayout::Call& call) {
        if (bad.ok() && call.call == "ChangeQualityLevel" &&
            (call.argument.kind != platform::MessageArg::Kind::Int || call.argument.intValue < 0 ||
             call.argument.intValue >= presets))
            bad = {ui.assetName + ": " + element.name + ".onClick: ChangeQualityLevel takes a preset, 0 to " +
                   std::to_string(presets - 1) + ", got " + std::to_string(call.argument.intValue)};
        // Leaving a mission goes through the results, which resume time first.
        if (bad.ok() && call.target == "GameManager" && call.call != "StopGame")
            bad = {ui.assetName + ": " + element.name + ".onClick: the settings stop the game (StopGame) and call "
                                                        "nothing else on the GameManager, got " + call.call};
    });
    return bad;
}

// The mission's counts go onto the house's spawn areas by name; an area the mission does not
// name stays empty, and a name the house does not have is refused.
AssetError ApplyPopulation(const MissionDefinition& mission, SpawnAreas& areas) {
    // Names are checked before any count is written, so a misspelt area is reported instead of its
    // people silently going missing.
    for (size_t i = 0; i < mission.areas.size(); ++i) {
        bool found = false;
        for (const SpawnAreas::Area& a : areas.areas) found = found || a.name == mission.areas[i].name;
        if (!found)
            return {mission.assetName + ": areas[" + std::to_string(i) + "].name: " + areas.assetName +
                    " has no spawn area \"" + mission.areas[i].name + "\""};
    }
    // Walks the house's areas, not the mission's, so that unnamed ones are set to zero whatever
    // their file held. An area given 3 enemies and 1 hostage needs at least 4 points; with 3 it is
    // refused.
    for (size_t i = 0; i < areas.areas.size(); ++i) {
        SpawnAreas::Area& a = areas.areas[i];
        const MissionDefinition::Area* wanted = mission.FindArea(a.name);
        a.noOfEnemies = wanted ? wanted->noOfEnemies : 0;
        a.noOfHostages = wanted ? wanted->noOfHostages : 0;
        const int characters = a.noOfEnemies + a.noOfHostages;
        if (static_cast<int>(a.points.size()) < characters)
            return {mission.assetName + ": areas: \"" + a.name + "\" has " + std::to_string(a.points.size()) +
                    " points in " + areas.assetName + " for " + std::to_string(characters) +
                    " characters; each point takes one"};
    }
    return {};
}

// Each step runs only if those before it succeeded, so the first failure is what comes back. The
// order matters: the mission names most of the other assets, the doors are read against the loaded
// level, and the population needs the spawn areas.
AssetError LoadAll(std::string_view ratingKey, std::string_view settingsLayout, MissionAssets& a, MissionTemplates& t) {
    AssetError problem = MissionDefinition::Load(ratingKey, a.mission);
    const MissionDefinition& m = a.mission;
    if (problem.ok()) problem = LevelLayout::Load(m.layout, a.level);
    if (problem.ok()) problem = DoorLayout::Load(m.doors, a.level, a.doors);
    if (problem.ok()) problem = SpawnAreas::Load(m.spawnAreas, a.areas);
    if (problem.ok()) problem = ApplyPopulation(m, a.areas);
    // Outside a bomb mission no bomb file is read and a.bomb keeps its defaults; BuildWith then
    // passes a null bomb on.
    if (problem.ok() && m.bombMode) problem = BombLayout::Load(m.bomb, a.bomb);
    if (problem.ok() && m.bombMode && !a.bomb.bombMode) problem = {m.bomb + ": bombMode: must be true in a bomb mission"};
    if (problem.ok()) problem = PlayerPrefab::Load(m.templates.player, a.player);
    if (problem.ok()) problem = DoorPrefab::Load(m.templates.door, a.door);
    if (problem.ok()) problem = UnderDoorView::Load(m.templates.underDoorView, a.view);
    if (problem.ok()) problem = SuspectPrefab::Load(m.templates.suspect, t.suspect);
    if (problem.ok()) problem = CivilianPrefab::Load(m.templates.civilian, t.civilian);
    if (problem.ok()) problem = SquadSetup::Load(m.templates.squad, a.squad);
    if (problem.ok()) problem = RadioReports::Load(RadioReports::kAsset, t.radio);
    if (problem.ok()) problem = GrenadePrefab::Load(GrenadePrefab::kAsset, a.grenades);
    if (problem.ok()) problem = UiLayout::Load(settingsLayout, SettingsTargets(), a.settings);
    if (problem.ok()) problem = CheckSettingsWiring(a.settings);
    return problem;
}

// The mission player's settings: quality, the two sensitivities, Abort and Close; the frame
// rate read-out and the frame cap beside it. While a panel is open (settings, end of mission,
// results) the player stands still and the desktop cursor is free for it.
void BuildSettings(const UiLayout& ui, Player& player, GameManager& gm) {
    // The toggle and the settings must exist before ui.Build, which asks for them as the targets
    // of the layout's buttons.
    platform::GameObject* holder = platform::GameObject::Create("SettingsScreen");
    auto* toggle = holder->AddComponent<platform::PanelToggle>();
    // Woken when the batch ends, with the sliders at the layout's values (the scene's defaults).
    auto* settings = holder->AddComponent<Settings>();
    const UiLayout::Built built = ui.Build("SettingsUI", [&](std::string_view target) -> platform::Component* {
        if (target == "Settings") return settings;
        if (target == "Panel") return toggle;
        if (target == "GameManager") return &gm;
        return nullptr;
    });
    // The panel and sliders exist only once the layout is built, so they are wired here, still
    // ahead of the waking at the end of the batch.
    toggle->panel = built.Object("SettingsPanel");
    toggle->action = static_cast<int>(GameAction::Settings);
    settings->player = &player;
    // Starts from the quality level in force, so entering a mission does not bring back another
    // one.
    settings->qualityIndex = platform::QualitySettings::GetQualityLevel();
    settings->sensSlider = built.Get<platform::Slider>("SensitivitySlider");
    settings->aimSensSlider = built.Get<platform::Slider>("AimSensitivitySlider");

    platform::GameObject* fps = platform::GameObject::Create("FPSDisplay");
    fps->AddComponent<FPSDisplay>()->display_Text = built.Get<platform::Text>("FPSText");
    platform::GameObject::Create("FrameCap")->AddComponent<FrameCap>();

    // The two GameManager panels are read here, so MissionSetup::Build must have filled them in
    // already.
    holder->AddComponent<ScreenFocus>()->panels = {toggle->panel, gm.EndMissionPanel, gm.gameOverPanel};
}

}  // namespace

// Builds with the standard settings layout; BuildWith takes another one by name.
bool MissionScene::Build(std::string_view ratingKey, int sceneIndex, platform::Engine& engine, std::string& error) {
    return BuildWith(ratingKey, sceneIndex, kSettings, engine, error);
}

// On a bad asset returns false with the message in error, before any object is created. The
// sceneIndex is the scene the Retry button loads, so it must be this mission's own.
bool MissionScene::BuildWith(std::string_view ratingKey, int sceneIndex, std::string_view settingsLayout,
                             platform::Engine& engine, std::string& error) {
    MissionAssets a;
    // The templates keep references into this record after the function returns, whereas a is gone
    // by then. Whatever a clone needs while the squad wakes must therefore go into t.
    MissionTemplates& t = engine.Record<MissionTemplates>();
    if (const AssetError problem = LoadAll(ratingKey, settingsLayout, a, t); problem.failed()) {
        error = problem.message;
        return false;
    }
    const MissionDefinition& m = a.mission;
    // Must come before a.level.Build(), which builds from the layout as the doors have left it.
    a.doors.ApplyTo(a.level);
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);

    platform::PostProcessVolume* volume = a.level.Build();
    Player* player = a.player.Spawn(a.level.playerStart, a.level.playerYaw, volume);
    platform::Transform* udcCamera = a.view.Build(*player);
    // The record outlives a mission, so the doors of an earlier build have to be dropped first.
    t.doors.clear();
    for (const DoorPrefab::Placement& placement : a.doors.doors) t.doors.push_back(a.door.Build(placement, *player, udcCamera));
    t.radio.Build();
    // Assigned whole, so nothing set for an earlier mission is carried over.
    t.people = {.player = player, .radio = &t.radio};
    t.normal = SuspectTemplate(t, EnemyType::normal);
    t.aggressive = SuspectTemplate(t, EnemyType::agressive);
    t.hostage = CivilianTemplate(t);

    // Each person has a capsule and may gain a second collider: room for twice the cast, and the squad.
    const int burstBuffer = 2 * (m.NoOfAgents() + m.NoOfHostages() + 2) + 8;
    // For 5 suspects and 2 hostages the buffer is 2 * (5 + 2 + 2) + 8 = 26. Both shared templates
    // are replaced in every build, as the size follows the mission's cast.
    GrenadePrefab::Shared(GrenadeType::flash) = a.grenades.Template(GrenadeType::flash, burstBuffer);
    GrenadePrefab::Shared(GrenadeType::smoke) = a.grenades.Template(GrenadeType::smoke, burstBuffer);

    // Holds back waking until this function returns. The grade, the bomb's timer and the settings
    // are set after MissionSetup::Build, whose own batch ends earlier, and must be in place before
    // the components wake.
    platform::ActivationBatch batch(engine);
    const MissionSetup setup = MissionSetup::Build(
        *player, m.NoOfAgents(), sceneIndex, m.bombMode ? &a.bomb : nullptr,
        [&](AIManager& manager, platform::Transform& holder) {
            // Runs inside MissionSetup::Build, where the manager and holder first exist. Storing
            // them in t is what completes the suspect and civilian templates made above.
            t.manager = &manager;
            t.weaponHolder = &holder;
            SquadSetup::House house;
            house.doors = t.doors;
            house.areas = a.areas.Build();
            // These point into the record, not at locals, because the manager clones from them
            // after this callback and BuildWith have ended.
            house.enemies = {&t.normal, &t.aggressive};
            house.hostages = {&t.hostage};
            house.noOfBangs = m.noOfBangs;
            a.squad.Build(manager, *player, holder, house);
        });
    GameManager& gm = *setup.gameManager;
    gm.ratingKey = m.ratingKey;
    // The results panel creates this label empty; the mission starts it at the top grade.
    if (gm.rating) gm.rating->text = std::string(kTopGrade);
    if (m.bombMode && gm.c4)
        if (C4* c4 = gm.c4->GetComponent<C4>()) c4->timeToExplode = m.timeToExplode;
    BuildSettings(a.settings, *player, gm);
    return true;
}

}  // namespace content
