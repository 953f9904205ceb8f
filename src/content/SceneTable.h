#pragma once

#include <span>
#include <string_view>

#include "platform/core/SceneRegistry.h"

namespace content {

// The scenes of the build, by build index.
//   0     the lobby (LobbyScene)
//   1     the loadout and the uniform colours (LoadoutScene)
//   2..7  the missions of the map selection (MissionTable); until they are built each is the
//         test room with a settings panel whose Lobby button goes back to 0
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

    // The files a mission's house is built from, by the scene that builds it: what
    // `--check-levels` checks and `--level-preview` draws. A scene with no entry is no
    // mission house (the lobby, the loadout, the test room and its stand-ins). The bomb's
    // file is empty in a mission without one.
    struct Level {
        int sceneIndex;
        std::string_view level;
        std::string_view doors;
        std::string_view areas;
        std::string_view bomb;
    };
    static std::span<const Level> Levels();
    static const Level* LevelOf(int sceneIndex);
};

}  // namespace content
