#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace content {

// Placeholder geometry until modelled meshes exist: coloured boxes and spheres with a mesh
// renderer each, so a renderer can already draw every level and prefab.
class Primitives {
public:
    // One shared unit mesh per shape for the whole run: meshes are read-only data here.
    static const platform::MeshPtr& Cube();
    static const platform::MeshPtr& Sphere();

    // A new object under parent (null: a root) at a local pose, drawn as a box scaled to size.
    // With solid it also gets a box collider of the same extent.
    static platform::GameObject* Box(const std::string& name, platform::Transform* parent, platform::Vector3 position,
                                     platform::Vector3 eulerAngles, platform::Vector3 size, platform::Color color,
                                     bool solid);
    // A drawn sphere (no collider) under parent at a local position, scaled to size.
    static platform::GameObject* Ball(const std::string& name, platform::Transform* parent, platform::Vector3 position,
                                      platform::Vector3 size, platform::Color color);
    // One static mesh of the boxes (axis-aligned, in the mesh's own space).
    static platform::MeshPtr Boxes(const std::string& name, const std::vector<platform::Bounds>& boxes);
    // Adds a mesh filter and renderer of the shape and colour to an existing object.
    static void Draw(platform::GameObject& object, const platform::MeshPtr& mesh, platform::Color color);
    // A plain node (a rig pivot) under parent at a local pose.
    static platform::GameObject* Node(const std::string& name, platform::Transform* parent,
                                      platform::Vector3 position = {}, platform::Vector3 eulerAngles = {});
};

}  // namespace content
