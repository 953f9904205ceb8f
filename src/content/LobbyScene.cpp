/*
 * Loads the lobby asset with its level, walker and screen, checks that they fit together, and
 * builds a lobby with two stations and its menus. Load gathers everything into a LobbyAsset, which
 * Check discards and BuildFrom turns into objects. The mission table drives the map screen:
 * CheckWiring demands labels and buttons named after each mission, and WireMapSelection later
 * fetches them by the same names. The stations and the walker are tied together by one layer
 * number, set on the boxes and turned into the walker's mask.
 */
#include "content/LobbyScene.h"

#include <utility>

#include "content/LayerNames.h"
#include "content/LevelLayout.h"
#include "content/MissionTable.h"
#include "content/Primitives.h"
#include "content/UiLayout.h"
#include "content/WalkerPrefab.h"
#include "foundation/Tags.h"
#include "lobby/Ads.h"
#include "lobby/InterstitialAds.h"
#include "lobby/LoadoutManager.h"
#include "lobby/ScreenFocus.h"
#include "lobby/MapSelection.h"
#include "lobby/PlayerLobby.h"
#include "lobby/RewardedAds.h"
#include "platform/assets/Assets.h"
#include "platform/assets/CheckedFields.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

using platform::AssetError;
using platform::AssetReader;

// A box standing in the lobby. The asset must give its position and size; only the colour may be
// left out, and is then white.
struct Station {
    platform::Vector3 position;
    platform::Vector3 size{1.0f, 1.0f, 1.0f};
    platform::Color color = platform::Color::white();
};

// The result of one load. The CheckedFields members keep component values until BuildFrom has
// components to apply them to.
struct LobbyAsset {
    LevelLayout level;
    WalkerPrefab walker;
    UiLayout ui;
    int stationLayer = 0;
    Station customize;
    Station map;
    platform::CheckedFields<Ads> ads;
    platform::CheckedFields<InterstitialAds> interstitial;
    platform::CheckedFields<RewardedAds> rewarded;
};

// The lower limit on size keeps a station from being flat or inside out.
Station ReadStation(const AssetReader& s) {
    Station station;
    station.position = s.Vector3("position", {.min = -500.0, .max = 500.0});
    station.size = s.Vector3("size", {.min = 0.01, .max = 100.0});
    station.color = s.ColorOr("color", station.color);
    return station;
}

// The names a lobby button may call, with the messages each accepts. The resolver in BuildFrom has
// to cover the same names.
const UiLayout::Targets& LobbyTargets() {
    static const UiLayout::Targets targets = {
        {"MapSelection", &MapSelection::Messages()},
        {"LoadoutManager", &LoadoutManager::Messages()},
        {"RewardedAds", &RewardedAds::Messages()},
        {"InterstitialAds", &InterstitialAds::Messages()},
    };
    return targets;
}

AssetError Problem(const UiLayout& ui, std::string_view element, const std::string& problem) {
    return {ui.assetName + ": " + std::string(element) + ": " + problem};
}

// Returns an empty error when the element exists and has the given kind. The kind matters because
// the wiring later asks for a Text or a Button on that object.
AssetError Require(const UiLayout& ui, const std::string& name, UiLayout::Kind kind) {
    const UiLayout::Element* e = ui.Find(name);
    if (!e) return {ui.assetName + ": elements: the lobby needs an element named \"" + name + "\""};
    if (e->kind != kind) return Problem(ui, name, "must be of another kind for the lobby's wiring");
    return {};
}

