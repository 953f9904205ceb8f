/*
 * Turns a level asset into a LevelLayout value, and that value into scene objects. Read fills a
 * local layout in a fixed order: the material library and room names first, because the pieces are
 * checked against them, then solids and decor, then furniture, whose recipe parts are appended to
 * both lists. The caller's layout is replaced only when the file, its library and its recipes have
 * all read without error. Build walks the finished lists, parents the pieces to one geometry node,
 * marks the solids for navigation, and sets up ambient light, sun and post-processing, the last as
 * the volume it returns.
 */
#include "content/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "content/FurnitureRecipe.h"
#include "content/Primitives.h"
#include "platform/assets/Assets.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/PostProcessVolume.h"
#include "player/ImpactSelector.h"

namespace content {

namespace {

using platform::AssetReader;

// A level fits in a few hundred metres; anything beyond is a typo.
constexpr platform::AssetLimits kWorld{.min = -500.0, .max = 500.0};
// The lower bound keeps sizes above zero, which MeshWithOpenings relies on when it divides by a
// solid's length and height.
constexpr platform::AssetLimits kExtent{.min = 0.01, .max = 500.0};

// Room masks are 32 bits wide and room r takes bit r + 1, so 31 rooms fill bits 1 to 31.
constexpr int kMaxRooms = 31;   // bit 0 of a mask is outdoors

// The "rooms" a piece stands in as a mask; absent: every room (and outdoors).
uint32_t ReadRooms(const AssetReader& piece, const std::vector<std::string>& rooms) {
    // An empty list counts the same as an absent one: all bits are set, so no piece can be written
    // that shows in no room.
    const AssetReader list = piece.OptionalArray("rooms");
    if (list.size() == 0) return ~0u;
    uint32_t mask = 0;
    for (int i = 0; i < list.size(); ++i) {
        const std::string name = list.At(i).AsString();
        if (name == "outdoors") {
            mask |= 1u;
            continue;
        }
        int index = -1;
        for (size_t r = 0; r < rooms.size(); ++r)
            if (rooms[r] == name) index = static_cast<int>(r);
        if (index < 0 && piece.ok()) list.At(i).Fail("no room is named \"" + name + "\" in the level's rooms");
        // With rooms "hall" and "kitchen", the name "kitchen" has index 1 and sets bit 2, value 4;
        // listing "outdoors" beside it gives 5. Naming a room twice changes nothing.
        if (index >= 0) mask |= 1u << (index + 1);
    }
    return mask;
}

// Reads the holes cut through a solid. The solid's size must already be filled in, since the
// checks measure against it.
void ReadOpenings(const AssetReader& s, LevelLayout::Solid& solid) {
    const AssetReader list = s.OptionalArray("openings");
    // The openings run along the longer horizontal side, x on a tie. MeshWithOpenings repeats this
    // choice and must keep the same rule, or holes checked against one face would be cut in the
    // other.
    const bool alongX = solid.size.x >= solid.size.z;
    const float length = alongX ? solid.size.x : solid.size.z;
    for (int i = 0; i < list.size(); ++i) {
        const AssetReader o = list.At(i).AsObject();
        const platform::Vector2 at = o.Vector2("at", kWorld);
        const platform::Vector2 size = o.Vector2("size", kExtent);
        // Both coordinates are the opening's centre, measured from the solid's centre.
        LevelLayout::Solid::Opening opening{at.x, at.y, size.x, size.y};
        // Inside the box, and apart from the others, so the pieces around them are boxes.
        const bool inside = std::abs(at.x) + size.x * 0.5f < length * 0.5f - 1e-3f &&
                            std::abs(at.y) + size.y * 0.5f <= solid.size.y * 0.5f + 1e-3f;
        // The ends are strict and the height is not: an opening must leave some wall on either
        // side but may reach the top or bottom edge. In a wall 4 long and 3 high, a doorway 1 wide
        // and 2 high at (0, -0.5) reaches 0.5 along, under 1.999, and 1.5 down, within 1.501, so
        // it passes.
        if (o.ok() && !inside) o.Fail("must lie inside the solid's face");
        // Only the distance along the solid counts, so two openings one above the other are
        // refused as well; the mesh is cut in full-height columns with one hole in each. Two
        // openings of width 1 centred at 0 and 1 just touch, which is allowed.
        for (const LevelLayout::Solid::Opening& other : solid.openings)
            if (o.ok() && std::abs(other.along - at.x) < (other.width + size.x) * 0.5f)
                o.Fail("overlaps another opening along the solid");
        solid.openings.push_back(opening);
    }
}

}  // namespace

// Reads shape, colour and surface, which need nothing from the level. ReadLooks completes the
// solid with what depends on the library and the rooms.
LevelLayout::Solid LevelLayout::ReadSolid(const AssetReader& s) {
    LevelLayout::Solid solid;
    solid.name = s.String("name");
    if (s.ok() && solid.name.empty()) s.Fail("name", "must not be empty");
    // The enum's index is cast straight to Kind, so this list must stay in the order of Kind's
    // enumerators. The surface list below is tied to Surface in the same way.
    solid.kind =
        static_cast<LevelLayout::Kind>(s.Enum("kind", {"floor", "wall", "ramp", "step", "ledge", "box", "furniture"}));
    solid.position = s.Vector3("position", kWorld);
    solid.rotation = s.Vector3Or("rotation", {}, {.min = -360.0, .max = 360.0});
    solid.size = s.Vector3("size", kExtent);
    solid.color = s.ColorOr("color", platform::Color::white());
    solid.surface = static_cast<LevelLayout::Surface>(
        s.EnumOr("surface", {"none", "metal", "wood", "concrete", "flesh"}, static_cast<int>(LevelLayout::Surface::None)));
    return solid;
}

// Before the library has loaded (or when it failed: its own error is the one to report) no
// name can be checked.
std::string LevelLayout::ReadMaterial(const AssetReader& piece) const {
    std::string material = piece.StringOr("material", "");
    // A level that names no library also leaves `materials` empty, so its pieces' material names
    // pass unchecked.
    if (!material.empty() && !materials.empty() && !library.Find(material) && piece.ok())
        piece.Fail("material", "no material is named \"" + material + "\" in the level's materials");
    return material;
}

// Call after ReadSolid, whose size the openings are checked against, and after the level's library
// and rooms are read.
void LevelLayout::ReadLooks(const AssetReader& s, Solid& solid) const {
    solid.material = ReadMaterial(s);
    solid.roomMask = ReadRooms(s, rooms);
    ReadOpenings(s, solid);
}

namespace {

LevelLayout::Decor ReadDecor(const AssetReader& d, const LevelLayout& level) {
    LevelLayout::Decor decor;
    decor.name = d.String("name");
    if (d.ok() && decor.name.empty()) d.Fail("name", "must not be empty");
    decor.sphere = d.EnumOr("shape", {"box", "sphere"}, 0) == 1;
    decor.position = d.Vector3("position", kWorld);
    decor.rotation = d.Vector3Or("rotation", {}, {.min = -360.0, .max = 360.0});
    decor.size = d.Vector3("size", kExtent);
    decor.color = d.ColorOr("color", platform::Color::white());
    decor.material = level.ReadMaterial(d);
    decor.roomMask = ReadRooms(d, level.rooms);
    decor.castShadows = d.BoolOr("castShadows", true);
    return decor;
}

LevelLayout::Lamp ReadLamp(const AssetReader& l, const LevelLayout& level) {
    LevelLayout::Lamp lamp;
    lamp.name = l.String("name");
    if (l.ok() && lamp.name.empty()) l.Fail("name", "must not be empty");
    lamp.position = l.Vector3("position", kWorld);
    // The values a new Lamp starts with serve as the fallbacks here, so a default is changed in
    // the type and not in this reader.
    lamp.color = l.ColorOr("color", lamp.color);
    lamp.intensity = l.FloatOr("intensity", lamp.intensity, {.min = 0.0, .max = 8.0});
    lamp.range = l.FloatOr("range", lamp.range, {.min = 0.1, .max = 100.0});
    lamp.roomMask = ReadRooms(l, level.rooms);
    // Without a fitting the name stays empty, which Build takes as a lamp with no visible bulb.
    lamp.fitting = level.ReadMaterial(l.OptionalObject("fitting"));
    lamp.fittingSize = l.OptionalObject("fitting").FloatOr("size", lamp.fittingSize, {.min = 0.01, .max = 5.0});
    return lamp;
}

// Without an "effects" object the profile keeps the values it was constructed with.
void ReadEffects(const AssetReader& e, platform::PostProcessProfile& out) {
    if (!e.present()) return;
    platform::VignetteSettings::Fields().Read(e.OptionalObject("vignette"), out.vignette);
    platform::ColorGradingSettings::Fields().Read(e.OptionalObject("colorGrading"), out.colorGrading);
    platform::GrainSettings::Fields().Read(e.OptionalObject("grain"), out.grain);
}

}  // namespace

platform::AssetError LevelLayout::Read(const AssetReader& file, LevelLayout& out) {
    LevelLayout level;
    level.assetName = file.file();
    level.name = file.String("name");

    // The looks: the material library first, then the rooms the pieces name.
    const std::string materials = file.StringOr("materials", "");
    // Held back rather than returned at once, so that the level file is still read to its end and
    // its own error can come first.
    platform::AssetError libraryError;
    if (!materials.empty()) libraryError = MaterialLibrary::Load(materials, level.library);
    // Set only after a successful load: ReadMaterial takes an empty name to mean that there is no
    // library to check against.
    if (libraryError.ok()) level.materials = materials;
    const AssetReader rooms = file.OptionalArray("rooms");
    if (rooms.size() > kMaxRooms) rooms.Fail("at most 31 rooms");
    for (int i = 0; i < rooms.size(); ++i) {
        level.rooms.push_back(rooms.At(i).AsString());
        // ReadRooms tests for "outdoors" before it searches the rooms, so a room of that name
        // could never be picked.
        if (file.ok() && (level.rooms.back().empty() || level.rooms.back() == "outdoors"))
            rooms.At(i).Fail("a room needs a name of its own (\"outdoors\" is every level's)");
    }

    const AssetReader solids = file.Array("solids");
    if (solids.ok() && solids.size() == 0) solids.Fail("needs at least one solid");
    // Counts only the solids written in the file. ReadFurniture repeats the check at its end, once
    // the recipes' solid parts have been added.
    if (solids.size() > kMaxSolids)
        solids.Fail("has " + std::to_string(solids.size()) + " solids, more than the " + std::to_string(kMaxSolids) +
                    " a level may have");
    for (int i = 0; i < solids.size(); ++i) {
        level.solids.push_back(LevelLayout::ReadSolid(solids.At(i).AsObject()));
        level.ReadLooks(solids.At(i).AsObject(), level.solids.back());
        // Tests and the notes find pieces by name, so a name stands for one piece.
        for (int j = 0; j < i && file.ok(); ++j)
            if (level.solids[static_cast<size_t>(j)].name == level.solids.back().name)
                solids.At(i).AsObject().Fail("name", "another solid is named \"" + level.solids.back().name + "\"");
    }

    const AssetReader sun = file.Object("sun");
    level.sun.rotation = sun.Vector3("rotation", {.min = -360.0, .max = 360.0});
    level.sun.color = sun.ColorOr("color", level.sun.color);
    level.sun.intensity = sun.FloatOr("intensity", level.sun.intensity, {.min = 0.0, .max = 8.0});

    ReadEffects(file.OptionalObject("effects"), level.effects);

    const AssetReader decor = file.OptionalArray("decor");
    for (int i = 0; i < decor.size(); ++i) level.decor.push_back(ReadDecor(decor.At(i).AsObject(), level));
    const AssetReader lamps = file.OptionalArray("lamps");
    for (int i = 0; i < lamps.size(); ++i) level.lamps.push_back(ReadLamp(lamps.At(i).AsObject(), level));
    platform::AssetError recipeError;
    // Must follow the solids, because each part's full name is compared with the names already
    // taken there.
    level.ReadFurniture(file.OptionalArray("furniture"), recipeError);
    const AssetReader ambient = file.OptionalObject("ambient");
    // The mere presence of "ambient" switches hemisphere lighting on. A colour left out falls back
    // to what RenderSettings holds at the moment of reading.
    level.hemisphere = ambient.present();
    level.ambientSky = ambient.ColorOr("sky", platform::RenderSettings::ambientSky);
    level.ambientGround = ambient.ColorOr("ground", platform::RenderSettings::ambientGround);

    const AssetReader start = file.Object("playerStart");
    level.playerStart = start.Vector3("position", kWorld);
    level.playerYaw = start.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});

    // One error is returned, by rank: the level file's own, then the library's, then a recipe's.
    // In the last two cases the half-filled local layout is dropped and `out` stays as it was.
    platform::AssetError error = file.Finish();
    if (error.ok() && libraryError.failed()) error = libraryError;
    if (error.ok() && recipeError.failed()) error = recipeError;
    if (error.ok()) out = std::move(level);
    return error;
}

// Each recipe loads once per level however often it is placed. A recipe's own problem is reported
// in its file's line; the level's entry only says which recipe it names.
void LevelLayout::ReadFurniture(const AssetReader& list, platform::AssetError& recipeError) {
    // Recipes already loaded, by name, kept for this call only.
    std::vector<std::pair<std::string, FurnitureRecipe>> recipes;
    for (int i = 0; i < list.size() && list.ok(); ++i) {
        const AssetReader entry = list.At(i).AsObject();
        Furniture piece;
        piece.recipe = entry.String("recipe");
        piece.name = entry.String("name");
        piece.position = entry.Vector3("position", kWorld);
        piece.yaw = entry.FloatOr("yaw", 0.0f, {.min = -360.0, .max = 360.0});
        piece.roomMask = ReadRooms(entry, rooms);
        if (entry.ok() && piece.name.empty()) entry.Fail("name", "must not be empty");
        if (entry.ok() && !FurnitureRecipe::ValidName(piece.recipe))
            entry.Fail("recipe", "must be a recipe's name (letters, digits, '_' and '-'), not a path");
        for (const Furniture& other : furniture)
            if (entry.ok() && other.name == piece.name) entry.Fail("name", "another piece is named \"" + piece.name + "\"");
        // Leaving here keeps a name that ValidName refused from being turned into an asset name
        // and opened.
        if (!entry.ok()) return;
        // Points into `recipes`, where a later emplace_back may move the elements, so it is looked
        // up afresh for each piece and must not be kept beyond it.
        const FurnitureRecipe* recipe = nullptr;
        for (const auto& [name, loaded] : recipes)
            if (name == piece.recipe) recipe = &loaded;
        if (!recipe) {
            FurnitureRecipe loaded;
            const platform::AssetError problem = FurnitureRecipe::Load(FurnitureRecipe::AssetFor(piece.recipe), library, loaded);
            if (problem.failed()) {
                // Handed back apart from the list's own errors, since the fault lies in another
                // file; Read decides which of them to report.
                recipeError = problem;
                return;
            }
            recipes.emplace_back(piece.recipe, std::move(loaded));
            recipe = &recipes.back().second;
        }
        piece.footprintCentre = recipe->footprintCentre;
        piece.footprintSize = recipe->footprintSize;
        const platform::Quaternion turn = platform::Quaternion::Euler(0.0f, piece.yaw, 0.0f);
        for (const FurnitureRecipe::Piece& part : recipe->parts) {
            // Part positions are relative to the piece, turned by its yaw about the vertical and
            // then moved. With the piece at (4, 0, 2) and yaw 180, a part at (1, 0.5, 0) lands at
            // (3, 0.5, 2).
            const platform::Vector3 at = piece.position + turn * part.position;
            // A part "seat" of a piece "sofa" becomes "sofa.seat". The check covers solids added
            // by earlier parts too, because AddNavigation finds a solid's object by its name.
            const std::string partName = piece.name + "." + part.name;
            for (const Solid& s : solids)
                if (entry.ok() && s.name == partName) entry.Fail("name", "a solid is already named \"" + partName + "\"");
            // Solid parts join the level's solids and so get the same collider, surface and
            // navigation handling as those from the file; the remaining parts become decor, which
            // is only drawn.
            if (part.solid) {
                Solid solid;
                solid.name = partName;
                solid.kind = Kind::Furniture;
                solid.position = at;
                solid.rotation = {0.0f, piece.yaw, 0.0f};
                solid.size = part.size;
                solid.color = part.color;
                solid.surface = recipe->surface;
                solid.material = part.material;
                solid.roomMask = piece.roomMask;
                solids.push_back(std::move(solid));
            } else {
                Decor drawn;
                drawn.name = partName;
                drawn.sphere = part.sphere;
                drawn.position = at;
                drawn.rotation = {0.0f, piece.yaw, 0.0f};
                drawn.size = part.size;
                drawn.color = part.color;
                drawn.material = part.material;
                drawn.roomMask = piece.roomMask;
                decor.push_back(std::move(drawn));
            }
        }
        // Kept beside the parts for its name, which later entries are compared with, and for its
        // footprint, from which Build lays one contact shadow.
        furniture.push_back(std::move(piece));
    }
    // The total of the file's solids and all furniture parts.
    if (static_cast<int>(solids.size()) > kMaxSolids)
        list.Fail("brings the level to " + std::to_string(solids.size()) + " solids, more than the " +
                  std::to_string(kMaxSolids) + " a level may have");
}

