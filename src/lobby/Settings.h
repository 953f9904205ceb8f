#pragma once

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Slider;
class Text;
}
class Player;

// The settings panel beside the mission player: the graphics quality preset, the two look
// sensitivities and the subtitles switch. It restores the stored values when created and
// stores each change.
class Settings : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    platform::Ref<Player> player;
    int qualityIndex = 0;                       // the scene's value is the default preset
    platform::Ref<platform::Slider> sensSlider;
    platform::Ref<platform::Slider> aimSensSlider;
    platform::Ref<platform::Text> subtitlesLabel;  // the switch's label: "On" or "Off"

    void Awake() override;
    void Start() override;

    // --- bound to the panel's controls
    void ChangeQualityLevel(int qualityLevel);
    void SaveQuality();
    void SetSensitivity();
    void SetAimSensitivity();
    void ToggleSubtitles();

private:
    void GiveToPlayer() const;
    void ShowSubtitles(bool on) const;
};
