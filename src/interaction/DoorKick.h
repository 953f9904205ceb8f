#pragma once

#include "interaction/Interactable.h"
#include "platform/assets/FieldTable.h"

class DoorMain;

// Kicks a closed door in on a press, locked or not: the player's camera kick and weapon lift,
// the impact sound 0.4 s in, and the door's breach swing 0.45 s in, all run on this component.
// Offered only while the door is closed and the player stands. The prompt is scene data.
class DoorKick : public Interactable {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    static constexpr float kImpactDelay = 0.4f;

    platform::Ref<DoorMain> door;
    float kickVolume = 1.0f;

    void Update() override;
    void PlayKickSound();

protected:
    void Interact() override;
};
