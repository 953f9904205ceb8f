/*
 * Puts the settings panel into the test room. The layout asset is loaded and checked first, then
 * the house is built, and then one holder object receives the components that the panel's buttons
 * call. Those targets are named twice, as message tables while the layout loads and as live
 * components while it is built, so the names have to agree in both places. The finished elements
 * are then looked up by name and handed to the toggle and the settings.
 */
#include "content/MissionStandInScene.h"

#include "content/TestRoomScene.h"
#include "content/UiLayout.h"
#include "foundation/GameAction.h"
#include "foundation/Tags.h"
#include "lobby/LoadoutManager.h"
#include "lobby/ScreenFocus.h"
#include "lobby/Settings.h"
#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/PanelToggle.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace content {

namespace {

using platform::AssetError;

// Needed before any component exists, so it maps target names to static message tables. A name
// added here also needs a branch in BuildWith's resolver, which answers null for names it does not
// know.
const UiLayout::Targets& SettingsTargets() {
    static const UiLayout::Targets targets = {
        {"Settings", &Settings::Messages()},
        {"Panel", &platform::PanelToggle::Messages()},
        {"Scenes", &LoadoutManager::Messages()},
    };
    return targets;
}

AssetError CheckWiring(const UiLayout& ui) {
    using K = UiLayout::Kind;
    const std::pair<const char*, K> fixed[] = {
        {"SettingsPanel", K::Panel}, {"SensitivitySlider", K::Slider}, {"AimSensitivitySlider", K::Slider}};
    for (const auto& [name, kind] : fixed) {
        const UiLayout::Element* e = ui.Find(name);
        if (!e) return {ui.assetName + ": elements: the settings need an element named \"" + name + "\""};
        if (e->kind != kind) return {ui.assetName + ": " + name + ": must be of another kind for the settings' wiring"};
    }
    // Holds the first bad call found; later ones are skipped. With three presets the arguments 0
    // to 2 pass, while 3, -1 or a call without an integer is refused.
    AssetError bad;
    const int presets = static_cast<int>(platform::QualitySettings::names().size());
    ui.ForEachCall([&](const UiLayout::Element& element, const UiLayout::Call& call) {
        if (bad.ok() && call.call == "ChangeQualityLevel" &&
            (call.argument.kind != platform::MessageArg::Kind::Int || call.argument.intValue < 0 ||
             call.argument.intValue >= presets))
            bad = {ui.assetName + ": " + element.name + ".onClick: ChangeQualityLevel takes a preset, 0 to " +
                   std::to_string(presets - 1) + ", got " + std::to_string(call.argument.intValue)};
    });
    return bad;
}

}  // namespace

bool MissionStandInScene::Build(platform::Engine& engine, std::string& error) {
    return BuildWith(kSettings, engine, error);
}

bool MissionStandInScene::BuildWith(std::string_view settingsLayout, platform::Engine& engine, std::string& error) {
    UiLayout ui;
    AssetError problem = UiLayout::Load(settingsLayout, SettingsTargets(), ui);
    if (problem.ok()) problem = CheckWiring(ui);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    // The layout has passed by now, so a bad one fails before the house is built.
    if (!TestRoomScene::Build(engine, error)) return false;
    platform::GameObject* body = platform::GameObject::FindWithTag(Tags::Player);
    Player* player = body ? body->GetComponent<Player>() : nullptr;

    // Opened before the holder is created, so the components added below wake only when this goes
    // out of scope, with their panel, player and sliders already set.
    platform::ActivationBatch batch(engine);
    platform::GameObject* holder = platform::GameObject::Create("SettingsScreen");
    auto* toggle = holder->AddComponent<platform::PanelToggle>();
    auto* scenes = holder->AddComponent<LoadoutManager>();
    // Woken when the batch ends, with the sliders at the layout's values (the scene's defaults).
    auto* settings = holder->AddComponent<Settings>();
    const UiLayout::Built built = ui.Build("SettingsUI", [&](std::string_view target) -> platform::Component* {
        if (target == "Settings") return settings;
        if (target == "Panel") return toggle;
        if (target == "Scenes") return scenes;
        return nullptr;
    });
    toggle->panel = built.Object("SettingsPanel");
    toggle->action = static_cast<int>(GameAction::Settings);
    // While the panel is open the player stands still and the desktop cursor is free for it.
    holder->AddComponent<ScreenFocus>()->panels = {toggle->panel};
    settings->player = player;
    settings->qualityIndex = platform::QualitySettings::GetQualityLevel();
    settings->sensSlider = built.Get<platform::Slider>("SensitivitySlider");
    settings->aimSensSlider = built.Get<platform::Slider>("AimSensitivitySlider");
    // Optional, unlike the three elements CheckWiring demands: without this button the label is
    // left unset.
    if (platform::GameObject* button = built.Object("SubtitlesButton"))
        settings->subtitlesLabel = button->GetComponentInChildren<platform::Text>();
    return true;
}

}  // namespace content
