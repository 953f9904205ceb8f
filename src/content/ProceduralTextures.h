#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace content {

// The game's surface textures, made from code: wood planks, floor tiles, plaster, carpet,
// linoleum, concrete, grass and fabric, and the soft blob that darkens the floor under furniture. A name is a kind, optionally followed by a variant after
// a colon ("wood", "wood:attic"); the variant changes the seed, so two floors of the same kind
// need not match. Every picture is seeded by its name alone (never by the game's random numbers)
// and worked out in integers, so it is the same bytes on every run and machine; each one tiles
// without a seam and so do its mip levels.
class ProceduralTextures {
public:
    static constexpr int kSize = 256;

    // The kinds there are.
    static const std::vector<std::string_view>& Kinds();
    static bool Knows(std::string_view name);

    // Made at first use and shared while anything holds it (the renderer uploads it once and
    // keeps only the GPU copy, so the bytes do not stay for the run); null for a name of no
    // known kind. This is the renderer's texture source.
    static platform::TexturePtr Get(std::string_view name);
    // A fresh picture, bypassing the cache (tests, benchmarks).
    static platform::TexturePtr Make(std::string_view name);
};

}  // namespace content
