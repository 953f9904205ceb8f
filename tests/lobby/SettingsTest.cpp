/*
 * Checks how the settings panel restores, applies and stores quality, look and aim sensitivity,
 * and subtitles. SettingsPanel builds an inactive panel, wires it to a player and two sliders,
 * then activates it, which runs the restore. Stored values must be in place before that moment. To
 * imitate a restart, the tests create a second engine and build a new panel in it while the
 * preference store stays the same.
 */
#include <gtest/gtest.h>

#include "LobbyWorld.h"
#include "lobby/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using namespace platform;
using lobbytest::LobbyWorld;

namespace {

struct SettingsPanel {
    Player* player = nullptr;
    Settings* settings = nullptr;
    Slider* look = nullptr;
    Slider* aim = nullptr;
    int changes = 0;   // slider change bindings that ran

    // The panel and the player, built in either order within one scene build.
    explicit SettingsPanel(bool playerFirst) {
        GameObject* body = nullptr;
        if (playerFirst) body = LobbyWorld::Object("Player", false);
        // Created inactive so that Awake waits until the player, sliders and scene values below
        // are set.
        GameObject* panel = LobbyWorld::Object("Settings", false);
        if (!playerFirst) body = LobbyWorld::Object("Player", false);
        player = body->AddComponent<Player>();
        // 9 lies outside the sliders' range of 0.1 to 3, so a value left over from here cannot
        // pass for a restored one.
        player->sensitivity = 9.0f;   // the prefab's own values, which the panel's replace
        player->aimSensitivity = 9.0f;
        look = LobbyWorld::Object("Look")->AddComponent<Slider>();
        aim = LobbyWorld::Object("Aim")->AddComponent<Slider>();
        for (Slider* s : {look, aim}) {
            s->minValue = 0.1f;
            s->maxValue = 3.0f;
            // The listener keeps a pointer to this object, so the fixture must not be copied or
            // moved, and must still exist whenever a slider notifies.
            s->onValueChanged.AddListener([this] { ++changes; });
        }
        // These are the values a first launch falls back to. Setting them without notifying keeps
        // the change count at 0.
        look->SetValueWithoutNotify(1.0f);
        aim->SetValueWithoutNotify(0.5f);
        settings = panel->AddComponent<Settings>();
        settings->player = player;
        settings->qualityIndex = 1;
        settings->sensSlider = look;
        settings->aimSensSlider = aim;
        panel->SetActive(true);   // Awake: the restore
    }
};

TEST(Settings, FirstLaunchAndRestoreInEitherBuildOrderWriteNothing) {
    struct Case {
        const char* name;
        bool stored;
        bool playerFirst;
        int quality;
        float look, aim;
    };
    const Case cases[] = {
        {"first launch: the scene's values", false, true, 1, 1.0f, 0.5f},
        {"first launch, the panel built first", false, false, 1, 1.0f, 0.5f},
        {"stored values", true, true, 0, 2.5f, 0.25f},
        {"stored values, the panel built first", true, false, 0, 2.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyWorld w;
        if (c.stored) {
            // The stored 0 differs from the scene's 1, so a restore that took 0 for "nothing
            // stored" would fail here.
            Prefs::SetInt(PrefKeys::QualityValue, 0);
            Prefs::SetFloat(PrefKeys::Sensitivity, 2.5f);
            Prefs::SetFloat(PrefKeys::AimSensitivity, 0.25f);
        }
        // Taken after the seeding, so the later comparison shows whether the restore added a key
        // of its own, on a first launch as well as with stored values.
        const std::string before = LobbyWorld::StoredKeys();
        SettingsPanel p(c.playerFirst);
        w.Step();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(p.settings->qualityIndex, 1) << "the scene's value stays";
        EXPECT_FLOAT_EQ(p.look->value(), c.look);
        EXPECT_FLOAT_EQ(p.aim->value(), c.aim);
        EXPECT_FLOAT_EQ(p.player->sensitivity, c.look);
        EXPECT_FLOAT_EQ(p.player->aimSensitivity, c.aim);
        EXPECT_EQ(p.changes, 0) << "placing a slider is not a change";
        EXPECT_EQ(LobbyWorld::StoredKeys(), before);
    }
}

TEST(Settings, QualityAppliesAtOnceButIsStoredOnlyBySaveWhileSlidersStoreAtOnce) {
    LobbyWorld w;
    {
        SettingsPanel p(true);
        // The fixture's own listener only counts; these bindings, made by method name, are what
        // carry a slider move to the player and the store.
        p.look->onValueChanged.AddCall(p.settings, "SetSensitivity");
        p.aim->onValueChanged.AddCall(p.settings, "SetAimSensitivity");
        w.Step();
        p.settings->ChangeQualityLevel(0);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
        EXPECT_FALSE(Prefs::HasKey(PrefKeys::QualityValue));
        p.look->SetValue(2.0f);
        p.aim->SetValue(0.75f);
        EXPECT_FLOAT_EQ(p.player->sensitivity, 2.0f);
        EXPECT_FLOAT_EQ(p.player->aimSensitivity, 0.75f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(PrefKeys::Sensitivity, 0.0f), 2.0f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat(PrefKeys::AimSensitivity, 0.0f), 0.75f);
    }
    // The next load, from the same store: the unsaved quality is gone, the moved sliders are back.
    Engine next;
    // The engine is created first, so the panel's objects go into it and not into the earlier
    // world.
    SettingsPanel again(true);
    next.Step(1.0f / 60.0f);
    // The 0 chosen earlier was never saved, so the panel falls back to its qualityIndex of 1.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(again.player->sensitivity, 2.0f);
    EXPECT_FLOAT_EQ(again.aim->value(), 0.75f);
    // 2 is neither the scene's value nor the one tried before, so finding it in the store shows
    // that SaveQuality wrote the current level.
    again.settings->ChangeQualityLevel(2);
    again.settings->SaveQuality();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::QualityValue, -1), 2);
}

