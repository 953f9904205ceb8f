#pragma once

#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace content {

// The furnished test room: a floor, walls, a ramp up to a ledge to fall from, a step and a few
// boxes, lit by a directional light, with a global post-processing volume and the mission
// player at its start point. It stands in as the first scene until the lobby exists.
class TestRoomScene {
public:
    static constexpr std::string_view kLevel = "levels/testroom.json";
    static constexpr std::string_view kPlayer = "prefabs/player.json";

    // Loads every asset first and creates nothing unless all of them are good; otherwise
    // returns false with the first bad asset's line in error.
    static bool Build(platform::Engine& engine, std::string& error);
};

}  // namespace content
