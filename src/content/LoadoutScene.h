#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetError.h"

namespace platform {
class Engine;
}

namespace content {

// The loadout and the uniform colours (build index 1) as assets/scenes/loadout.json lays them
// out: a lit room seen from a fixed camera, the weapon table's display models, the squad
// display and the preview officer, and the screen (ui/*.json).
//
// The weapon table gives each weapon its button name (what its entry passes: the item's
// itemName for a primary, the item asset's own name for a secondary), its kind, price,
// ownership key, whether it is free and its display model. Each entry becomes a row of the
// list panel of its kind: the entry's button carries its own LoadoutManager, with its buy
// button beside it. The keyed weapons, in table order, are the colour screen's
// weaponsCustomization, so their keys must follow "M16L", "AK47L", "MP5L", "FBSL", "M4L",
// "EDER22L".
//
// Elements the builder wires, found by name: Dollars, Price, LoadoutView, PrimaryList,
// SecondaryList, ColorView, BuyColor, WatchAdPanel. The layout's buttons call CustomizeSwat,
// Loadout (the screen's own LoadoutManager: back to the lobby, close the advertisement panel)
// and RewardedAds.
class LoadoutScene {
public:
    static constexpr std::string_view kScene = "scenes/loadout.json";

    static bool Build(platform::Engine& engine, std::string& error);
    static platform::AssetError Check(std::string_view sceneAsset);
    static bool BuildFrom(std::string_view sceneAsset, platform::Engine& engine, std::string& error);

    // What the weapon table's entries pass to the mission's inventory, in table order.
    struct Choice {
        std::string name;
        bool primary = true;
    };
    static platform::AssetError Choices(std::string_view sceneAsset, std::vector<Choice>& out);
};

}  // namespace content
