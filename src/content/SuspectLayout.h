#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/DoorLayout.h"
#include "content/SuspectPrefab.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"

namespace content {

// A level's suspects, kept beside its own file (levels/<name>-suspects.json): where each stands,
// its temperament and the doors it may open on its way, named as the level's door layout names
// them.
class SuspectLayout {
public:
    std::string assetName;
    std::vector<SuspectPrefab::Placement> suspects;

    // Every door a suspect names must be one of the layout's, and no two suspects share a name.
    static platform::AssetError Load(std::string_view assetName, const DoorLayout& doors, SuspectLayout& out);
    static platform::AssetError Read(const platform::AssetReader& file, const DoorLayout& doors, SuspectLayout& out);
};

}  // namespace content
