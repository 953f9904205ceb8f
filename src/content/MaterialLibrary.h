#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/render/Material.h"

namespace content {

// The surface materials of assets/materials.json, by name: each names its texture (one of the
// procedural kinds, see ProceduralTextures), its tint and how many metres one repeat covers.
// Loading makes no texture: the renderer asks for each the first time it draws the material.
class MaterialLibrary {
public:
    static constexpr std::string_view kAsset = "materials.json";

    std::map<std::string, platform::MaterialPtr, std::less<>> materials;

    static platform::AssetError Load(std::string_view assetName, MaterialLibrary& out);
    static platform::AssetError Read(const platform::AssetReader& file, MaterialLibrary& out);

    // The shared material of the name; null when there is none.
    platform::MaterialPtr Find(std::string_view name) const;
};

}  // namespace content