// The subtitles switch: on at first launch without writing anything, each press flips it and
// stores it, and the next load starts from what was stored.
TEST(Settings, SubtitlesAreOnUntilSwitchedOffAndStayAsLeft) {
    LobbyWorld w;
    {
        SettingsPanel p(true);
        Text* label = LobbyWorld::Object("SubtitlesLabel")->AddComponent<Text>();
        p.settings->subtitlesLabel = label;
        // The fixture already ran Awake before the label was attached. Running it again fills the
        // label, and it still must not store anything.
        p.settings->Awake();
        w.Step();
        // Fetched while the first engine is current; the reference belongs to that engine and is
        // not used after the block.
        Subtitles& subtitles = AudioSystem::Of(*Engine::Current()).subtitles();
        EXPECT_TRUE(subtitles.enabled);
        EXPECT_EQ(label->text, "On");
        EXPECT_FALSE(Prefs::HasKey(PrefKeys::Subtitles));
        p.settings->ToggleSubtitles();
        EXPECT_FALSE(subtitles.enabled);
        EXPECT_EQ(label->text, "Off");
        // Off is stored as 0, while a missing key means on, so the restore has to tell the two
        // apart.
        EXPECT_EQ(Prefs::GetInt(PrefKeys::Subtitles, -1), 0);
    }
    Engine next;
    SettingsPanel again(true);
    next.Step(1.0f / 60.0f);
    EXPECT_FALSE(AudioSystem::Of(next).subtitles().enabled) << "restored off";
    // This panel was given no label, so the switch has to work without one. Starting from the
    // restored off, one press turns subtitles on and stores 1.
    again.settings->ToggleSubtitles();
    EXPECT_TRUE(AudioSystem::Of(next).subtitles().enabled);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::Subtitles, -1), 1);
}

}  // namespace
