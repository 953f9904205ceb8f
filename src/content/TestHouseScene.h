#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace content {

// The test house, scene 9: twelve rooms in a four by three grid joined by seventeen doors (on both
// axes, some with turned roots; the inner rooms are reached only through others), the player in
// the first room with the squad behind him, and a spawn area in every other room. The squad's
// set-up fills the areas from the suspect and civilian templates and draws each door's lock.
// Made by scripts/make_testhouse.py.
class TestHouseScene {
public:
    static constexpr std::string_view kLevel = "levels/testhouse.json";
    static constexpr std::string_view kDoors = "levels/testhouse-doors.json";
    static constexpr std::string_view kAreas = "levels/testhouse-areas.json";
    static constexpr std::string_view kPlayer = "prefabs/player.json";
    static constexpr std::string_view kDoor = "prefabs/door.json";
    static constexpr std::string_view kUnderDoorView = "prefabs/underdoor.json";
    static constexpr std::string_view kSuspect = "prefabs/suspect.json";
    static constexpr std::string_view kSquad = "prefabs/squad.json";

    static bool Build(platform::Engine& engine, std::string& error);
};

}  // namespace content
