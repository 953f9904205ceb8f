#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace platform {

// A collider made from a mesh: vertices in the object's local frame and triangles as
// indices, three per triangle. With convex set it is the convex hull of the vertices (the
// only kind a dynamic body can use); otherwise it is the triangle surface itself, which is
// for static and kinematic scenery. An empty or malformed mesh collides with nothing.
class MeshCollider : public Collider {
public:
    bool convex = false;

    MeshCollider();
    ~MeshCollider() override;

    // Replaces the mesh; the world rebuilds the shape at its next sync.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

protected:
    bool BuildShape(Vector3 lossyScale) override;
    bool ShapeOutdated() const override { return meshVersion_ != builtVersion_ || convex != builtConvex_; }
    bool RebuildsInPlace() const override { return false; }

private:
    std::vector<Vector3> vertices_;       // as last set
    std::vector<int> triangles_;
    std::vector<float> builtVertices_;    // what Bullet reads: scaled copies made by BuildShape
    std::vector<int> builtTriangles_;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
    uint32_t meshVersion_ = 0;
    uint32_t builtVersion_ = ~0u;
    bool builtConvex_ = false;
};

}  // namespace platform