platform::AssetError LevelLayout::Load(std::string_view assetName, LevelLayout& out) {
    return Read(platform::Assets::Open(assetName), out);
}

namespace {

// Gives a level piece its look: the library's material, its rooms, and the promise it never moves.
void Dress(platform::GameObject& piece, const MaterialLibrary& library, const std::string& material, uint32_t rooms) {
    platform::MeshRenderer* renderer = piece.GetComponent<platform::MeshRenderer>();
    if (!renderer) return;
    // When the library has no such material, the piece keeps the one it was created with.
    if (platform::MaterialPtr shared = library.Find(material)) renderer->sharedMaterial = std::move(shared);
    renderer->roomMask = rooms;
    renderer->isStatic = true;
}

// The drawn box of a solid with openings: the box cut into boxes around the holes, in the
// unit cube the object's scale stretches to the solid's size.
platform::MeshPtr MeshWithOpenings(const LevelLayout::Solid& s) {
    // Must pick the same side as ReadOpenings, ties included.
    const bool alongX = s.size.x >= s.size.z;
    const float length = alongX ? s.size.x : s.size.z;
    // Sorted as a copy, because the cut below sweeps from one end to the other and the file may
    // list the openings in any order.
    std::vector<LevelLayout::Solid::Opening> holes = s.openings;
    std::sort(holes.begin(), holes.end(), [](const auto& a, const auto& b) { return a.along < b.along; });
    std::vector<platform::Bounds> pieces;
    // A piece from a to b along the solid and from lo to hi up it, unit-cube coordinates.
    auto add = [&](float a, float b, float lo, float hi) {
        // Drops pieces with no extent, such as the strip under a doorway that reaches the floor.
        if (b - a < 1e-4f || hi - lo < 1e-4f) return;
        const platform::Vector3 centre = alongX ? platform::Vector3{(a + b) * 0.5f, (lo + hi) * 0.5f, 0.0f}
                                                : platform::Vector3{0.0f, (lo + hi) * 0.5f, (a + b) * 0.5f};
        // The 1.0 is the solid's whole thickness, so a hole goes right through.
        const platform::Vector3 size = alongX ? platform::Vector3{b - a, hi - lo, 1.0f}
                                              : platform::Vector3{1.0f, hi - lo, b - a};
        pieces.push_back(platform::Bounds(centre, size));
    };
    // Each hole adds the full-height wall before it, the strip below it and the strip above it;
    // `from` then moves to its far edge. For a wall 4 long and 3 high with a doorway 1 wide and 2
    // high at (0, -0.5), the hole spans -0.125 to 0.125 along and -0.5 to 0.167 up. That leaves
    // three boxes: the wall on the left, the lintel, and the last stretch added after the loop.
    float from = -0.5f;
    for (const auto& h : holes) {
        const float a = (h.along - h.width * 0.5f) / length, b = (h.along + h.width * 0.5f) / length;
        const float lo = (h.up - h.height * 0.5f) / s.size.y, hi = (h.up + h.height * 0.5f) / s.size.y;
        add(from, a, -0.5f, 0.5f);
        add(a, b, -0.5f, lo);
        add(a, b, hi, 0.5f);
        from = b;
    }
    add(from, 0.5f, -0.5f, 0.5f);
    return Primitives::Boxes(s.name + " (drawn)", pieces);
}

// Furniture stands on a soft dark blob a little wider than its foot, whether or not the sun's
// shadow map is drawn: the contact shadow no lamp gives.
void AddContactShadow(platform::GameObject& geometry, const LevelLayout::Solid& s, const MaterialLibrary& library) {
    const platform::MaterialPtr blob = library.Find("contact_shadow");
    // A library without this material simply means a level without contact shadows.
    if (!blob) return;
    // The underside of the box, raised a little. For a box 1 high centred at y 0.5 the blob's
    // centre is at 0.004 and, being 0.002 thick, it spans 0.003 to 0.005, clear of a floor at 0 so
    // the two surfaces do not flicker.
    const platform::Vector3 foot{s.position.x, s.position.y - s.size.y * 0.5f + 0.004f, s.position.z};
    const platform::Vector3 size{s.size.x + 0.5f, 0.002f, s.size.z + 0.5f};
    // Only the yaw is passed on, so the blob lies flat even under a tilted box.
    platform::GameObject* piece = Primitives::Box(s.name + " Contact Shadow", &geometry.transform(), foot,
                                                  {0.0f, s.rotation.y, 0.0f}, size, blob->color, false);
    Dress(*piece, library, "contact_shadow", s.roomMask);
    piece->GetComponent<platform::MeshRenderer>()->castShadows = false;
}

// One blob under a whole piece of furniture, however many solid parts it has.
void AddFurnitureShadow(platform::GameObject& geometry, const LevelLayout::Furniture& f, const MaterialLibrary& library) {
    const platform::MaterialPtr blob = library.Find("contact_shadow");
    if (!blob) return;
    const platform::Quaternion turn = platform::Quaternion::Euler(0.0f, f.yaw, 0.0f);
    // The footprint's centre need not be the piece's origin, so it is turned with the piece
    // exactly as the parts were.
    const platform::Vector3 foot = f.position + turn * f.footprintCentre + platform::Vector3{0.0f, 0.004f, 0.0f};
    const platform::Vector3 size{f.footprintSize.x + 0.4f, 0.002f, f.footprintSize.z + 0.4f};
    platform::GameObject* piece = Primitives::Box(f.name + " Contact Shadow", &geometry.transform(), foot,
                                                  {0.0f, f.yaw, 0.0f}, size, blob->color, false);
    Dress(*piece, library, "contact_shadow", f.roomMask);
    piece->GetComponent<platform::MeshRenderer>()->castShadows = false;
}

}  // namespace

