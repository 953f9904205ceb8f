#pragma once

#include "perception/AITargetingSystem.h"

class SwatAI;

// An officer's targeting system: its memory forgets dead, surrendered and arrested
// suspects; it freezes once its officer is no longer alive.
class SwatAITargetingSystem : public AITargetingSystem {
public:
    PLATFORM_FIELDS

    platform::Ref<SwatAI> swatAI;

    SwatAITargetingSystem();

    void Awake() override;
    void Start() override;

protected:
    bool OwnerDead() const override;
};