// The names the builder wires, and the arguments that must index what they reach.
AssetError CheckWiring(const UiLayout& ui) {
    using K = UiLayout::Kind;
    const std::pair<const char*, K> fixed[] = {
        {"Dollars", K::Label},           {"CustomizeButton", K::Button}, {"MapSelectionButton", K::Button},
        {"MapSelectionPanel", K::Panel}, {"SuburbPanel", K::Panel},      {"HospitalPanel", K::Panel},
        {"WatchAdPanel", K::Panel},
    };
    for (const auto& [name, kind] : fixed)
        if (AssetError e = Require(ui, name, kind); e.failed()) return e;
    // A mission whose ratingKey is "X" needs XGrade and XSelect, and also XBuy when it has an
    // entry in levelUnlock. A negative levelEntry means it has none and so needs no buy button.
    for (const MissionTable::Mission& m : MissionTable::All()) {
        const std::string key(m.ratingKey);
        if (AssetError e = Require(ui, key + "Grade", K::Label); e.failed()) return e;
        if (AssetError e = Require(ui, key + "Select", K::Button); e.failed()) return e;
        if (m.levelEntry >= 0)
            if (AssetError e = Require(ui, key + "Buy", K::Button); e.failed()) return e;
    }
    AssetError bad;
    ui.ForEachCall([&](const UiLayout::Element& element, const UiLayout::Call& call) {
        // The walk goes on after a problem, so this test keeps the first message from being
        // replaced by a later one.
        if (bad.failed() || call.target != "MapSelection") return;
        const bool isInt = call.argument.kind == platform::MessageArg::Kind::Int;
        const int value = call.argument.intValue;
        // The argument indexes levelUnlock, which WireMapSelection sizes to kLevelCount, so that
        // count itself is already out of range.
        if (call.call == "UnlockMap" && (!isInt || value < 0 || value >= MapSelection::kLevelCount))
            bad = Problem(ui, element.name + ".onClick",
                          "UnlockMap takes a levelUnlock entry, 0 to 4, got " + std::to_string(value));
        if (call.call == "ChangeScene" && (!isInt || !MissionTable::ByIndex(value)))
            bad = Problem(ui, element.name + ".onClick",
                          "ChangeScene takes a mission's scene index, 2 to 7, got " + std::to_string(value));
    });
    return bad;
}

template <class T>
void ReadInto(const AssetReader& object, T& target) {
    T::Fields().Read(object, target);
}

// Checks the scene file before opening the three assets it names. out is assigned only at the end,
// so a failed load leaves it as it was.
AssetError Load(std::string_view sceneAsset, LobbyAsset& out) {
    const AssetReader file = platform::Assets::Open(sceneAsset);
    LobbyAsset scene;
    const std::string level = file.String("level");
    const std::string walker = file.String("walker");
    const std::string ui = file.String("ui");
    // The asset may name another layer; without one the stations go on "Interactable".
    scene.stationLayer = LayerNames::ReadLayer(file, "stationLayer", LayerNames::Require("Interactable"));
    scene.customize = ReadStation(file.Object("customizeStation"));
    scene.map = ReadStation(file.Object("mapStation"));
    scene.ads.Check(file.Object("ads"), &ReadInto<Ads>);
    scene.interstitial.Check(file.OptionalObject("interstitial"), &ReadInto<InterstitialAds>);
    scene.rewarded.Check(file.OptionalObject("rewarded"), &ReadInto<RewardedAds>);
    if (AssetError e = file.Finish(); e.failed()) return e;
    if (AssetError e = LevelLayout::Load(level, scene.level); e.failed()) return e;
    if (AssetError e = WalkerPrefab::Load(walker, scene.walker); e.failed()) return e;
    if (AssetError e = UiLayout::Load(ui, LobbyTargets(), scene.ui); e.failed()) return e;
    if (AssetError e = CheckWiring(scene.ui); e.failed()) return e;
    out = std::move(scene);
    return {};
}

void BuildStation(const Station& s, const char* name, std::string_view tag, int layer) {
    platform::GameObject* box = Primitives::Box(name, nullptr, s.position, {}, s.size, s.color, true);
    box->tag = std::string(tag);
    box->layer = layer;
}

platform::Text* Label(const UiLayout::Built& built, const std::string& name) {
    return built.Get<platform::Text>(name);
}

