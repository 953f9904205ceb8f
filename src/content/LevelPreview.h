#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "platform/math/Vector3.h"

namespace platform {
class Engine;
}

namespace content {

// A mission's house seen from above, drawn on the CPU at 32 pixels a metre, north (+z) up:
// floors, the navigation mesh, walls and furniture, door leaves, the doors' side volumes,
// stack-up points, entrance boxes and links, the spawn, bomb and start points. With a seed the
// scene is built with it and its draws are drawn too: the suspects, civilians and officers
// where the set-up placed them, the doors it locked and the bomb where it went.
//
// Nothing in the picture depends on the clock or the machine: the same house and seed give
// the same pixels.
class LevelPreview {
public:
    static constexpr int kPixelsPerMetre = 32;
    // The largest picture drawn, in pixels a side.
    static constexpr int kMaxSide = 8192;

    struct Rgb {
        uint8_t r, g, b;
        bool operator==(const Rgb&) const = default;
    };
    static constexpr Rgb kBackground{24, 26, 30};
    static constexpr Rgb kFloor{120, 112, 98};
    static constexpr Rgb kMesh{96, 150, 104};
    static constexpr Rgb kSolid{52, 52, 58};
    static constexpr Rgb kLeaf{150, 96, 44};
    static constexpr Rgb kLockedLeaf{214, 40, 40};
    static constexpr Rgb kPositiveVolume{70, 130, 230};
    static constexpr Rgb kNegativeVolume{232, 150, 50};
    static constexpr Rgb kEntrance{200, 200, 200};
    static constexpr Rgb kLink{245, 245, 245};
    static constexpr Rgb kNegativeSet{60, 220, 220};
    static constexpr Rgb kPositiveSet{220, 80, 220};
    static constexpr Rgb kSpawn{240, 220, 60};
    static constexpr Rgb kBombPoint{235, 60, 60};
    static constexpr Rgb kStart{60, 235, 90};
    static constexpr Rgb kSuspect{200, 20, 20};
    static constexpr Rgb kCivilian{255, 245, 170};
    static constexpr Rgb kOfficer{40, 90, 255};
    static constexpr Rgb kBomb{255, 0, 0};

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // top row first
        float left = 0.0f;          // world x of the left edge
        float top = 0.0f;           // world z of the top edge

        // The pixel a world point falls in (column, row); may lie outside the picture.
        int Column(platform::Vector3 p) const;
        int Row(platform::Vector3 p) const;
        Rgb At(int column, int row) const;
    };

    // Builds the level's scene in an engine of its own (seeded with seed, or 1 without) and
    // draws it. False with the scene's one line when it fails to build.
    static bool Draw(const SceneTable::Level& level, bool seeded, uint64_t seed, Picture& out, std::string& error);
    // Draws the scene the engine holds, built and baked; population adds the set-up's draws.
    // False when the house is larger than the picture may be.
    static bool DrawScene(platform::Engine& engine, bool population, Picture& out, std::string& error);
};

}  // namespace content
