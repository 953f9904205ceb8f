#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/SwatPrefab.h"
#include "content/UiLayout.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/CheckedFields.h"
#include "platform/core/Prefab.h"
#include "platform/math/Vector3.h"
#include "squad/AIManager.h"
#include "squad/AiSpawner.h"

namespace platform {
class Transform;
}  // namespace platform
class DoorMain;
class Player;

namespace content {

// The squad of a mission as assets/prefabs/squad.json describes it: the manager's values (timings,
// the command ray, volumes, the eleven voice sets), the officer prefab, the order boxes' layout,
// and where the two officers stand from the player's start (in the start's frame).
//
//   SquadUI (canvas)   the command-mode button, the entrance, interaction, open and breach boxes,
//                      and the door orders shown with the open or breach box (SquadOrderUI)
//   swat0, swat1       the officers (SwatPrefab)
//
// Build runs inside the mission's set-up, before the manager wakes: the manager then registers
// and fills the house with everything in place.
class SquadSetup {
public:
    std::string assetName;
    SwatPrefab officer;
    UiLayout ui;
    platform::Vector3 offsets[2] = {{-0.9f, 0.0f, -1.6f}, {0.9f, 0.0f, -1.6f}};

    // What a level gives the squad beyond the player: its doors, its spawn areas and the
    // templates the set-up clones onto them.
    struct House {
        std::span<DoorMain* const> doors;
        std::vector<AiSpawner> areas;
        std::vector<const platform::Prefab*> enemies;
        std::vector<const platform::Prefab*> hostages;
        int noOfBangs = -1;   // the mission's flashbangs; below 0 the squad file's
    };

    static platform::AssetError Load(std::string_view assetName, SquadSetup& out);
    static platform::AssetError Read(const platform::AssetReader& file, SquadSetup& out);

    void Build(AIManager& manager, Player& player, platform::Transform& weaponHolder, const House& house) const;

private:
    platform::CheckedFields<AIManager> manager_;
};

}  // namespace content
