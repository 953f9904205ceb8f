#include "perception/SwatAITargetingSystem.h"

#include "perception/SwatAISensor.h"
#include "perception/SwatAISensoryMemory.h"
#include "platform/core/GameObject.h"
#include "squad/SwatAI.h"

SwatAITargetingSystem::SwatAITargetingSystem() : AITargetingSystem(std::make_unique<SwatAISensoryMemory>(kMaxPlayers)) {}

void SwatAITargetingSystem::Awake() { swatAI = gameObject().GetComponent<SwatAI>(); }

void SwatAITargetingSystem::Start() { sensor_ = gameObject().GetComponent<SwatAISensor>(); }

bool SwatAITargetingSystem::OwnerDead() const { return swatAI && !swatAI->isAlive; }
