#pragma once

#include <string_view>

#include "platform/assets/AssetError.h"

namespace platform {

class AssetReader;

// How the navmesh is baked and how the crowd runs. Every level bakes with one agent size:
// officers and suspects are the same build, and smaller agents simply keep a little more
// clearance from the walls than they need.
struct NavSettings {
    // the agent the mesh is baked for
    float agentRadius = 0.4f;      // metres kept clear of walls and obstacles
    float agentHeight = 1.8f;      // headroom an agent needs
    float agentMaxClimb = 0.35f;   // highest step an agent walks up
    float agentMaxSlope = 45.0f;   // steepest walkable floor, degrees

    // voxels
    float cellSize = 0.1f;         // horizontal voxel, metres
    float cellHeight = 0.05f;      // vertical voxel: the mesh floats at most this far above a floor

    // regions and polygons
    int regionMinSize = 8;         // islands with fewer cells (per side) are dropped
    int regionMergeSize = 20;      // regions with fewer cells (per side) merge with a neighbour
    float edgeMaxLength = 12.0f;   // metres
    float edgeMaxError = 1.3f;     // voxels
    float detailSampleDistance = 6.0f;  // cells
    float detailSampleMaxError = 1.0f;  // cell heights

    // the crowd
    int maxAgents = 128;
    int maxPathPolys = 256;        // longest path an agent keeps
    int maxSearchNodes = 4096;     // path search budget
    int pathsPerStep = 4;          // path searches one navigation step makes; later askers wait their turn
    float arrivalTolerance = 0.05f;  // closer than this to the end of its path, an agent steps onto it

    // Reads a settings object; on failure out is untouched.
    static AssetError Read(const AssetReader& reader, NavSettings& out);
    // Reads an asset by name ("nav.json").
    static AssetError Load(std::string_view assetName, NavSettings& out);
};

}  // namespace platform
