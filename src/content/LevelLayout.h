#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/PostProcessProfile.h"
#include "content/MaterialLibrary.h"

namespace platform {
class GameObject;
class PostProcessVolume;
}

namespace content {

// The static part of a level as assets/levels/<name>.json lays it out: solid boxes (floor,
// walls, ramps, steps, ledges, furniture) with their colours, the sun, the screen effects and
// where the player starts. Load checks the whole file; Build makes the objects from it.
//
// The look of a level is kept apart from its play: materials (by name, from the material
// library the level names), the rooms each piece stands in (which lamps light it), openings drawn
// into a solid's box (windows: the collider stays whole), decor that is drawn only (ceiling,
// rugs, panes, lamp fittings) and the lamps. None of these makes or changes a collider.
class LevelLayout {
public:
    // What a solid is for; the builder treats them all alike (a drawn box with a collider on
    // the Default layer, which the player's ground probe and shots see), the kind documents the
    // layout and lets tests find the pieces.
    enum class Kind { Floor, Wall, Ramp, Step, Ledge, Box, Furniture };
    // What a shot meets: a solid with a surface carries an ImpactSelector of that kind.
    enum class Surface { None, Metal, Wood, Concrete, Flesh };

    struct Solid {
        std::string name;
        Kind kind = Kind::Box;
        platform::Vector3 position;   // centre
        platform::Vector3 rotation;   // Euler angles, degrees
        platform::Vector3 size{1.0f, 1.0f, 1.0f};
        platform::Color color = platform::Color::white();
        Surface surface = Surface::None;
        std::string material;         // from the library; empty: a plain material of the colour
        uint32_t roomMask = ~0u;      // bit 0 outdoors, bit 1 + i the level's room i
        // Holes in the drawn box, in metres from the centre: along the longer horizontal side
        // and up; the collider keeps the whole box.
        struct Opening {
            float along = 0.0f, up = 0.0f, width = 1.0f, height = 1.0f;
        };
        std::vector<Opening> openings;
    };

    // Drawn only: no collider, nothing the game reads.
    struct Decor {
        std::string name;
        bool sphere = false;
        platform::Vector3 position;
        platform::Vector3 rotation;
        platform::Vector3 size{1.0f, 1.0f, 1.0f};
        platform::Color color = platform::Color::white();
        std::string material;
        uint32_t roomMask = ~0u;
        bool castShadows = true;      // false for what lies under everything (a lawn)
    };

    // A point light lighting only its rooms, with a fitting drawn unlit around it.
    struct Lamp {
        std::string name;
        platform::Vector3 position;
        platform::Color color = platform::Color::white();
        float intensity = 1.0f;
        float range = 6.0f;
        uint32_t roomMask = ~0u;
        std::string fitting;          // material of the drawn fitting; empty: none
        float fittingSize = 0.25f;
    };

    // A recipe placed in the level (assets/furniture/<recipe>.json). Its solid parts are in
    // `solids` (kind Furniture, named "<name>.<part>") and its drawn parts in `decor`; this keeps
    // where the piece stands, for its contact shadow and for checks that keep walkways clear.
    struct Furniture {
        std::string name;
        std::string recipe;
        platform::Vector3 position;   // the piece's origin on the floor
        float yaw = 0.0f;             // degrees
        uint32_t roomMask = ~0u;
        platform::Vector3 footprintCentre;   // the solid parts' bounds, in the piece's own space
        platform::Vector3 footprintSize;
    };

    struct Sun {
        platform::Vector3 rotation{50.0f, -30.0f, 0.0f};
        platform::Color color = platform::Color::white();
        float intensity = 1.0f;
    };

    // Far more boxes than a house of rooms needs; a level with more is refused, since every
    // solid becomes a drawn object with a collider.
    static constexpr int kMaxSolids = 4096;

    std::string assetName;
    std::string name;
    std::vector<Solid> solids;
    Sun sun;
    platform::PostProcessProfile effects;   // what the level's global volume starts with
    std::vector<std::string> rooms;         // bit 1 + i of a room mask; "outdoors" is bit 0
    std::vector<Decor> decor;
    std::vector<Lamp> lamps;
    std::vector<Furniture> furniture;
    bool hemisphere = false;                // ambient from the sky above and the ground below
    platform::Color ambientSky;
    platform::Color ambientGround;
    MaterialLibrary library;                // the materials the level names
    std::string materials;                  // the library's asset name; empty when the level names none
    platform::Vector3 playerStart;          // where the player's feet stand
    float playerYaw = 0.0f;                 // degrees, 0 faces +z

    static platform::AssetError Load(std::string_view assetName, LevelLayout& out);
    static platform::AssetError Read(const platform::AssetReader& file, LevelLayout& out);
    // One entry of a "solids" list; problems go on the reader.
    static Solid ReadSolid(const platform::AssetReader& solid);
    // The looks keys of a solid (material, rooms, openings), checked against this level's
    // library and rooms, for the level's own solids and for those another file adds to it.
    void ReadLooks(const platform::AssetReader& solid, Solid& out) const;
    // A piece's "material", which must be in the level's library when it has one.
    std::string ReadMaterial(const platform::AssetReader& piece) const;

    // Creates the level's objects in the current engine and returns its post-processing volume.
    platform::PostProcessVolume* Build() const;

    const Solid* Find(std::string_view solidName) const;
    int Count(Kind kind) const;

private:
    void ReadFurniture(const platform::AssetReader& list, platform::AssetError& recipeError);
    void AddNavigation(platform::GameObject& geometry) const;
};

}  // namespace content
