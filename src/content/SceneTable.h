#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/MissionTable.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/SceneRegistry.h"

namespace content {

// The scenes of the build, by build index, as assets/scenes.json lists them:
//   0     the lobby (LobbyScene)
//   1     the loadout and the uniform colours (LoadoutScene)
//   2..7  the six missions of the map selection (MissionScene, one missions/<ratingKey>.json each)
//   8     the furnished test room
//   9     the squad's test house
//   10    the test room with a bomb
// Each entry names its builder; a mission entry also its card (map, title, rating key, the
// level key that sells it). The lobby and loadout must sit at 0 and 1 and the missions at 2 to
// 7, since the screens' buttons load those indices; the test scenes may go anywhere else.
class SceneTable {
public:
    static constexpr std::string_view kAsset = "scenes.json";
    static constexpr int kLobby = 0;
    static constexpr int kLoadout = 1;
    static constexpr int kTestRoom = 8;
    static constexpr int kTestHouse = 9;
    static constexpr int kBombRoom = 10;

    enum class Builder { Lobby, Loadout, Mission, TestRoom, TestHouse, BombRoom };

    struct Entry {
        int index = 0;
        std::string name;
        Builder builder = Builder::Lobby;
        MissionTable::Mission mission;   // a mission's card
    };
    struct List {
        std::vector<Entry> scenes;
        std::vector<MissionTable::Mission> Missions() const;
    };

    static platform::AssetError Load(std::string_view assetName, List& out);
    static platform::AssetError Read(const platform::AssetReader& file, List& out);

    // Registers the shipped list's scenes (and makes its missions the map selection's cards);
    // a bad list registers nothing and returns its line.
    static platform::AssetError RegisterAll(platform::SceneRegistry& registry);
    static void Register(const List& list, platform::SceneRegistry& registry);
};

}  // namespace content
