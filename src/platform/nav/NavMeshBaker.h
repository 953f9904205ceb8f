#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/nav/NavSettings.h"

class dtNavMesh;

namespace platform {

// Turns world-space triangles and doorway links into a Detour navmesh with Recast: one tile
// covering the whole level, which is plenty for a house and keeps queries simple.
class NavMeshBaker {
public:
    // Polygon flags: agents walk on ground; only planned paths may cross links, so the crowd's
    // own corridor fixes never wander through a doorway by themselves.
    static constexpr unsigned short kGroundFlag = 1;
    static constexpr unsigned short kLinkFlag = 2;
    static constexpr unsigned char kGroundArea = 0;
    static constexpr unsigned char kLinkArea = 1;

    struct Link {
        Vector3 start;
        Vector3 end;
        float width = 1.0f;
        bool bidirectional = true;
    };

    // input
    std::vector<float> vertices;        // x, y, z per vertex
    std::vector<int> indices;           // three per triangle
    std::vector<unsigned char> walkable;  // one per triangle: 1 floor, 0 obstacle
    std::vector<Link> links;

    void Clear();
    void AddTriangles(const std::vector<float>& worldVertices, const std::vector<int>& worldIndices,
                      bool isWalkable);

    // Bakes the input. On success returns a navmesh the caller owns (dtFreeNavMesh) and fills
    // debugTriangles with the mesh's surface, three vertices per triangle; on failure returns
    // null and says why in error.
    dtNavMesh* Build(const NavSettings& settings, std::vector<Vector3>& debugTriangles,
                     std::string& error) const;
};

}  // namespace platform
