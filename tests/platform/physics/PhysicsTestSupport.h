/*
 * Gives the physics tests a common 60 Hz time step, a builder for box objects and a generator for
 * cube meshes. Box() creates a GameObject, so callers set up an Engine first.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/LogCapture.h"

namespace physics_test {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;

inline GameObject* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0, bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

// A unit cube's corners and faces, for mesh colliders.
inline void CubeMesh(std::vector<Vector3>& vertices, std::vector<int>& triangles, float half) {
    vertices.clear();
    // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is (half, -half, half).
    for (int i = 0; i < 8; ++i)
        vertices.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
    // Two triangles for each face, wound counterclockwise as seen from outside in right-handed
    // terms. Reordering the corners above would break these indices.
    triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}

using test_support::LogCapture;

}  // namespace physics_test
