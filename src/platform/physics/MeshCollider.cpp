#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"

namespace platform {

namespace {

// Hull points already worked out, by the scaled points they came from. A thrown object is a
// new collider built from the same mesh every time: starting from the reduced points skips
// the hull computation and its allocations, and gives exactly the shape it would have
// computed. Bounded, so that many different meshes only stop being cached.
struct CachedHull {
    std::vector<float> points;  // scaled input, x y z
    std::vector<btVector3> hull;  // what optimizing those points leaves
};
constexpr size_t kCachedHulls = 32;

std::vector<CachedHull>& HullCache() {
    static std::vector<CachedHull> cache;
    return cache;
}

const CachedHull* FindHull(const std::vector<Vector3>& vertices, Vector3 scale) {
    for (const CachedHull& entry : HullCache()) {
        if (entry.points.size() != vertices.size() * 3) continue;
        bool same = true;
        for (size_t i = 0; i < vertices.size() && same; ++i)
            same = entry.points[3 * i] == vertices[i].x * scale.x && entry.points[3 * i + 1] == vertices[i].y * scale.y &&
                   entry.points[3 * i + 2] == vertices[i].z * scale.z;
        if (same) return &entry;
    }
    return nullptr;
}

}  // namespace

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
    if (convex) {
        if (const CachedHull* cached = FindHull(vertices_, lossyScale)) {
            auto hull = std::make_unique<btConvexHullShape>(cached->hull[0].m_floats,
                                                            static_cast<int>(cached->hull.size()),
                                                            static_cast<int>(sizeof(btVector3)));
            hull->setMargin(0.005f);
            hull->recalcLocalAabb();  // as optimizing does, with this margin
            shape_ = std::move(hull);
            return true;
        }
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
        if (HullCache().size() < kCachedHulls && hull->getNumPoints() > 0) {
            const btVector3* points = hull->getUnscaledPoints();
            HullCache().push_back({builtVertices_, std::vector<btVector3>(points, points + hull->getNumPoints())});
        }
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