platform::PostProcessVolume* LevelLayout::Build() const {
    platform::GameObject* geometry = Primitives::Node(name.empty() ? "Level" : name, nullptr);
    for (const Solid& s : solids) {
        platform::GameObject* box =
            Primitives::Box(s.name, &geometry->transform(), s.position, s.rotation, s.size, s.color, true);
        Dress(*box, library, s.material, s.roomMask);
        // Swaps the drawn mesh alone; the object's scale still stretches it, which is why the
        // pieces are in unit-cube coordinates.
        if (!s.openings.empty()) box->GetComponent<platform::MeshFilter>()->sharedMesh = MeshWithOpenings(s);
        // Furniture parts are left out here, as each whole piece gets a single blob after this
        // loop.
        if (s.kind == Kind::Box) AddContactShadow(*geometry, s, library);
        if (s.surface != Surface::None) {
            ImpactSelector* selector = box->AddComponent<ImpactSelector>();
            selector->metal = s.surface == Surface::Metal;
            selector->wood = s.surface == Surface::Wood;
            selector->concrete = s.surface == Surface::Concrete;
            selector->flesh = s.surface == Surface::Flesh;
        }
    }
    for (const Furniture& f : furniture) AddFurnitureShadow(*geometry, f, library);
    // Looks only: decor has no collider and lamps light only their rooms.
    for (const Decor& d : decor) {
        platform::GameObject* piece = d.sphere
            ? Primitives::Ball(d.name, &geometry->transform(), d.position, d.size, d.color)
            : Primitives::Box(d.name, &geometry->transform(), d.position, d.rotation, d.size, d.color, false);
        Dress(*piece, library, d.material, d.roomMask);
        if (platform::MeshRenderer* r = piece->GetComponent<platform::MeshRenderer>()) r->castShadows = d.castShadows;
    }
    for (const Lamp& l : lamps) {
        platform::GameObject* lampObject = Primitives::Node(l.name, &geometry->transform(), l.position);
        platform::Light* bulb = lampObject->AddComponent<platform::Light>();
        bulb->type = platform::Light::Type::Point;
        bulb->color = l.color;
        bulb->intensity = l.intensity;
        bulb->range = l.range;
        bulb->roomMask = l.roomMask;
        if (!l.fitting.empty()) {
            // A child of the lamp at its local origin, so the ball sits exactly where the light
            // comes from.
            platform::GameObject* fitting = Primitives::Ball(l.name + " Fitting", &lampObject->transform(), {},
                                                             platform::Vector3::one() * l.fittingSize, l.color);
            Dress(*fitting, library, l.fitting, l.roomMask);
        }
    }
    // Has to come after the solids are created, since it looks them up among the geometry node's
    // children.
    AddNavigation(*geometry);
    // Written for every level, so one without "ambient" turns off what an earlier level had
    // switched on; the two colours are then left alone.
    platform::RenderSettings::hemisphere = hemisphere;
    if (hemisphere) {
        platform::RenderSettings::ambientSky = ambientSky;
        platform::RenderSettings::ambientGround = ambientGround;
    }

    // Stands outside the geometry node and at the origin, because a directional light depends on
    // its rotation only.
    platform::GameObject* sunObject = Primitives::Node("Directional Light", nullptr, {}, sun.rotation);
    platform::Light* light = sunObject->AddComponent<platform::Light>();
    light->type = platform::Light::Type::Directional;
    light->color = sun.color;
    light->intensity = sun.intensity;

    platform::GameObject* volumeObject = Primitives::Node("Post-process Volume", nullptr);
    platform::PostProcessVolume* volume = volumeObject->AddComponent<platform::PostProcessVolume>();
    // Each level has its own profile: the player's bleeding writes into it.
    volume->profile = std::make_shared<platform::PostProcessProfile>(effects);
    volume->isGlobal = true;
    return volume;
}

// Floors are walked on; every other solid takes its room away, so walled rooms bake apart and
// join only through their doorways' links.
void LevelLayout::AddNavigation(platform::GameObject& geometry) const {
    for (const Solid& s : solids) {
        platform::Transform* piece = geometry.transform().Find(s.name);
        if (piece) piece->gameObject().AddComponent<platform::NavMeshSource>()->walkable = s.kind == Kind::Floor;
    }
}

// Returns null when no solid has the name. The pointer goes into `solids` and is valid only until
// that vector changes or the layout is destroyed.
const LevelLayout::Solid* LevelLayout::Find(std::string_view solidName) const {
    for (const Solid& s : solids)
        if (s.name == solidName) return &s;
    return nullptr;
}

// Counts solids, not placed pieces: a piece of furniture with three solid parts adds three to
// Kind::Furniture.
int LevelLayout::Count(Kind kind) const {
    int n = 0;
    for (const Solid& s : solids) n += s.kind == kind ? 1 : 0;
    return n;
}

}  // namespace content
