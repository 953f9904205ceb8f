#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/SceneTable.h"
#include "platform/assets/AssetError.h"

namespace platform {
class Engine;
}

namespace content {

class DoorLayout;
class DoorPrefab;

// Whether a mission's house can be played as built: its doors whole and apart, the squad's
// stack-up points where the officers can stand, nothing in a doorway that stops a look, a shot
// or a sight line, every spawn, start and bomb point on the navigation mesh, the rooms joined by
// their doorways' links alone, and the loadout's weapons in the mission player's hands.
//
// What follows from the assets alone is refused by the loaders (Doors here, the leaf's swing
// by DoorPrefab); the rest needs the built and baked scene and runs after the bake
// (`roomclear --check-levels`). Each fault is one line `file: key.path: problem`, naming the
// file of the level the fault comes from.
class LevelCheck {
public:
    // Two officers (0.4 m each) stand on two points at once with room between them.
    static constexpr float kSetSpacing = 0.9f;
    // How far off a triangle a point may lie and still stand on the mesh.
    static constexpr float kOnMesh = 0.02f;
    // Regions smaller than this (slivers behind furniture) are no room anyone is placed in.
    static constexpr float kMinRegionArea = 0.5f;

    // The doors' side volumes are apart: a character standing in two doors' volumes would take
    // the flag of the last it entered to the other door. Refused with the later door's line.
    static platform::AssetError Doors(const DoorLayout& layout, const DoorPrefab& prefab);

    // Checks the scene the current engine holds, built from level's files and baked. Empty
    // when the level is sound.
    static std::vector<std::string> Run(platform::Engine& engine, const SceneTable::Level& level);

    // What the scene holds, for the line of a level that passed.
    static std::string Summary(platform::Engine& engine);

    // Builds and checks every mission house of the scene table, each in a fresh engine: one
    // line per level checked ("file: ok, ...") or per fault. True when every level passed.
    static bool CheckAll(std::vector<std::string>& lines);
};

}  // namespace content
