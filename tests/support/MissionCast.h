#pragma once

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/SpawnAreas.h"
#include "mission/GameManager.h"
#include "mission/MissionDefinition.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"

namespace testsupport {

using platform::Engine;
using platform::Vector3;

// On the point across the floor; the body may stand a little above it (its mover's skin).
inline bool OnPoint(Vector3 point, Vector3 at) {
    return std::abs(point.x - at.x) < 1e-4f && std::abs(point.z - at.z) < 1e-4f && std::abs(point.y - at.y) < 0.1f;
}
// Where the cast stands against the house's areas: each character on a point of its area, one per
// point, as many per area as the mission gives it; the suspects placed are those the scoreboard
// waits for.
inline void ExpectPlacement(Engine& engine, const MissionDefinition& m, const content::SpawnAreas& areas) {
    std::set<std::pair<size_t, size_t>> taken;
    std::vector<int> suspects(areas.areas.size()), civilians(areas.areas.size());
    int placed = 0;
    for (const auto& object : engine.objects()) {
        const bool suspect = object->GetComponent<EnemyAI>() != nullptr;
        if (object->isDestroying() || !object->activeInHierarchy() || (!suspect && !object->GetComponent<Hostage>()))
            continue;
        placed += suspect ? 1 : 0;
        const Vector3 at = object->transform().position();
        bool found = false;
        for (size_t a = 0; a < areas.areas.size() && !found; ++a)
            for (size_t p = 0; p < areas.areas[a].points.size() && !found; ++p)
                if (OnPoint(areas.areas[a].points[p].position, at)) {
                    found = true;
                    EXPECT_TRUE(taken.insert({a, p}).second) << "two characters on one point";
                    ++(suspect ? suspects : civilians)[a];
                }
        EXPECT_TRUE(found) << object->name << " off every spawn point at " << at.x << " " << at.y << " " << at.z;
    }
    for (size_t a = 0; a < areas.areas.size(); ++a) {
        const MissionDefinition::Area* wanted = m.FindArea(areas.areas[a].name);
        EXPECT_EQ(suspects[a], wanted ? wanted->noOfEnemies : 0) << areas.areas[a].name;
        EXPECT_EQ(civilians[a], wanted ? wanted->noOfHostages : 0) << areas.areas[a].name;
    }
    EXPECT_EQ(placed, GameManager::instance->noOfAgents);
}

inline void ExpectAgentsOnTheMesh(Engine& engine) {
    for (const auto& object : engine.objects())
        if (auto* agent = object->GetComponent<platform::NavMeshAgent>(); agent && object->activeInHierarchy()) {
            EXPECT_TRUE(agent->isOnNavMesh()) << object->name;
        }
}

}  // namespace testsupport
