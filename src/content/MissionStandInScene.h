#pragma once

#include <string>
#include <string_view>

#include "platform/assets/AssetError.h"

namespace platform {
class Engine;
}

namespace content {

// What each mission index of the map selection (MissionTable) builds until its mission
// exists: its map's house (Build alone: the test room), with the mission player's settings
// panel (ui/settings.json): a button per quality preset, Save, the two sensitivity sliders and a Lobby button back to index 0,
// opened and closed by the SettingsButton. Elements wired by name: SettingsPanel,
// SensitivitySlider, AimSensitivitySlider. The layout's buttons call Settings, Panel (the
// panel's toggle) and Scenes (the Lobby button's LoadoutManager).
class MissionStandInScene {
public:
    static constexpr std::string_view kSettings = "ui/settings.json";
    static constexpr std::string_view kSuburb = "levels/suburb.json";
    static constexpr std::string_view kSuburbDoors = "levels/suburb-doors.json";
    static constexpr std::string_view kSuburbAreas = "levels/suburb-areas.json";
    static constexpr std::string_view kHospital = "levels/hospital.json";
    static constexpr std::string_view kHospitalDoors = "levels/hospital-doors.json";
    static constexpr std::string_view kHospitalAreas = "levels/hospital-areas.json";

    static bool Build(platform::Engine& engine, std::string& error);
    static bool BuildWith(std::string_view settingsLayout, platform::Engine& engine, std::string& error);
    // The same panel in a mission house, populated as the test house is: the suburb's missions
    // (indices 2 to 4) and the hospital's (5 to 7).
    static bool BuildSuburb(platform::Engine& engine, std::string& error);
    static bool BuildHospital(platform::Engine& engine, std::string& error);

private:
    static bool BuildIn(std::string_view settingsLayout, bool (*scene)(platform::Engine&, std::string&),
                        platform::Engine& engine, std::string& error);
};

}  // namespace content
