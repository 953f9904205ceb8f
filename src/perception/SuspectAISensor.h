#pragma once

#include "perception/VisionSensor.h"

class AIManager;
class EnemyAI;

// A suspect's vision: every scan (when its timer passes 0.15 s) it lists the player and the
// officers it sees, up to 5 colliders a scan, and those within minDistance whether seen or
// not. Its sight lines go from the eye point to the target's first three CheckPoints, any
// one clear being enough; while the squad executes a door operation, one level line on
// obstructionMask2 to above or below the target's origin instead. Silent while its suspect
// is dead, keeping its last list.
class SuspectAISensor : public VisionSensor {
public:
    PLATFORM_FIELDS

    static constexpr int kCapacity = 5;
    static constexpr float kScanInterval = 0.15f;

    float minDistance = 1.0f;
    platform::Ref<AIManager> aiManager;
    float timer = 0.0f;
    platform::Ref<EnemyAI> enemyAI;

    SuspectAISensor();

    // After the suspect, before its targeting system.
    int UpdateOrder() const override { return 31; }

    bool IsInSight(platform::GameObject& object) const;
    void Scan() { VisionSensor::Scan(); }

    void Awake() override;
    void Update() override;

protected:
    bool Admits(platform::GameObject& object) override;
};
