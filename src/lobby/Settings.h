#pragma once

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Slider;
}
class Player;

// The settings panel beside the mission player: the graphics quality preset and the two look
// sensitivities. It restores the stored values when created and stores each change.
class Settings : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    platform::Ref<Player> player;
    int qualityIndex = 0;                       // the scene's value is the default preset
    platform::Ref<platform::Slider> sensSlider;
    platform::Ref<platform::Slider> aimSensSlider;

    void Awake() override;
    void Start() override;

    // --- bound to the panel's controls
    void ChangeQualityLevel(int qualityLevel);
    void SaveQuality();
    void SetSensitivity();
    void SetAimSensitivity();

private:
    void GiveToPlayer() const;
};
