#pragma once

// Hand-built characters for the perception tests: a suspect's or an officer's sensor on a
// bare root, targets with a capsule and three check points, and walls.

#include <string>

#include "foundation/CheckPoints.h"
#include "perception/SuspectAISensor.h"
#include "perception/SuspectAITargetingSystem.h"
#include "perception/SwatAISensor.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

namespace perception_test {

using namespace platform;

constexpr float kDt = 1.0f / 16.0f;  // exact in binary, so timers land on frames
constexpr int kPlayerLayer = 8;
constexpr int kEnemyLayer = 9;
constexpr int kSwatLayer = 10;
constexpr uint32_t kWalls = 1u << 0;

inline void LoadLayers() { ASSERT_TRUE(LayerMask::Load().ok()); }

// A character standing with its origin at `at`: a capsule on `layer` and check points at
// its feet, chest and head (0.1, 1.0 and 1.7 above the origin).
inline GameObject* Character(const std::string& name, Vector3 at, int layer = kPlayerLayer) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0, 0.9f, 0};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    auto* points = o->AddComponent<CheckPoints>();
    const float heights[] = {0.1f, 1.0f, 1.7f};
    for (const float h : heights) {
        GameObject* p = GameObject::Create(name + " point");
        p->transform().SetParent(&o->transform(), false);
        p->transform().localPosition = {0, h, 0};
        points->points.emplace_back(&p->transform());
    }
    return o;
}

inline GameObject* Wall(Vector3 center, Vector3 size) {
    GameObject* o = GameObject::Create("wall");
    o->transform().SetPosition(center);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

template <class Sensor>
Sensor* MakeSensor(Vector3 at, float viewDistance = 10.0f, float fov = 45.0f, float height = 2.0f) {
    GameObject* o = GameObject::Create("agent");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<Sensor>();
    s->viewDistance = viewDistance;
    s->fov = fov;
    s->height = height;
    s->obstructionMask = kWalls;
    s->obstructionMask2 = kWalls;
    return s;
}

}  // namespace perception_test
