#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/assets/AssetError.h"

namespace platform {

// The 32 named physics layers. The names come from assets/layers.json; until that is loaded
// (or when it fails to load) the engine's built-in table is used, which holds the same
// names. A mask has bit n set for layer n: mask 1 is layer 0 "Default".
class LayerMask {
public:
    static constexpr int kLayerCount = 32;

    // Index of a named layer, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" for an unnamed or out-of-range index.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
    }

    // Loads the layer table from the asset "layers.json". On a bad asset the table is left
    // as it was and the error says what is wrong.
    static AssetError Load();
    // Loads from text (tests, tools); displayName names the file in the error line.
    static AssetError LoadFromString(std::string_view json, std::string_view displayName);
    // Back to the built-in table (tests).
    static void ResetToBuiltIn();
};

}  // namespace platform
