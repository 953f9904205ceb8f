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
// of each temperament waits behind the doors, and a civilian stands in each annex, with the
// mission's scoreboard, panels, squad manager, pooler, radio and grenade templates; the end
// panel shows once both suspects are dealt with (and, in the bomb room, the bomb is defused).
class TestRoomScene {
public:
    static constexpr std::string_view kLevel = "levels/testroom.json";
    static constexpr std::string_view kPlayer = "prefabs/player.json";
    static constexpr std::string_view kDoors = "levels/testroom-doors.json";
    static constexpr std::string_view kDoor = "prefabs/door.json";
    static constexpr std::string_view kUnderDoorView = "prefabs/underdoor.json";
    static constexpr std::string_view kSuspects = "levels/testroom-suspects.json";
    static constexpr std::string_view kSuspect = "prefabs/suspect.json";
    static constexpr std::string_view kCivilians = "levels/testroom-civilians.json";
    static constexpr std::string_view kCivilian = "prefabs/civilian.json";
    static constexpr std::string_view kBomb = "levels/testroom-bomb.json";

    // Loads every asset first and creates nothing unless all of them are good; otherwise
    // returns false with the first bad asset's line in error.
    static bool Build(platform::Engine& engine, std::string& error);
    // The same room with a bomb ticking at one of its bomb points: the mission ends once every
    // suspect is dealt with and the bomb is defused.
    static bool BuildBombRoom(platform::Engine& engine, std::string& error);

private:
    static bool BuildRoom(platform::Engine& engine, bool withBomb, int sceneIndex, std::string& error);
};

}  // namespace content
