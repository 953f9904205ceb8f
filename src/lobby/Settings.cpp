/*
 * Moves settings between the preference store, the panel's controls and the systems that use them.
 * Awake restores the stored values and gives the look sensitivities to the player. Afterwards the
 * handlers in the message table apply a change and write it to the store, except for quality,
 * which is applied and saved by separate calls. The sliders hold the current sensitivities, so
 * GiveToPlayer reads them and not the store.
 */
#include "lobby/Settings.h"

#include "lobby/PrefKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using platform::Prefs;

const platform::FieldTable& Settings::Fields() {
    static const platform::FieldTable table =
        platform::FieldTable::Of<Settings>("Settings").Int("qualityIndex", &Settings::qualityIndex, {.min = 0.0});
    return table;
}

const platform::MessageTable& Settings::Messages() {
    static const platform::MessageTable table = platform::MessageTable()
                                                    .Add("ChangeQualityLevel", &Settings::ChangeQualityLevel)
                                                    .Add("SaveQuality", &Settings::SaveQuality)
                                                    .Add("SetSensitivity", &Settings::SetSensitivity)
                                                    .Add("SetAimSensitivity", &Settings::SetAimSensitivity)
                                                    .Add("ToggleSubtitles", &Settings::ToggleSubtitles);
    return table;
}

// Restores without storing: the sliders are placed without running their change bindings,
// and qualityIndex keeps the scene's value (only the preset in use follows the store).
void Settings::Awake() {
    // The scene's qualityIndex is the fallback when no preset has been stored.
    platform::QualitySettings::SetQualityLevel(Prefs::GetInt(PrefKeys::QualityValue, qualityIndex));
    if (sensSlider) sensSlider->SetValueWithoutNotify(Prefs::GetFloat(PrefKeys::Sensitivity, sensSlider->value()));
    if (aimSensSlider)
        aimSensSlider->SetValueWithoutNotify(Prefs::GetFloat(PrefKeys::AimSensitivity, aimSensSlider->value()));
    // Subtitles count as on until a value is stored.
    ShowSubtitles(Prefs::GetInt(PrefKeys::Subtitles, 1) != 0);
    // Has to follow the slider restore above, because it copies the sliders' values.
    GiveToPlayer();
}

// Again before the first frame, so a player built after this panel still starts from the
// restored values.
void Settings::Start() { GiveToPlayer(); }

void Settings::ChangeQualityLevel(int qualityLevel) {
    qualityIndex = qualityLevel;
    platform::QualitySettings::SetQualityLevel(qualityIndex);
}

void Settings::SaveQuality() { Prefs::SetInt(PrefKeys::QualityValue, qualityIndex); }

void Settings::SetSensitivity() {
    if (!sensSlider) return;
    // The player is optional: without one the value is still stored, and the slider keeps it for
    // GiveToPlayer.
    if (player) player->sensitivity = sensSlider->value();
    Prefs::SetFloat(PrefKeys::Sensitivity, sensSlider->value());
}

void Settings::SetAimSensitivity() {
    if (!aimSensSlider) return;
    if (player) player->aimSensitivity = aimSensSlider->value();
    Prefs::SetFloat(PrefKeys::AimSensitivity, aimSensSlider->value());
}

void Settings::GiveToPlayer() const {
    if (!player) return;
    if (sensSlider) player->sensitivity = sensSlider->value();
    if (aimSensSlider) player->aimSensitivity = aimSensSlider->value();
}

void Settings::ToggleSubtitles() {
    // Flips the live flag in the audio system and not the label's text, since the label may be
    // null.
    const bool on = !platform::AudioSystem::Of(gameObject().engine()).subtitles().enabled;
    ShowSubtitles(on);
    Prefs::SetInt(PrefKeys::Subtitles, on ? 1 : 0);
}

// Sets the flag and the label without storing, so Awake can use it to restore.
void Settings::ShowSubtitles(bool on) const {
    platform::AudioSystem::Of(gameObject().engine()).subtitles().enabled = on;
    if (subtitlesLabel) subtitlesLabel->text = on ? "On" : "Off";
}
