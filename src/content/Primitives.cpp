#include "content/Primitives.h"

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

const platform::MeshPtr& Primitives::Cube() {
    static const platform::MeshPtr cube = platform::Mesh::CreatePrimitive(platform::PrimitiveType::Cube);
    return cube;
}

const platform::MeshPtr& Primitives::Sphere() {
    static const platform::MeshPtr sphere = platform::Mesh::CreatePrimitive(platform::PrimitiveType::Sphere);
    return sphere;
}

void Primitives::Draw(platform::GameObject& object, const platform::MeshPtr& mesh, platform::Color color) {
    object.AddComponent<platform::MeshFilter>()->sharedMesh = mesh;
    object.AddComponent<platform::MeshRenderer>()->sharedMaterial = platform::Material::Create(object.name, color);
}

platform::GameObject* Primitives::Node(const std::string& name, platform::Transform* parent,
                                       platform::Vector3 position, platform::Vector3 eulerAngles) {
    platform::GameObject* node = platform::GameObject::Create(name);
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
