#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace content {

// The furnished test room: a floor, walls, a ramp up to a ledge to fall from, a step and a few
// boxes, lit by a directional light, with a global post-processing volume and the mission
// player at its start point. North of it lie two more rooms behind three doors (a plain one, a
// locked one, and one in a north-south wall), with the mission's under-door view. A suspect
// of each temperament waits behind the doors, with the mission's scoreboard, panels, squad
// manager and pooler; the end panel shows once both are dealt with. It stands in
// as the first scene until the lobby exists.
class TestRoomScene {
public:
    static constexpr std::string_view kLevel = "levels/testroom.json";
    static constexpr std::string_view kPlayer = "prefabs/player.json";
    static constexpr std::string_view kDoors = "levels/testroom-doors.json";
    static constexpr std::string_view kDoor = "prefabs/door.json";
    static constexpr std::string_view kUnderDoorView = "prefabs/underdoor.json";
    static constexpr std::string_view kSuspects = "levels/testroom-suspects.json";
    static constexpr std::string_view kSuspect = "prefabs/suspect.json";
    static constexpr std::string_view kSquad = "prefabs/squad.json";

    // Loads every asset first and creates nothing unless all of them are good; otherwise
    // returns false with the first bad asset's line in error.
    static bool Build(platform::Engine& engine, std::string& error);
};

}  // namespace content
