#pragma once

#include <string>
#include <string_view>

#include "platform/assets/AssetError.h"

namespace platform {
class Engine;
}

namespace content {

// The lobby (build index 0) as assets/scenes/lobby.json lays it out: a lit room
// (levels/*.json), the walker (prefabs/walker.json) holding the chosen primary, the
// customisation station ("positive") and the map station ("negative") on the stations' layer,
// and the screen (ui/*.json): the dollars, the two station buttons, the map selection with its
// six mission cards, the watch-an-advertisement panel and the interstitial button. The
// screen's objects are found by element name:
//
//   Dollars, CustomizeButton, MapSelectionButton, MapSelectionPanel, SuburbPanel,
//   HospitalPanel, WatchAdPanel, and for each mission of MissionTable its card's
//   <ratingKey>Grade label and <ratingKey>Select button, and for the five sold ones
//   <ratingKey>Buy.
//
// The layout's buttons call MapSelection, LoadoutManager (which loads the loadout scene),
// RewardedAds and InterstitialAds; Ads starts the advertising service.
class LobbyScene {
public:
    static constexpr std::string_view kScene = "scenes/lobby.json";

    // Loads every asset first and creates nothing unless all of them are good; otherwise
    // returns false with the first bad asset's line in error.
    static bool Build(platform::Engine& engine, std::string& error);
    // The same checks without building anything.
    static platform::AssetError Check(std::string_view sceneAsset);
    static bool BuildFrom(std::string_view sceneAsset, platform::Engine& engine, std::string& error);
};

}  // namespace content
