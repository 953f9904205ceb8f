#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace platform {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++meshVersion_;
}

bool MeshCollider::BuildShape(Vector3 lossyScale) {
    builtVersion_ = meshVersion_;
    builtConvex_ = convex;
    // The old shape may point into the arrays rebuilt below: drop it first.
    shape_.reset();
    meshInterface_.reset();
    builtVertices_.clear();
    builtTriangles_.clear();
    if (vertices_.empty() || !lossyScale.IsFinite()) return false;
    for (const Vector3& v : vertices_)
        if (!v.IsFinite()) {
            Log::Debug("MeshCollider: a vertex is not finite; the mesh collides with nothing");
            return false;
        }
    builtVertices_.reserve(vertices_.size() * 3);
    for (const Vector3& v : vertices_) {
        builtVertices_.push_back(v.x * lossyScale.x);
        builtVertices_.push_back(v.y * lossyScale.y);
        builtVertices_.push_back(v.z * lossyScale.z);
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>(builtVertices_.data(), static_cast<int>(vertices_.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        hull->setMargin(0.005f);
        hull->optimizeConvexHull();
        shape_ = std::move(hull);
        return true;
    }
    if (triangles_.empty() || triangles_.size() % 3 != 0) return false;
    const int count = static_cast<int>(vertices_.size());
    for (int index : triangles_)
        if (index < 0 || index >= count) {
            Log::Debug("MeshCollider: a triangle index is out of range; the mesh collides with nothing");
            return false;
        }
    builtTriangles_ = triangles_;
    meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(builtTriangles_.size() / 3), builtTriangles_.data(), static_cast<int>(3 * sizeof(int)),
        count, builtVertices_.data(), static_cast<int>(3 * sizeof(float)));
    shape_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
    return true;
}

}  // namespace platform
