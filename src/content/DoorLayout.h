#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/DoorPrefab.h"
#include "content/LevelLayout.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"

namespace content {

// A level's doors and the walls they stand in, kept beside the level's own file
// (levels/<name>-doors.json): the level's solids it replaces (a wall cut into jambs and lintels),
// the solids it adds (with the looks keys of the level's own: material, rooms, openings, read
// against the level's library and rooms), and where each door goes, with its leaf's material.
class DoorLayout {
public:
    std::string assetName;
    std::vector<std::string> replaces;
    std::vector<LevelLayout::Solid> solids;
    std::vector<DoorPrefab::Placement> doors;

    // Checks the names against the level they go with: every replaced solid must be one of its,
    // and the new solids and the doors must not reuse a name.
    static platform::AssetError Load(std::string_view assetName, const LevelLayout& level, DoorLayout& out);
    static platform::AssetError Read(const platform::AssetReader& file, const LevelLayout& level, DoorLayout& out);

    // The level with the replaced solids taken out and this layout's added.
    void ApplyTo(LevelLayout& level) const;
};

}  // namespace content
