#pragma once

#include "platform/core/SceneRegistry.h"

namespace content {

// The scenes of the build, by build index.
//   0     the lobby (LobbyScene)
//   1     the loadout and the uniform colours (LoadoutScene)
//   2..7  the missions of the map selection (MissionTable); until they are built each is its
//         map's house (2 to 4 the suburb, 5 to 7 the hospital), populated as the test house
//         is, with a settings panel whose Lobby button goes back to 0
//   8     the furnished test room
//   9     (the squad's test house)
//   10    the test room with a bomb
class SceneTable {
public:
    static constexpr int kLobby = 0;
    static constexpr int kLoadout = 1;
    static constexpr int kTestRoom = 8;
    static constexpr int kTestHouse = 9;
    static constexpr int kBombRoom = 10;

    static void RegisterAll(platform::SceneRegistry& registry);
};

}  // namespace content
