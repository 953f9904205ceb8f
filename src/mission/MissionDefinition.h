#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"

// One mission as assets/missions/<ratingKey>.json describes it: the house it plays in (the
// level's layout, doors, spawn areas and, in a bomb mission, its bomb points), how many suspects
// and civilians each spawn area receives, the bomb's timer, the squad's flashbangs and the
// templates the scene is built from.
//
// Refused: a rating key that is not the file's name, a bomb mission without its bomb file or
// with no time on the timer, a bomb file in a mission that does not wait for a bomb, two
// entries for one area, and a mission with no suspect (it would end as it starts).
class MissionDefinition {
public:
    static constexpr std::string_view kFolder = "missions/";

    struct Area {
        std::string name;
        int noOfEnemies = 0;
        int noOfHostages = 0;
    };
    struct Templates {
        std::string player = "prefabs/player.json";
        std::string door = "prefabs/door.json";
        std::string underDoorView = "prefabs/underdoor.json";
        std::string suspect = "prefabs/suspect.json";
        std::string civilian = "prefabs/civilian.json";
        std::string squad = "prefabs/squad.json";
    };

    std::string assetName;
    std::string ratingKey;
    std::string layout;       // levels/<house>.json
    std::string doors;        // levels/<house>-doors.json
    std::string spawnAreas;   // levels/<house>-areas.json
    std::string bomb;         // levels/<house>-bomb.json, bomb missions only
    bool bombMode = false;
    float timeToExplode = 0.0f;
    int noOfBangs = 2;
    std::vector<Area> areas;
    Templates templates;

    // The suspects the mission waits for: GameManager's noOfAgents.
    int NoOfAgents() const;
    int NoOfHostages() const;
    const Area* FindArea(std::string_view name) const;

    static std::string AssetFor(std::string_view ratingKey);
    static platform::AssetError Load(std::string_view ratingKey, MissionDefinition& out);
    static platform::AssetError Read(const platform::AssetReader& file, std::string_view ratingKey,
                                     MissionDefinition& out);
};
