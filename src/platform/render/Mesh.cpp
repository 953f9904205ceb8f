/*
 * Builds the six primitive shapes and derives normals and bounds from a mesh's vertices and
 * triangles. CreatePrimitive picks a builder, which fills an empty mesh, and then takes the bounds
 * from the finished vertices. Cube and quad are flat rectangles; sphere, capsule and the
 * cylinder's side are rings joined into strips. All of them wind their triangles to face outwards
 * or along the given normal.
 */
#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

namespace {

constexpr int kRoundSegments = 24;  // around the y axis
constexpr int kSphereRings = 16;    // pole to pole

// A flat rectangle around centre with half-sizes along u and v, facing n = Cross(v, u):
// v is derived so that the front face points along n.
void AddQuad(Mesh& m, Vector3 centre, Vector3 n, Vector3 u, float halfU, float halfV) {
    // Needs u and n to be perpendicular unit vectors, or the half-sizes stop being true lengths.
    // With n = +x and u = +z, v comes out as +y.
    const Vector3 v = Vector3::Cross(u, n);
    const int base = m.vertexCount();
    const Vector3 du = u * halfU;
    const Vector3 dv = v * halfV;
    m.vertices.push_back(centre - du - dv);
    m.vertices.push_back(centre + du - dv);
    m.vertices.push_back(centre - du + dv);
    m.vertices.push_back(centre + du + dv);
    m.uv.push_back({0, 0});
    m.uv.push_back({1, 0});
    m.uv.push_back({0, 1});
    m.uv.push_back({1, 1});
    for (int i = 0; i < 4; ++i) m.normals.push_back(n);
    const int tri[6] = {0, 2, 1, 2, 3, 1};
    for (const int t : tri) m.triangles.push_back(base + t);
}

void BuildCube(Mesh& m) {
    // Faces share no corners (24 vertices in all), so each keeps its own flat normal. The u
    // directions are picked so that v points up on the four sides.
    AddQuad(m, {0.5f, 0, 0}, Vector3::right(), Vector3::forward(), 0.5f, 0.5f);
    AddQuad(m, {-0.5f, 0, 0}, Vector3::left(), Vector3::back(), 0.5f, 0.5f);
    AddQuad(m, {0, 0.5f, 0}, Vector3::up(), Vector3::right(), 0.5f, 0.5f);
    AddQuad(m, {0, -0.5f, 0}, Vector3::down(), Vector3::right(), 0.5f, 0.5f);
    AddQuad(m, {0, 0, 0.5f}, Vector3::forward(), Vector3::left(), 0.5f, 0.5f);
    AddQuad(m, {0, 0, -0.5f}, Vector3::back(), Vector3::right(), 0.5f, 0.5f);
}

void BuildQuad(Mesh& m) { AddQuad(m, Vector3::zero(), Vector3::back(), Vector3::right(), 0.5f, 0.5f); }

void BuildPlane(Mesh& m) {
    constexpr int cells = 10;
    constexpr float size = 10.0f;
    for (int iz = 0; iz <= cells; ++iz) {
        for (int ix = 0; ix <= cells; ++ix) {
            const float u = static_cast<float>(ix) / cells;
            const float v = static_cast<float>(iz) / cells;
            m.vertices.push_back({(u - 0.5f) * size, 0.0f, (v - 0.5f) * size});
            m.normals.push_back(Vector3::up());
            m.uv.push_back({u, v});
        }
    }
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            // Rows are 11 vertices long, one more than the cells. Cell (0, 0) has a = 0, b = 11, c
            // = 1, d = 12; triangle 0, 11, 1 goes along +z, then +x, and so faces up.
            const int a = iz * (cells + 1) + ix;  // (x, z)
            const int b = a + cells + 1;          // (x, z + 1)
            const int c = a + 1;                  // (x + 1, z)
            const int d = b + 1;                  // (x + 1, z + 1)
            m.triangles.insert(m.triangles.end(), {a, b, c, b, d, c});
        }
    }
}

struct Ring {
    float theta;    // from the +y pole, radians
    float yOffset;  // lifts the ring (capsule halves)
};

// Rings of kRoundSegments + 1 vertices (the seam is doubled for uvs) joined into strips that
// face outwards; the first and last ring may be poles, whose collapsed triangles are left out.
void BuildRings(Mesh& m, const Ring* rings, int ringCount, float radius, float height) {
    // Indices below count from 0, not from the current vertex count, so the mesh must be empty on
    // entry.
    for (int i = 0; i < ringCount; ++i) {
        const float st = std::sin(rings[i].theta);
        const float ct = std::cos(rings[i].theta);
        for (int j = 0; j <= kRoundSegments; ++j) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / kRoundSegments;
            const Vector3 n{st * std::sin(phi), ct, st * std::cos(phi)};
            m.vertices.push_back(n * radius + Vector3{0, rings[i].yOffset, 0});
            m.normals.push_back(n);
            // The uv follows the final height, not the angle: in a capsule of height 2, y = 0.5
            // gives 0.5 + 0.5 / 2 = 0.75.
            const float y = m.vertices.back().y;
            m.uv.push_back({static_cast<float>(j) / kRoundSegments, 0.5f + y / height});
        }
    }
    const int stride = kRoundSegments + 1;
    for (int i = 0; i + 1 < ringCount; ++i) {
        for (int j = 0; j < kRoundSegments; ++j) {
            const int a = i * stride + j;
            const int b = a + 1;
            const int c = a + stride;
            const int d = c + 1;
            // On a first pole a and b are the same point, on a last pole c and d are. The sine
            // test tells a pole from an open rim, so the cylinder's two rings keep both triangles.
            if (i != 0 || std::sin(rings[0].theta) > 1e-6f) m.triangles.insert(m.triangles.end(), {a, c, b});
            if (i + 2 != ringCount || std::sin(rings[ringCount - 1].theta) > 1e-6f)
                m.triangles.insert(m.triangles.end(), {b, c, d});
        }
    }
}

