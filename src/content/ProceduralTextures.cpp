#include "content/ProceduralTextures.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

constexpr int kSize = ProceduralTextures::kSize;

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

uint32_t Hash(int x, int y, uint32_t seed) {
    return Hash(static_cast<uint32_t>(x) * 0x9e3779b1U ^ Hash(static_cast<uint32_t>(y) + seed * 0x85ebca6bU));
}

uint32_t SeedOf(std::string_view name) {
    uint32_t h = 2166136261U;
    for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619U;
    return h;
}

// Value noise on a lattice of cells x cells over the whole picture, wrapping at its edges:
// 0..255. Works in integers so every machine makes the same bytes. The lattice's values and
// each column's and row's cell and weight are worked out once per picture, not per pixel.
class Noise {
public:
    Noise(int cellsX, int cellsY, uint32_t seed) : cellsX_(cellsX), lattice_(static_cast<size_t>(cellsX * cellsY)) {
        for (int iy = 0; iy < cellsY; ++iy)
            for (int ix = 0; ix < cellsX; ++ix)
                lattice_[static_cast<size_t>(iy * cellsX + ix)] = static_cast<uint8_t>(Hash(ix, iy, seed) & 255U);
        Axis(cellsX, columns_);
        Axis(cellsY, rows_);
    }

    int At(int x, int y) const {
        const Step& cx = columns_[static_cast<size_t>(x)];
        const Step& cy = rows_[static_cast<size_t>(y)];
        const uint8_t* row0 = &lattice_[static_cast<size_t>(cy.cell * cellsX_)];
        const uint8_t* row1 = &lattice_[static_cast<size_t>(cy.next * cellsX_)];
        const int top = row0[cx.cell] * (256 - cx.weight) + row0[cx.next] * cx.weight;
        const int bottom = row1[cx.cell] * (256 - cx.weight) + row1[cx.next] * cx.weight;
        return (top * (256 - cy.weight) + bottom * cy.weight) >> 16;
    }

private:
    struct Step {
        int cell, next, weight;
    };
    // Each pixel's cell along one side, the next cell (wrapped) and the smoothstep weight 0..256.
    static void Axis(int cells, std::array<Step, kSize>& out) {
        const int span = kSize / cells;
        for (int p = 0; p < kSize; ++p) {
            const int t = (p % span) * 256 / span;
            out[static_cast<size_t>(p)] = {p / span, (p / span + 1) % cells, t * t * (768 - 2 * t) / 65536};
        }
    }

    int cellsX_;
    std::vector<uint8_t> lattice_;
    std::array<Step, kSize> columns_{}, rows_{};
};

// Octaves of noise from cells x cells up, each twice as fine and half as strong: 0..255.
class Fractal {
public:
    Fractal(int cells, int octaves, uint32_t seed) {
        int amp = 256;
        for (int o = 0; o < octaves && (cells << o) <= kSize; ++o) {
            octaves_.emplace_back(cells << o, cells << o, seed + static_cast<uint32_t>(o) * 7919U);
            amps_.push_back(amp);
            weight_ += amp;
            amp /= 2;
        }
    }

    int At(int x, int y) const {
        int sum = 0;
        for (size_t o = 0; o < octaves_.size(); ++o) sum += octaves_[o].At(x, y) * amps_[o];
        return weight_ ? sum / weight_ : 128;
    }

private:
    std::vector<Noise> octaves_;
    std::vector<int> amps_;
    int weight_ = 0;
};

struct Rgb {
    int r, g, b;
};

// a + (b - a) * t / 255
Rgb Mix(Rgb a, Rgb b, int t) {
    t = std::clamp(t, 0, 255);
    return {a.r + (b.r - a.r) * t / 255, a.g + (b.g - a.g) * t / 255, a.b + (b.b - a.b) * t / 255};
}

Rgb Shade(Rgb c, int percent) { return {c.r * percent / 100, c.g * percent / 100, c.b * percent / 100}; }

void Put(platform::Texture& t, int x, int y, Rgb c) {
    uint8_t* p = t.Pixel(x, y);
    p[0] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
    p[3] = 255;
}

