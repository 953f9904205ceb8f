/*
 * Fits the shared targeting system to an officer by supplying the memory that drops suspects no
 * longer a threat, the officer's own sensor and a test for the officer's death. OwnerDead relies
 * on the SwatAI that Awake looked up.
 */
#include "perception/SwatAITargetingSystem.h"

#include "perception/SwatAISensor.h"
#include "perception/SwatAISensoryMemory.h"
#include "platform/core/GameObject.h"
#include "squad/SwatAI.h"

const platform::FieldTable& SwatAITargetingSystem::Fields() {
    static const platform::FieldTable table = [] {
        platform::FieldTable t = platform::FieldTable::Of<SwatAITargetingSystem>("SwatAITargetingSystem");
        SharedFields<SwatAITargetingSystem>(t);
        return t;
    }();
    return table;
}

SwatAITargetingSystem::SwatAITargetingSystem() : AITargetingSystem(std::make_unique<SwatAISensoryMemory>(kMaxPlayers)) {}

void SwatAITargetingSystem::Awake() { swatAI = gameObject().GetComponent<SwatAI>(); }

void SwatAITargetingSystem::Start() { sensor_ = gameObject().GetComponent<SwatAISensor>(); }

// Without a SwatAI the owner counts as living.
bool SwatAITargetingSystem::OwnerDead() const { return swatAI && !swatAI->isAlive; }
