#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// An RGBA8 picture with its mipmap chain, made on the CPU and uploaded by the renderer once.
// Textures are meant to repeat: the chain is built by averaging 2 x 2 blocks with the indices
// wrapped at the edges, so a tileable level 0 stays tileable at every level (no seam in the
// distance). Width and height are powers of two.
class Texture {
public:
    std::string name;
    int width = 0;
    int height = 0;
    // levels[0] is the picture, each next one half the size (at least 1), down to 1 x 1; four
    // bytes a pixel, rows from the top.
    std::vector<std::vector<uint8_t>> levels;

    Texture() = default;
    // A black picture of the size, one level (sizes are raised to a power of two, at least 1).
    Texture(std::string textureName, int w, int h);

    uint8_t* Pixel(int x, int y) { return &levels[0][(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
    const uint8_t* Pixel(int level, int x, int y) const;
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;

    // Rebuilds every level below level 0 from it.
    void BuildMipmaps();
    // A 64-bit hash of every level's bytes: the same picture gives the same number on every run.
    uint64_t Checksum() const;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace platform