// Rows of planks eight to the picture, each broken at its own places, with grain along them.
void Wood(platform::Texture& t, uint32_t seed) {
    constexpr int kPlank = kSize / 8;
    const Fractal rings(4, 3, seed + 11U);
    const Noise streaks(4, 128, seed + 5U), dark(64, 64, seed + 3U);
    for (int y = 0; y < kSize; ++y) {
        // Rows start half a plank in, so no joint lies on the picture's edge.
        const int row = ((y + kPlank / 2) / kPlank) % 8, inRow = (y + kPlank / 2) % kPlank;
        const int joint = 8 + static_cast<int>(Hash(row, 0, seed) % 112);
        for (int x = 0; x < kSize; ++x) {
            const int along = (x - joint + kSize) % kSize;
            const int piece = along < kSize / 2 ? 0 : 1;
            const int tone = static_cast<int>(Hash(row, piece + 1, seed) % 40);
            // Grain: noise stretched along the plank, folded into bands.
            const int grain = rings.At(x, y) + streaks.At(x, y) / 2 + inRow * 2;
            const int band = std::abs(((grain * 2) % 48) - 24);
            Rgb c = Mix({158, 104, 60}, {108, 64, 34}, band * 5 + tone * 2);
            c = Mix(c, {80, 48, 26}, dark.At(x, y) / 6);
            const bool gap = inRow == 0 || along == 0 || along == kSize / 2;
            Put(t, x, y, gap ? Shade(c, 45) : inRow == 1 ? Shade(c, 80) : c);
        }
    }
}

// Square tiles four to the picture with grout between them.
void Tiles(platform::Texture& t, uint32_t seed) {
    constexpr int kTile = kSize / 4;
    const Fractal mottle(16, 2, seed);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Offset half a tile so the grout lies inside the picture, not on its edge.
            const int ox = (x + kTile / 2) % kSize, oy = (y + kTile / 2) % kSize;
            const int tx = ox / kTile, ty = oy / kTile;
            const bool grout = ox % kTile < 3 || oy % kTile < 3;
            const int tone = static_cast<int>(Hash(tx, ty, seed) % 24);
            const Rgb base = ((tx + ty) % 2) ? Rgb{222, 218, 206} : Rgb{178, 172, 160};
            Rgb c = Mix(base, {140, 136, 128}, tone + mottle.At(x, y) / 10);
            Put(t, x, y, grout ? Rgb{96, 94, 90} : c);
        }
}

void Plaster(platform::Texture& t, uint32_t seed) {
    const Fractal cloud(8, 5, seed);
    const Noise specks(128, 128, seed + 1U);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int n = cloud.At(x, y);
            const int speck = specks.At(x, y) > 236 ? 12 : 0;
            const int v = 214 + (n - 128) / 6 - speck;
            Put(t, x, y, {v, v - 3, v - 8});
        }
}

// A dense pile with a woven diamond pattern across it.
void Carpet(platform::Texture& t, uint32_t seed) {
    const Noise tufts(128, 128, seed);
    const Fractal wear(8, 2, seed + 9U);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int pile = tufts.At(x, y) / 3 + wear.At(x, y) / 4;
            const int dx = std::abs((x % 64) - 32), dy = std::abs((y % 64) - 32);
            const bool diamond = dx + dy > 20 && dx + dy < 26;
            const Rgb c = diamond ? Rgb{196, 160, 92} : Rgb{132, 38, 40};
            Put(t, x, y, Shade(c, 70 + pile * 30 / 128));
        }
}

// A smooth sheet with small flecks of a darker and a lighter colour.
void Linoleum(platform::Texture& t, uint32_t seed) {
    const Fractal sheet(4, 3, seed + 1U);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint32_t h = Hash(x, y, seed) % 100;
            Rgb c = Mix({188, 196, 180}, {160, 170, 150}, sheet.At(x, y));
            if (h < 4) c = {96, 102, 90};
            else if (h < 7) c = {236, 236, 226};
            Put(t, x, y, c);
        }
}

void Concrete(platform::Texture& t, uint32_t seed) {
    const Fractal cloud(4, 6, seed);
    const Noise pits(64, 64, seed + 2U);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int n = cloud.At(x, y);
            const bool pit = pits.At(x, y) > 226;
            const int v = 128 + (n - 128) / 2 - (pit ? 30 : 0);
            Put(t, x, y, {v, v, v - 4});
        }
}

