#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace content {

// A mission of the map selection (scenes 2 to 7), built from missions/<ratingKey>.json
// (mission::MissionDefinition): the house's layout with a door prefab per door and the
// under-door view, then in the mission's order the scoreboard (GameManager, waiting for the
// sum of the areas' suspects, keyed by the rating key, holding the bomb in a bomb mission), the
// squad manager with its two officers in order, the pooler (gone with the scene), the player
// with the HUD, the settings screen, FPSDisplay and FrameCap, and the end and results panels.
// The squad manager fills the spawn areas from an inactive suspect template of each temperament
// and the civilian template as it wakes, after the scoreboard has placed the bomb.
//
// The settings screen (ui/settings.json) is the stand-alone one of the test scenes plus Abort:
// its targets are Settings, Panel (the panel's toggle) and GameManager; Abort hides the panel
// and stops the game, which shows the results on top. Elements wired by name: SettingsPanel,
// SensitivitySlider, AimSensitivitySlider, FPSText.
//
// A score of 700 or more grades "A+": grades compare by their first letter, so a later "A" or
// worse never replaces it (a letter after "F" would be replaced by any later grade).
class MissionScene {
public:
    static constexpr std::string_view kSettings = "ui/settings.json";
    static constexpr std::string_view kTopGrade = "A+";

    static bool Build(std::string_view ratingKey, int sceneIndex, platform::Engine& engine, std::string& error);
    static bool BuildWith(std::string_view ratingKey, int sceneIndex, std::string_view settingsLayout,
                          platform::Engine& engine, std::string& error);
};

}  // namespace content
