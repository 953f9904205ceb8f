#pragma once

#include "perception/VisionSensor.h"

class SwatAI;

// An officer's vision: every scan (when its timer reaches 0.25 s) it lists the suspects it
// sees, up to 35 colliders a scan, leaving out those who surrendered or are arrested. Its
// sight line runs level at eye height to above or below the target's origin, on
// obstructionMask2 while the squad executes a door operation, else on obstructionMask.
// Silent while its officer is dead, keeping its last list.
class SwatAISensor : public VisionSensor {
public:
    PLATFORM_FIELDS

    static constexpr int kCapacity = 35;
    static constexpr float kScanInterval = 0.25f;

    platform::Ref<SwatAI> swatAI;
    float timer = 0.0f;

    SwatAISensor();

    int UpdateOrder() const override { return 31; }

    bool IsInSight(platform::GameObject& object) const;
    void Scan() { VisionSensor::Scan(); }

    void Awake() override;
    void Update() override;

protected:
    bool Admits(platform::GameObject& object) override;
};