// Blades: noise stretched upright over patches of light and dark green.
void Grass(platform::Texture& t, uint32_t seed) {
    const Noise stems(128, 16, seed);
    const Fractal patches(4, 3, seed + 4U);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int blades = stems.At(x, y);
            const int patch = patches.At(x, y);
            Rgb c = Mix({56, 104, 38}, {104, 150, 60}, patch);
            c = Shade(c, 70 + blades * 40 / 255);
            Put(t, x, y, c);
        }
}

// A plain weave: threads over and under in a checker of four pixels.
void Fabric(platform::Texture& t, uint32_t seed) {
    const Noise warpSlub(64, 8, seed), weftSlub(8, 64, seed);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool warp = ((x / 4) + (y / 4)) % 2 == 0;
            const int along = warp ? y % 4 : x % 4;
            const int thread = along == 0 || along == 3 ? 82 : 100;
            const int slub = (warp ? warpSlub : weftSlub).At(x, y) / 12;
            const Rgb c = warp ? Rgb{150, 150, 162} : Rgb{122, 124, 138};
            Put(t, x, y, Shade({c.r + slub, c.g + slub, c.b + slub}, thread));
        }
}

// Contact darkening under a piece of furniture: opaque in the middle, fading to nothing at the
// edges (white, so the material's colour says how dark). Clear at every edge, so it "tiles" too.
void Blob(platform::Texture& t, uint32_t seed) {
    (void)seed;
    constexpr int kHalf = kSize / 2;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance from the middle in a rounded square, 0 .. 256 at the edge.
            const int dx = std::abs(x * 2 + 1 - kSize) * 128 / kHalf, dy = std::abs(y * 2 + 1 - kSize) * 128 / kHalf;
            const int d = std::max(dx, dy) * 3 / 4 + std::min(dx, dy) / 4;
            const int a = d < 150 ? 255 : d >= 250 ? 0 : (250 - d) * (250 - d) * 255 / (100 * 100);
            uint8_t* p = t.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a);
        }
}

using Painter = void (*)(platform::Texture&, uint32_t);

struct Kind {
    std::string_view name;
    Painter paint;
};

constexpr Kind kKinds[] = {{"wood", Wood},         {"tiles", Tiles},       {"plaster", Plaster}, {"carpet", Carpet},
                           {"linoleum", Linoleum}, {"concrete", Concrete}, {"grass", Grass},     {"fabric", Fabric},
                           {"blob", Blob}};

Painter PainterOf(std::string_view name) {
    const std::string_view kind = name.substr(0, name.find(':'));
    for (const Kind& k : kKinds)
        if (k.name == kind) return k.paint;
    return nullptr;
}

}  // namespace

const std::vector<std::string_view>& ProceduralTextures::Kinds() {
    static const std::vector<std::string_view> kinds = [] {
        std::vector<std::string_view> v;
        for (const Kind& k : kKinds) v.push_back(k.name);
        return v;
    }();
    return kinds;
}

bool ProceduralTextures::Knows(std::string_view name) { return PainterOf(name) != nullptr; }

platform::TexturePtr ProceduralTextures::Make(std::string_view name) {
    const Painter paint = PainterOf(name);
    if (!paint) return nullptr;
    auto texture = std::make_shared<platform::Texture>(std::string(name), kSize, kSize);
    paint(*texture, SeedOf(name));
    texture->BuildMipmaps();
    return texture;
}

platform::TexturePtr ProceduralTextures::Get(std::string_view name) {
    // Held weakly: the renderer keeps its GPU copy and lets the bytes go, so a picture lives only
    // while something uses it (the same one to every user meanwhile).
    static std::map<std::string, std::weak_ptr<const platform::Texture>, std::less<>> cache;
    const auto found = cache.find(name);
    if (found != cache.end())
        if (platform::TexturePtr alive = found->second.lock()) return alive;
    platform::TexturePtr made = Make(name);
    if (made) cache.insert_or_assign(std::string(name), made);
    return made;
}

}  // namespace content
