/*
 * Checks the geometry a Mesh derives from its vertices and triangles: normals, bounds and the
 * built-in primitives. Small hand-made meshes pin down the winding rule, the weighting by area and
 * the handling of bad indices, and the primitives are then held to the same winding rule. Normals
 * and bounds of a hand-made mesh are not expected to follow edits by themselves, so the tests call
 * the Recalculate methods after each change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Mesh.h"
#include "support/ExpectNear.h"

using namespace platform;
using test_support::ExpectNear;

namespace {

// Not normalised: the direction follows the winding and the length is twice the triangle's area.
// For corners (0,0,0), (0,1,0), (1,0,0) it gives (0,0,-1). The indices are used unchecked, so t
// must be a valid triangle.
Vector3 FaceNormal(const Mesh& m, int t) {
    const Vector3 a = m.vertices[m.triangles[t * 3]];
    const Vector3 b = m.vertices[m.triangles[t * 3 + 1]];
    const Vector3 c = m.vertices[m.triangles[t * 3 + 2]];
    return Vector3::Cross(b - a, c - a);
}

}  // namespace

TEST(Mesh, RecalculatedNormalsOfABuiltQuadFaceTheViewer) {
    // The usual quad: four corners in the xy plane, wound clockwise as seen from -z.
    Mesh quad;
    quad.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    quad.triangles = {0, 2, 1, 2, 3, 1};
    quad.RecalculateNormals();
    ASSERT_EQ(quad.normals.size(), 4u);
    for (const Vector3& n : quad.normals) ExpectNear(n, {0, 0, -1}, 1e-5f, "quad");

    // Flipping the winding flips the normals.
    quad.triangles = {0, 1, 2, 2, 1, 3};
    quad.RecalculateNormals();
    for (const Vector3& n : quad.normals) ExpectNear(n, {0, 0, 1}, 1e-5f, "flipped");
}

TEST(Mesh, SharedVerticesAverageTheirFacesByArea) {
    // A floor square (two triangles, facing up) and a small wall triangle (facing -z) share
    // the edge from vertex 0 to vertex 1.
    Mesh m;
    // Vertex 5 belongs to no triangle, and its normal has to come out as zero rather than as the
    // NaN of a division by zero length.
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0.5f, 0}, {3, 3, 3}};
    m.triangles = {0, 2, 1, 2, 3, 1, 0, 4, 1};
    // Weighting matters for vertex 0: an equal average of up and -z would point along (0,1,-1),
    // while the areas 0.5 and 0.25 tilt it towards the floor.
    m.RecalculateNormals();
    // Vertex 0: floor triangle of area 0.5 and wall triangle of area 0.25.
    ExpectNear(m.normals[0], Vector3{0, 0.5f, -0.25f}.normalized(), 1e-5f, "shared");
    ExpectNear(m.normals[3], {0, 1, 0}, 1e-5f, "floor only");
    ExpectNear(m.normals[4], {0, 0, -1}, 1e-5f, "wall only");
    ExpectNear(m.normals[5], {0, 0, 0}, 1e-5f, "unused vertex");
}

TEST(Mesh, BrokenTrianglesAreSkippedNotRead) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.triangles = {0, 2, 1, 0, 7, 1, -1, 0, 1, 2, 1};  // a good one, two bad ones, a stray pair
    // Eleven indices make 11 / 3 = 3 whole triangles; the last two are not counted.
    EXPECT_EQ(m.triangleCount(), 3);
    EXPECT_TRUE(m.IsValidTriangle(0));
    // With three vertices the valid indices are 0 to 2, so 7 is too high here and -1 is too low in
    // the next one.
    EXPECT_FALSE(m.IsValidTriangle(1));
    EXPECT_FALSE(m.IsValidTriangle(2));
    m.RecalculateNormals();
    for (const Vector3& n : m.normals) ExpectNear(n, {0, 0, -1}, 1e-5f, "good triangle only");

    // A vertex that is not a number must not spread into the bounds, which still come from the
    // three good corners.
    m.vertices.push_back({NAN, 0, 0});
    m.RecalculateBounds();
    ExpectNear(m.bounds.min(), {0, 0, 0}, 1e-5f, "min");
    ExpectNear(m.bounds.max(), {1, 1, 0}, 1e-5f, "max");
    m.Clear();
    m.RecalculateBounds();
    // With no vertices left the bounds go back to the default instead of keeping the old box.
    EXPECT_EQ(m.bounds, Bounds());
}

TEST(Mesh, PrimitivesHaveTheirUnitBoundsAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vector3 min;
        Vector3 max;
        bool closed;  // every normal points away from the centre
    };
    const Case cases[] = {
        {PrimitiveType::Cube, "Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {PrimitiveType::Capsule, "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Cylinder, "Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {PrimitiveType::Plane, "Plane", {-5, 0, -5}, {5, 0, 5}, false},
        {PrimitiveType::Quad, "Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        const MeshPtr m = Mesh::CreatePrimitive(c.type);
        EXPECT_EQ(m->name, c.name);
        ExpectNear(m->bounds.min(), c.min, 1e-5f, c.name);
        ExpectNear(m->bounds.max(), c.max, 1e-5f, c.name);
        ASSERT_EQ(m->normals.size(), m->vertices.size()) << c.name;
        ASSERT_EQ(m->uv.size(), m->vertices.size()) << c.name;
        ASSERT_GT(m->triangleCount(), 0) << c.name;
        // Each triangle winds towards the normals its vertices carry, and has an area.
        for (int t = 0; t < m->triangleCount(); ++t) {
            // Has to come before FaceNormal, which reads the vertices without checking the
            // indices.
            ASSERT_TRUE(m->IsValidTriangle(t)) << c.name;
            const Vector3 face = FaceNormal(*m, t);
            ASSERT_GT(face.magnitude(), 1e-6f) << c.name << " triangle " << t;
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(Vector3::Dot(face, m->normals[m->triangles[t * 3 + k]]), 0.0f) << c.name << " triangle " << t;
        }
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            EXPECT_NEAR(m->normals[i].magnitude(), 1.0f, 1e-5f) << c.name;
            // The closed shapes are convex and centred on the origin, so a vertex position doubles
            // as its outward direction. On the flat shapes the normal is perpendicular to the
            // position and the product would be 0.
            if (c.closed) {
                EXPECT_GT(Vector3::Dot(m->normals[i], m->vertices[i]), 0.0f) << c.name << " vertex " << i;
            }
        }
    }
    // Six faces with 4 corners each: a corner is repeated for each face it touches, because each
    // face needs its own normal there.
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Cube)->vertexCount(), 24);
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Plane)->triangleCount(), 200);
}
