#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/LevelLayout.h"
#include "content/MaterialLibrary.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace content {

// A piece of furniture as assets/furniture/<recipe>.json builds it from primitives: boxes (and
// drawn spheres) around the piece's origin on the floor, +z its front. Solid parts become the
// level's solids (a collider that stops walking, shots and sight, an obstacle to the navmesh);
// the others are drawn only (legs, cushions, pillows). A level places a recipe by name,
// position and yaw, as often as it likes.
class FurnitureRecipe {
public:
    struct Piece {
        std::string name;
        bool solid = true;
        bool sphere = false;          // drawn parts only: a sphere has no collider
        platform::Vector3 position;   // centre, from the piece's origin
        platform::Vector3 size{1.0f, 1.0f, 1.0f};
        platform::Color color = platform::Color::white();
        std::string material;         // from the level's library; empty: a plain material of the colour
    };

    // A recipe is a handful of boxes; one with more is a mistake.
    static constexpr int kMaxParts = 48;

    std::string assetName;
    LevelLayout::Surface surface = LevelLayout::Surface::None;   // what a shot into a solid part meets
    std::vector<Piece> parts;
    // The solid parts' bounds on the floor plan, from the origin (the contact shadow's foot).
    platform::Vector3 footprintCentre;
    platform::Vector3 footprintSize;

    // A recipe's file from its name: letters, digits, '_' and '-' only, so a layout names a
    // recipe and never a path.
    static bool ValidName(std::string_view recipe);
    static std::string AssetFor(std::string_view recipe);

    // Piece materials are checked against the library when it holds any.
    static platform::AssetError Load(std::string_view assetName, const MaterialLibrary& library, FurnitureRecipe& out);
    static platform::AssetError Read(const platform::AssetReader& file, const MaterialLibrary& library,
                                     FurnitureRecipe& out);
};

}  // namespace content
