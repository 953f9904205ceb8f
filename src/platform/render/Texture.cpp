/*
 * Stores a picture as byte levels and derives the smaller ones from level 0. The constructor
 * settles the sizes and allocates level 0 alone. Once its pixels are written or changed,
 * BuildMipmaps has to run, since the lower levels do not follow by themselves. Checksum covers
 * whatever levels exist when it is called.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace platform {

namespace {

// Gives 1 for zero or negative input and 512 for 300, and stops at 16384 for larger input.
int PowerOfTwo(int v) {
    int p = 1;
    while (p < v && p < (1 << 14)) p *= 2;
    return p;
}

}  // namespace

Texture::Texture(std::string textureName, int w, int h)
    : name(std::move(textureName)), width(PowerOfTwo(w)), height(PowerOfTwo(h)) {
    levels.emplace_back(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, uint8_t{0});
}

int Texture::LevelWidth(int level) const { return std::max(1, width >> level); }
int Texture::LevelHeight(int level) const { return std::max(1, height >> level); }

// The caller keeps level below levels.size(), and x and y inside that level's own size.
const uint8_t* Texture::Pixel(int level, int x, int y) const {
    const int w = LevelWidth(level);
    return &levels[static_cast<size_t>(level)][(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
}

void Texture::BuildMipmaps() {
    if (levels.empty()) return;
    // Dropping the old chain first lets a second call rebuild it rather than append to it.
    levels.resize(1);
    int level = 0;
    while (LevelWidth(level) > 1 || LevelHeight(level) > 1) {
        const int sw = LevelWidth(level), sh = LevelHeight(level);
        const int dw = LevelWidth(level + 1), dh = LevelHeight(level + 1);
        std::vector<uint8_t> next(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
        const uint8_t* src = levels[static_cast<size_t>(level)].data();
        for (int y = 0; y < dh; ++y) {
            // The 2 x 2 block under the pixel, wrapped: a side of 1 repeats itself.
            const uint8_t* row0 = src + static_cast<size_t>((y * 2) % sh) * static_cast<size_t>(sw) * 4;
            const uint8_t* row1 = src + static_cast<size_t>((y * 2 + 1) % sh) * static_cast<size_t>(sw) * 4;
            uint8_t* out = &next[static_cast<size_t>(y) * static_cast<size_t>(dw) * 4];
            for (int x = 0; x < dw; ++x) {
                const size_t x0 = static_cast<size_t>((x * 2) % sw) * 4, x1 = static_cast<size_t>((x * 2 + 1) % sw) * 4;
                // The + 2 rounds to nearest: 0, 0, 1, 1 gives (2 + 2) / 4 = 1, where plain
                // division would give 0.
                for (size_t c = 0; c < 4; ++c)
                    out[static_cast<size_t>(x) * 4 + c] =
                        static_cast<uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
            }
        }
        levels.push_back(std::move(next));
        ++level;
    }
}

uint64_t Texture::Checksum() const {
    uint64_t h = 1469598103934665603ull;
    for (const std::vector<uint8_t>& l : levels)
        for (const uint8_t b : l) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace platform
