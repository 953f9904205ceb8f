/*
 * Turns a box or a triangle list into world-space triangles that Navigation::Bake passes to the
 * baker, and keeps the source registered while it is enabled. Geometry is validated before the
 * first vertex is pushed, so a refused source leaves the output arrays as they were.
 */
#include "platform/nav/NavMeshSource.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace platform {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Corners and faces of a unit box, wound clockwise seen from outside (left-handed, y up).
constexpr float kCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Corner numbers into kCorners, two triangles per side. The top's 3, 7, 6 has a cross product
// pointing up, which is the sign the baker's slope test accepts.
constexpr int kBoxIndices[36] = {0, 2, 1, 0, 3, 2,   // -z
                                 4, 5, 6, 4, 6, 7,   // +z
                                 0, 4, 7, 0, 7, 3,   // -x
                                 1, 2, 6, 1, 6, 5,   // +x
                                 3, 7, 6, 3, 6, 2,   // top
                                 0, 1, 5, 0, 5, 4};  // bottom

}  // namespace

bool NavMeshSource::AppendWorldTriangles(std::vector<float>& outVertices,
                                         std::vector<int>& outIndices) const {
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const int base = static_cast<int>(outVertices.size() / 3);
    auto push = [&](Vector3 local) {
        const Vector3 w = toWorld.MultiplyPoint3x4(local);
        outVertices.push_back(w.x);
        outVertices.push_back(w.y);
        outVertices.push_back(w.z);
    };

    if (shape == Shape::Box) {
        const Vector3 half = size * 0.5f;
        if (!Finite(center) || !Finite(size)) return false;
        for (const auto& c : kCorners)
            push({center.x + c[0] * half.x, center.y + c[1] * half.y, center.z + c[2] * half.z});
        // The top must face up for Recast's slope test; a mirrored transform flips every face.
        const Vector3 s = transform().lossyScale();
        // An odd number of negative factors among scale and size turns the box inside out. Scale
        // (-1, 1, 1) with a positive size gives a negative product, so the last two corners of
        // each triangle are swapped and 3, 7, 6 becomes 3, 6, 7. Two negatives cancel and need no
        // swap.
        const bool mirrored = (s.x * s.y * s.z) * (size.x * size.y * size.z) < 0.0f;
        for (int i = 0; i < 36; i += 3) {
            outIndices.push_back(base + kBoxIndices[i]);
            outIndices.push_back(base + kBoxIndices[mirrored ? i + 2 : i + 1]);
            outIndices.push_back(base + kBoxIndices[mirrored ? i + 1 : i + 2]);
        }
        return true;
    }

    // An empty triangle list passes these checks and succeeds without adding anything.
    if (indices.size() % 3 != 0) return false;
    for (const int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    for (const Vector3& v : vertices)
        if (!Finite(v)) return false;
    for (const Vector3& v : vertices) push(v);
    for (const int i : indices) outIndices.push_back(base + i);
    return true;
}

void NavMeshSource::OnEnable() { Navigation::Of(gameObject().engine()).Register(*this); }

void NavMeshSource::OnDisable() { Navigation::Of(gameObject().engine()).Unregister(*this); }

}  // namespace platform