// Hands the map screen its panels, labels and buttons. The lookups by mission name rely on
// CheckWiring having passed for this layout.
void WireMapSelection(MapSelection& map, const UiLayout::Built& built) {
    map.mapSelection = built.Object("MapSelectionPanel");
    map.SuburbPanel = built.Object("SuburbPanel");
    map.hospitalPanel = built.Object("HospitalPanel");
    map.watchAdPanel = built.Object("WatchAdPanel");
    map.currencyText = Label(built, "Dollars");
    // Filled by position and not by name: MissionTable::All() must list the three suburb missions
    // before the three hospital ones, and no more than these six, or grades would land on the
    // wrong labels or past the end.
    platform::Ref<platform::Text>* grades[] = {&map.sub1Text, &map.sub2Text, &map.sub3Text,
                                              &map.hos1Text, &map.hos2Text, &map.hos3Text};
    // All entries are created first because missions fill them by levelEntry, in whatever order
    // the table has them. A mission with levelEntry 2 fills levelUnlock[2] even if it is fourth in
    // the table.
    map.levelUnlock.assign(MapSelection::kLevelCount, LevelUnlock{});
    int g = 0;
    for (const MissionTable::Mission& m : MissionTable::All()) {
        const std::string key(m.ratingKey);
        *grades[g++] = Label(built, key + "Grade");
        // Such a mission still gets its grade label above, so the skip must come after g has
        // advanced.
        if (m.levelEntry < 0) continue;
        LevelUnlock& entry = map.levelUnlock[static_cast<size_t>(m.levelEntry)];
        entry.levelInt = m.sceneIndex;
        entry.unlockButton = built.Object(key + "Buy");
        entry.button = built.Get<platform::Button>(key + "Select");
    }
}

}  // namespace

// Loads into a scratch asset, so a layout can be checked without building a lobby.
AssetError LobbyScene::Check(std::string_view sceneAsset) {
    LobbyAsset scene;
    return Load(sceneAsset, scene);
}

bool LobbyScene::Build(platform::Engine& engine, std::string& error) { return BuildFrom(kScene, engine, error); }

// Once the load succeeds nothing below can report failure, so error is written only on the early
// return.
bool LobbyScene::BuildFrom(std::string_view sceneAsset, platform::Engine& engine, std::string& error) {
    LobbyAsset scene;
    if (AssetError e = Load(sceneAsset, scene); e.failed()) {
        error = e.message;
        return false;
    }
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    scene.level.Build();
    // Both stations share a layer and are told apart by tag: Positive for customizing, Negative
    // for the map.
    BuildStation(scene.customize, "CustomizeStation", Tags::Positive, scene.stationLayer);
    BuildStation(scene.map, "MapStation", Tags::Negative, scene.stationLayer);

    // Open until the function returns, so the references set after AddComponent, the walker's
    // included, are in place before it closes.
    platform::ActivationBatch batch(engine);
    platform::GameObject* lobby = platform::GameObject::Create("LobbyScreens");
    auto* map = lobby->AddComponent<MapSelection>();
    auto* loadout = lobby->AddComponent<LoadoutManager>();
    scene.ads.ApplyTo(*lobby->AddComponent<Ads>());
    auto* interstitial = lobby->AddComponent<InterstitialAds>();
    scene.interstitial.ApplyTo(*interstitial);
    auto* rewarded = lobby->AddComponent<RewardedAds>();
    scene.rewarded.ApplyTo(*rewarded);

    // The layout comes after the components, as its buttons are bound to them while it is built,
    // and before the wiring, which needs the built elements.
    const UiLayout::Built built = scene.ui.Build("LobbyUI", [&](std::string_view target) -> platform::Component* {
        if (target == "MapSelection") return map;
        if (target == "LoadoutManager") return loadout;
        if (target == "RewardedAds") return rewarded;
        if (target == "InterstitialAds") return interstitial;
        return nullptr;
    });
    WireMapSelection(*map, built);
    rewarded->currencyText = Label(built, "Dollars");
    lobby->AddComponent<ScreenFocus>()->panels = {built.Object("MapSelectionPanel"), built.Object("WatchAdPanel")};

    PlayerLobby* walker = scene.walker.Spawn(scene.level.playerStart, scene.level.playerYaw);
    // A mask with the single bit of the stations' layer: layer 8 gives 256. Moving the stations to
    // another layer in the asset moves the mask with them.
    walker->mask = 1u << scene.stationLayer;
    walker->customizeButton = built.Object("CustomizeButton");
    walker->mapSelectionButton = built.Object("MapSelectionButton");
    return true;
}

}  // namespace content