void BuildSphere(Mesh& m) {
    Ring rings[kSphereRings + 1];
    for (int i = 0; i <= kSphereRings; ++i) rings[i] = {Mathf::PI * static_cast<float>(i) / kSphereRings, 0.0f};
    // Puts the last ring on the pole, so BuildRings drops its flat triangles: 16 strips of 48,
    // less 24 at each pole, leave 720.
    rings[kSphereRings].theta = Mathf::PI;
    BuildRings(m, rings, kSphereRings + 1, 0.5f, 1.0f);
}

void BuildCapsule(Mesh& m) {
    // Two hemispheres 1 apart; the strip between their equators is the straight side.
    constexpr int half = kSphereRings / 2;
    // The equator appears twice, as rings 8 and 9 of 18, at y = 0.5 and y = -0.5. Both have
    // horizontal normals, so the strip between them is shaded as a straight wall.
    Ring rings[2 * (half + 1)];
    for (int i = 0; i <= half; ++i) {
        rings[i] = {0.5f * Mathf::PI * static_cast<float>(i) / half, 0.5f};
        rings[half + 1 + i] = {0.5f * Mathf::PI * (1.0f + static_cast<float>(i) / half), -0.5f};
    }
    BuildRings(m, rings, 2 * (half + 1), 0.5f, 2.0f);
}

void AddCap(Mesh& m, float y, Vector3 n) {
    // Read before the pushes: the centre takes this index and the rim starts at centre + 1. The
    // rim has 25 vertices, so a + 1 exists for the last slice too.
    const int centre = m.vertexCount();
    m.vertices.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uv.push_back({0.5f, 0.5f});
    for (int j = 0; j <= kRoundSegments; ++j) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(j) / kRoundSegments;
        m.vertices.push_back({0.5f * std::sin(phi), y, 0.5f * std::cos(phi)});
        m.normals.push_back(n);
        m.uv.push_back({0.5f + 0.5f * std::sin(phi), 0.5f + 0.5f * std::cos(phi)});
    }
    for (int j = 0; j < kRoundSegments; ++j) {
        const int a = centre + 1 + j;
        if (n.y > 0)
            m.triangles.insert(m.triangles.end(), {centre, a, a + 1});
        else
            m.triangles.insert(m.triangles.end(), {centre, a + 1, a});
    }
}

void BuildCylinder(Mesh& m) {
    const Ring side[2] = {{0.5f * Mathf::PI, 1.0f}, {0.5f * Mathf::PI, -1.0f}};
    // The side comes before the caps because BuildRings needs the empty mesh. The caps bring their
    // own rim vertices with vertical normals, which keeps the edge hard.
    BuildRings(m, side, 2, 0.5f, 2.0f);
    AddCap(m, 1.0f, Vector3::up());
    AddCap(m, -1.0f, Vector3::down());
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    }
    // Reached only by a value outside the enumerators; CreatePrimitive then returns a mesh without
    // geometry.
    return "Primitive";
}

}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = std::make_shared<Mesh>(PrimitiveName(type));
    switch (type) {
    case PrimitiveType::Cube: BuildCube(*m); break;
    case PrimitiveType::Sphere: BuildSphere(*m); break;
    case PrimitiveType::Capsule: BuildCapsule(*m); break;
    case PrimitiveType::Cylinder: BuildCylinder(*m); break;
    case PrimitiveType::Plane: BuildPlane(*m); break;
    case PrimitiveType::Quad: BuildQuad(*m); break;
    }
    m->RecalculateBounds();
    return m;
}

bool Mesh::IsValidTriangle(int t) const {
    if (t < 0 || t >= triangleCount()) return false;
    const int n = vertexCount();
    for (int k = 0; k < 3; ++k) {
        const int i = triangles[static_cast<size_t>(t * 3 + k)];
        if (i < 0 || i >= n) return false;
    }
    return true;
}

// The name and isStatic stay as they are.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    bounds = Bounds();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    const int count = triangleCount();
    for (int t = 0; t < count; ++t) {
        if (!IsValidTriangle(t)) continue;
        const size_t ia = static_cast<size_t>(triangles[static_cast<size_t>(t * 3)]);
        const size_t ib = static_cast<size_t>(triangles[static_cast<size_t>(t * 3 + 1)]);
        const size_t ic = static_cast<size_t>(triangles[static_cast<size_t>(t * 3 + 2)]);
        // Twice the face's area along its normal: larger faces weigh more.
        const Vector3 face = Vector3::Cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia]);
        // Plain sums are enough, since only the direction is wanted: faces of area 1 along +x and
        // 3 along +y add up to (2, 6, 0), about (0.32, 0.95, 0) once normalized.
        normals[ia] += face;
        normals[ib] += face;
        normals[ic] += face;
    }
    for (Vector3& n : normals) n = n.normalized();
}

void Mesh::RecalculateBounds() {
    bool any = false;
    Vector3 lo;
    Vector3 hi;
    for (const Vector3& v : vertices) {
        if (!v.IsFinite()) continue;
        // The first finite vertex seeds both corners, so the box need not reach the origin: x
        // values 2 and 5 give 2 to 5, not 0 to 5.
        lo = any ? Vector3::Min(lo, v) : v;
        hi = any ? Vector3::Max(hi, v) : v;
        any = true;
    }
    if (any)
        bounds.SetMinMax(lo, hi);
    else
        bounds = Bounds();
}

}  // namespace platform
