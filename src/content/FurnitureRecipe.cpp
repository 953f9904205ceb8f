/*
 * Reads a furniture recipe into a list of parts and works out the floor area its solid parts
 * cover. A caller checks a name with ValidName, turns it into a file with AssetFor and passes that
 * to Load, which opens it and leaves the work to Read. Read fills a local recipe, reports faults
 * through the readers and hands the result over at the end.
 */
#include "content/FurnitureRecipe.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/assets/Assets.h"

namespace content {

namespace {

using platform::AssetReader;

// A piece fits in a room.
constexpr platform::AssetLimits kOffset{.min = -10.0, .max = 10.0};
// The lower limit is above zero, so a solid part that passes has a footprint with some area.
constexpr platform::AssetLimits kExtent{.min = 0.005, .max = 10.0};

}  // namespace

// Plain ASCII ranges keep the answer independent of the locale. Dots and slashes are refused, so
// the path AssetFor makes stays within furniture/.
bool FurnitureRecipe::ValidName(std::string_view recipe) {
    if (recipe.empty() || recipe.size() > 64) return false;
    return std::all_of(recipe.begin(), recipe.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Does no checking itself, so ValidName comes first: "bed_01" gives "furniture/bed_01.json".
std::string FurnitureRecipe::AssetFor(std::string_view recipe) { return "furniture/" + std::string(recipe) + ".json"; }

platform::AssetError FurnitureRecipe::Read(const AssetReader& file, const MaterialLibrary& library, FurnitureRecipe& out) {
    FurnitureRecipe recipe;
    recipe.assetName = file.file();
    recipe.surface = static_cast<LevelLayout::Surface>(
        file.EnumOr("surface", {"none", "metal", "wood", "concrete", "flesh"}, static_cast<int>(LevelLayout::Surface::None)));
    const AssetReader parts = file.Array("parts");
    if (parts.ok() && parts.size() == 0) parts.Fail("needs at least one part");
    if (parts.size() > kMaxParts) parts.Fail("at most " + std::to_string(kMaxParts) + " parts");
    bool anySolid = false;
    // The bounds start inside out, so the first solid part replaces both ends.
    platform::Vector3 lo{1e9f, 0.0f, 1e9f}, hi{-1e9f, 0.0f, -1e9f};
    for (int i = 0; i < parts.size() && file.ok(); ++i) {
        const AssetReader p = parts.At(i).AsObject();
        Piece part;
        part.name = p.String("name");
        if (p.ok() && part.name.empty()) p.Fail("name", "must not be empty");
        part.solid = p.BoolOr("solid", true);
        part.sphere = p.EnumOr("shape", {"box", "sphere"}, 0) == 1;
        // A missing "solid" key reads as true, so a sphere has to say false itself.
        if (p.ok() && part.sphere && part.solid) p.Fail("shape", "a sphere is drawn only: give it \"solid\": false");
        part.position = p.Vector3("position", kOffset);
        part.size = p.Vector3("size", kExtent);
        part.color = p.ColorOr("color", platform::Color::white());
        part.material = p.StringOr("material", "");
        if (p.ok() && !part.material.empty() && !library.materials.empty() && !library.Find(part.material))
            p.Fail("material", "no material is named \"" + part.material + "\" in the level's materials");
        // Compares with the parts already stored, so the later of two equal names is the one
        // reported.
        for (const Piece& other : recipe.parts)
            if (p.ok() && other.name == part.name) p.Fail("name", "another part is named \"" + part.name + "\"");
        if (part.solid) {
            anySolid = true;
            // A part at x 1.0 with size 0.4 widens the bounds to take in 0.8 to 1.2.
            lo.x = std::min(lo.x, part.position.x - part.size.x * 0.5f);
            lo.z = std::min(lo.z, part.position.z - part.size.z * 0.5f);
            hi.x = std::max(hi.x, part.position.x + part.size.x * 0.5f);
            hi.z = std::max(hi.z, part.position.z + part.size.z * 0.5f);
        }
        recipe.parts.push_back(std::move(part));
    }
    // Furniture is something to walk around and take cover behind.
    if (file.ok() && !anySolid) parts.Fail("needs at least one solid part");
    // Without a solid part the bounds are still inside out and would give a size of about -2e9.
    // Solid parts spanning x -0.5 to 1.5 give centre 0.5 and size 2.0.
    if (anySolid) {
        recipe.footprintCentre = {(lo.x + hi.x) * 0.5f, 0.0f, (lo.z + hi.z) * 0.5f};
        recipe.footprintSize = {hi.x - lo.x, 0.0f, hi.z - lo.z};
    }
    return file.FinishInto(recipe, out);
}

platform::AssetError FurnitureRecipe::Load(std::string_view assetName, const MaterialLibrary& library, FurnitureRecipe& out) {
    return Read(platform::Assets::Open(assetName), library, out);
}

}  // namespace content
