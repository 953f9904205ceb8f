/*
 * Groups navigation triangles into connected regions and finds the region near a point. The
 * constructor joins triangles through a map from vertex to the first triangle that used it, then
 * numbers the groups and gathers their areas and landmarks. At compares a point with each triangle
 * in turn and translates the winner into its region number.
 */
#include "content/NavRegions.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace content {

namespace {

using platform::Vector3;

// Vertices are shared between neighbouring polygons exactly; a millimetre grid joins them
// whatever the float noise, and rooms lie metres apart.
int64_t Key(Vector3 v) {
    const auto q = [](float f) { return static_cast<int64_t>(std::llround(static_cast<double>(f) * 1000.0)); };
    // Each coordinate gets 21 bits, 63 in all, so 1.5 m is stored as 1500. The mask wraps after
    // 2097.152 m, so a mesh must span less than that along each axis or distant vertices would
    // share a key.
    return (q(v.x) & 0x1FFFFF) | ((q(v.y) & 0x1FFFFF) << 21) | ((q(v.z) & 0x1FFFFF) << 42);
}

// Root of i's group. Each step points a node at its grandparent, which keeps later searches short.
int Find(std::vector<int>& parent, int i) {
    while (parent[static_cast<size_t>(i)] != i) {
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}

// Twice the signed area of o, a, b seen from above; y is ignored.
float Cross2(Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

// Horizontal distance from p to the triangle (0 inside), and the triangle's height under p
// (clamped to the triangle).
float Distance2(Vector3 p, Vector3 a, Vector3 b, Vector3 c, float& height) {
    const float area = Cross2(a, b, c);
    // A triangle with almost no horizontal area would divide by zero here, so it is measured by
    // its edges alone. Dividing by the signed area makes the weights independent of the winding.
    if (std::abs(area) > 1e-9f) {
        const float u = Cross2(b, c, p) / area, v = Cross2(c, a, p) / area, w = 1.0f - u - v;
        if (u >= 0.0f && v >= 0.0f && w >= 0.0f) {
            height = a.y * u + b.y * v + c.y * w;
            return 0.0f;
        }
    }
    float best = INFINITY;
    const Vector3 edges[3][2] = {{a, b}, {b, c}, {c, a}};
    for (const auto& e : edges) {
        const float dx = e[1].x - e[0].x, dz = e[1].z - e[0].z;
        const float len = dx * dx + dz * dz;
        // An edge of no horizontal length is treated as its first point.
        float t = len > 0.0f ? ((p.x - e[0].x) * dx + (p.z - e[0].z) * dz) / len : 0.0f;
        t = std::fmin(1.0f, std::fmax(0.0f, t));
        const float x = e[0].x + dx * t - p.x, z = e[0].z + dz * t - p.z;
        const float d = std::sqrt(x * x + z * z);
        if (d < best) {
            best = d;
            height = e[0].y + (e[1].y - e[0].y) * t;
        }
    }
    return best;
}

}  // namespace

// Keeps a reference to the vertices for At, so the caller's vector must outlive this object and
// stay unchanged.
NavRegions::NavRegions(const std::vector<Vector3>& triangles) : triangles_(triangles) {
    const int n = static_cast<int>(triangles.size() / 3);
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    std::unordered_map<int64_t, int> firstTriangle;
    for (int t = 0; t < n; ++t)
        for (int k = 0; k < 3; ++k) {
            const auto [it, added] = firstTriangle.emplace(Key(triangles[static_cast<size_t>(t * 3 + k)]), t);
            // The vertex was seen before, so this triangle's group is joined to that of its first
            // user.
            if (!added) parent[static_cast<size_t>(Find(parent, t))] = Find(parent, it->second);
        }
    // Regions numbered in the order of their first triangle, so the numbering is the same run
    // after run.
    std::vector<int> number(static_cast<size_t>(n), -1);
    std::vector<float> largest;
    regionOf_.resize(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        const int root = Find(parent, t);
        if (number[static_cast<size_t>(root)] < 0) {
            number[static_cast<size_t>(root)] = count();
            areas_.push_back(0.0f);
            landmarks_.push_back({});
            // Below any real area, so even a region of flat slivers gets a landmark.
            largest.push_back(-1.0f);
        }
        const int region = number[static_cast<size_t>(root)];
        regionOf_[static_cast<size_t>(t)] = region;
        const Vector3 a = triangles[static_cast<size_t>(t * 3)], b = triangles[static_cast<size_t>(t * 3 + 1)],
                      c = triangles[static_cast<size_t>(t * 3 + 2)];
        const float area = std::abs(Cross2(a, b, c)) * 0.5f;
        areas_[static_cast<size_t>(region)] += area;
        if (area > largest[static_cast<size_t>(region)]) {
            largest[static_cast<size_t>(region)] = area;
            landmarks_[static_cast<size_t>(region)] = (a + b + c) / 3.0f;
        }
    }
}

int NavRegions::At(Vector3 point, float reach, float climb) const {
    int best = -1;
    float bestDistance = INFINITY;
    for (size_t t = 0; t < regionOf_.size(); ++t) {
        float height = 0.0f;
        const float d = Distance2(point, triangles_[t * 3], triangles_[t * 3 + 1], triangles_[t * 3 + 2], height);
        if (d > reach || std::abs(height - point.y) > climb) continue;
        // Height mostly breaks ties: with the point inside two stacked triangles, 0.1 m and 2 m
        // away vertically, the scores are 0.0001 and 0.002 and the nearer floor wins.
        const float score = d + std::abs(height - point.y) * 1e-3f;
        if (score < bestDistance) {
            bestDistance = score;
            best = regionOf_[t];
        }
    }
    return best;
}

}  // namespace content
