#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {

// Geometry the navmesh is baked from, placed by its object's transform. A walkable source
// gives floors (its steep faces are never walked on); an obstacle source only takes space
// away: walls, furniture and the leaves of closed doors.
class NavMeshSource : public Component {
public:
    enum class Shape { Box, Triangles };

    // editor
    Shape shape = Shape::Box;
    bool walkable = true;          // false: an obstacle, nothing on it is walkable
    Vector3 center;                // box, in the object's space
    Vector3 size = Vector3::one();
    std::vector<Vector3> vertices; // triangles, in the object's space
    std::vector<int> indices;      // three per triangle

    // Appends this source's triangles in world space; false (nothing appended) when the
    // indices name vertices that do not exist or a vertex is not finite.
    bool AppendWorldTriangles(std::vector<float>& outVertices, std::vector<int>& outIndices) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
