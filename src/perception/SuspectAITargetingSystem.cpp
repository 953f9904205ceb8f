/*
 * Fits the shared targeting system to a suspect by handing it a memory that forgets dead
 * characters, the suspect's own sensor and a test for the suspect's death. Awake must have found
 * the EnemyAI before OwnerDead can report a death.
 */
#include "perception/SuspectAITargetingSystem.h"

#include "perception/SuspectAISensor.h"
#include "perception/SuspectAISensoryMemory.h"
#include "platform/core/GameObject.h"
#include "suspects/EnemyAI.h"

const platform::FieldTable& SuspectAITargetingSystem::Fields() {
    static const platform::FieldTable table = [] {
        platform::FieldTable t = platform::FieldTable::Of<SuspectAITargetingSystem>("SuspectAITargetingSystem");
        SharedFields<SuspectAITargetingSystem>(t);
        return t;
    }();
    return table;
}

SuspectAITargetingSystem::SuspectAITargetingSystem()
    : AITargetingSystem(std::make_unique<SuspectAISensoryMemory>(kMaxPlayers)) {}

void SuspectAITargetingSystem::Awake() { enemyAI = gameObject().GetComponent<EnemyAI>(); }

void SuspectAITargetingSystem::Start() { sensor_ = gameObject().GetComponent<SuspectAISensor>(); }

// Without an EnemyAI on the object the owner counts as living.
bool SuspectAITargetingSystem::OwnerDead() const { return enemyAI && enemyAI->isDead; }
