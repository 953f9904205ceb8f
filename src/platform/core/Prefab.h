#pragma once

#include <functional>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class GameObject;
class Transform;

// A template object: a named recipe that builds a fresh object tree from its values.
// Its root pose and active state are readable, as the game composes template rotations
// into effect rotations and clones keep the template's active state.
class Prefab {
public:
    std::string name;
    Vector3 position;
    Quaternion rotation;
    bool active = true;
    // Fills in the new root: components, their values, children.
    std::function<void(GameObject& root)> build;
};

// A clone at the template's own pose, without parent.
GameObject* Instantiate(const Prefab& prefab);
GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// A clone placed under parent with the template's pose as its local pose.
GameObject* Instantiate(const Prefab& prefab, Transform* parent);

}  // namespace platform
