#pragma once

#include <string>
#include <string_view>

#include "platform/assets/AssetReader.h"

namespace platform {

// Where the game's data lives. Assets are named by their path relative to the root
// ("layers.json", "prefabs/player.json"), never by an absolute path, and a name can never
// reach outside the root: a level that names its controller can only name another asset.
class Assets {
public:
    // The root starts as the source tree's assets/ folder (ROOMCLEAR_SOURCE_ASSETS); tests
    // and installed builds point it elsewhere. An empty dir restores that default.
    static void SetRoot(std::string_view dir);
    static const std::string& Root();
    static const char* DefaultRoot() { return ROOMCLEAR_SOURCE_ASSETS; }

    // Turns an asset name into a file path under the root. Refuses empty names, absolute
    // names and names with a ".." part; on refusal returns false and says why in problem.
    static bool Resolve(std::string_view name, std::string& fullPath, std::string& problem);

    // Reads and parses an asset. A refused name, a missing file or bad JSON gives a reader
    // that has already failed with "name: (file): problem"; reads from it return defaults.
    static AssetReader Open(std::string_view name);
};

}  // namespace platform
