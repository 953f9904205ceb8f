#pragma once

#include <cstdint>
#include <string_view>

#include "platform/assets/AssetReader.h"

namespace content {

// Layers and layer masks as assets write them: by the names of assets/layers.json, never by
// number, so renumbering a layer cannot silently change what a shot or a probe sees.
class LayerNames {
public:
    // "layer": "Player"; an absent key gives the fallback. An unknown name is refused.
    static int ReadLayer(const platform::AssetReader& parent, std::string_view key, int fallback);
    // "shootableMask": ["Default", "Door"]; an absent key gives the fallback.
    static uint32_t ReadMask(const platform::AssetReader& parent, std::string_view key, uint32_t fallback);
    // The layer of a name that must exist (builders use the names the game itself relies on).
    static int Require(std::string_view name);
};

}  // namespace content
