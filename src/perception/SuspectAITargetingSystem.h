#pragma once

#include "perception/AITargetingSystem.h"

class EnemyAI;

// A suspect's targeting system: its memory forgets dead officers and a dead player; it
// freezes once its suspect is dead.
class SuspectAITargetingSystem : public AITargetingSystem {
public:
    PLATFORM_FIELDS

    platform::Ref<EnemyAI> enemyAI;

    SuspectAITargetingSystem();

    void Awake() override;
    void Start() override;

protected:
    bool OwnerDead() const override;
};
