#include "perception/SuspectAITargetingSystem.h"

#include "perception/SuspectAISensor.h"
#include "perception/SuspectAISensoryMemory.h"
#include "platform/core/GameObject.h"
#include "suspects/EnemyAI.h"

SuspectAITargetingSystem::SuspectAITargetingSystem()
    : AITargetingSystem(std::make_unique<SuspectAISensoryMemory>(kMaxPlayers)) {}

void SuspectAITargetingSystem::Awake() { enemyAI = gameObject().GetComponent<EnemyAI>(); }

void SuspectAITargetingSystem::Start() { sensor_ = gameObject().GetComponent<SuspectAISensor>(); }

bool SuspectAITargetingSystem::OwnerDead() const { return enemyAI && enemyAI->isDead; }
