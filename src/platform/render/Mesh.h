#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Bounds.h"
#include "platform/render/PrimitiveType.h"

namespace platform {

// Geometry as the game builds it: vertices, and triangles as index triples into them. Front
// faces wind clockwise seen from the front, so a triangle (a, b, c) faces along
// Cross(b - a, c - a). Meshes are shared between renderers through std::shared_ptr.
//
// The fields are plain: after changing vertices or triangles, call RecalculateNormals and
// RecalculateBounds as needed. Triangles that name a missing vertex are skipped by both (and
// will be by drawing), as is a trailing index pair that makes no triangle.
class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // one per vertex once computed
    std::vector<Vector2> uv;        // optional, one per vertex
    std::vector<int> triangles;     // three indices per triangle
    Bounds bounds;                  // local space, from RecalculateBounds
    // Promises the fields no longer change: the renderer uploads the mesh once and stops
    // checking it every frame. A copy made to be changed (MeshFilter::mesh()) is not static.
    bool isStatic = false;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Whether triangle t names three existing vertices.
    bool IsValidTriangle(int t) const;

    void Clear();
    // Each vertex's normal is the area-weighted mean of the faces that use it (zero for a
    // vertex no proper triangle uses). Vertices that are not shared keep their face's normal.
    void RecalculateNormals();
    // The smallest box around all vertices; an empty mesh gets a zero box at the origin.
    void RecalculateBounds();
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform
