/*
 * Makes simple drawable objects out of two shared unit shapes. Node creates and places an object,
 * its scale gives it a size, and Draw attaches a mesh and a coloured material; Ball and Box chain
 * these steps. Boxes takes another path and bakes many boxes into a single mesh, leaving the
 * caller to draw it.
 */
#include "content/Primitives.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

namespace {

// The shared shapes never change: the renderer may upload them once.
platform::MeshPtr StaticPrimitive(platform::PrimitiveType type) {
    platform::MeshPtr mesh = platform::Mesh::CreatePrimitive(type);
    mesh->isStatic = true;
    return mesh;
}

}  // namespace

const platform::MeshPtr& Primitives::Cube() {
    static const platform::MeshPtr cube = StaticPrimitive(platform::PrimitiveType::Cube);
    return cube;
}

const platform::MeshPtr& Primitives::Sphere() {
    static const platform::MeshPtr sphere = StaticPrimitive(platform::PrimitiveType::Sphere);
    return sphere;
}

// Unequal sizes stretch the sphere into an ellipsoid. No collider is added.
platform::GameObject* Primitives::Ball(const std::string& name, platform::Transform* parent,
                                       platform::Vector3 position, platform::Vector3 size, platform::Color color) {
    platform::GameObject* ball = Node(name, parent, position);
    ball->transform().localScale = size;
    Draw(*ball, Sphere(), color);
    return ball;
}

platform::MeshPtr Primitives::Boxes(const std::string& name, const std::vector<platform::Bounds>& boxes) {
    auto mesh = std::make_shared<platform::Mesh>(name);
    const platform::Mesh& unit = *Cube();
    for (const platform::Bounds& b : boxes) {
        // Indices in the unit cube start at 0, so each copy is shifted by the vertices already
        // present: if the cube has 24, the second box's triangle 0, 1, 2 becomes 24, 25, 26.
        const int base = mesh->vertexCount();
        for (size_t i = 0; i < unit.vertices.size(); ++i) {
            mesh->vertices.push_back(platform::Vector3::Scale(unit.vertices[i], b.size()) + b.center);
            // Normals can be copied unchanged because the boxes are axis-aligned: scaling moves
            // the faces without turning them.
            mesh->normals.push_back(unit.normals[i]);
            mesh->uv.push_back(unit.uv[i]);
        }
        for (const int t : unit.triangles) mesh->triangles.push_back(base + t);
    }
    // Must follow the loop, as the bounds come from the finished vertices.
    mesh->RecalculateBounds();
    mesh->isStatic = true;
    return mesh;
}

void Primitives::Draw(platform::GameObject& object, const platform::MeshPtr& mesh, platform::Color color) {
    object.AddComponent<platform::MeshFilter>()->sharedMesh = mesh;
    // The mesh is shared, but each call creates its own material, named after the object.
    object.AddComponent<platform::MeshRenderer>()->sharedMaterial = platform::Material::Create(object.name, color);
}

platform::GameObject* Primitives::Node(const std::string& name, platform::Transform* parent,
                                       platform::Vector3 position, platform::Vector3 eulerAngles) {
    platform::GameObject* node = platform::GameObject::Create(name);
    // Passing false keeps the local pose instead of the world one; position and angles are then
    // set relative to the parent, or to the world when there is none.
    if (parent) node->transform().SetParent(parent, false);
    node->transform().localPosition = position;
    node->transform().SetLocalEulerAngles(eulerAngles);
    return node;
}

platform::GameObject* Primitives::Box(const std::string& name, platform::Transform* parent,
                                      platform::Vector3 position, platform::Vector3 eulerAngles,
                                      platform::Vector3 size, platform::Color color, bool solid) {
    platform::GameObject* box = Node(name, parent, position, eulerAngles);
    box->transform().localScale = size;
    Draw(*box, Cube(), color);
    // The unit box takes its extent from the object's scale, like the drawn cube.
    if (solid) box->AddComponent<platform::BoxCollider>();
    return box;
}

}  // namespace content
