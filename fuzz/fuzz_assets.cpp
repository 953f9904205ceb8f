// Feeds one input to the reader of every kind of asset, as if a modder had written it in
// place of that file: layers, navigation settings, animation controllers, items, weapons,
// levels and the player prefab.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "content/LevelLayout.h"
#include "content/PlayerPrefab.h"
#include "content/WeaponProfile.h"
#include "foundation/ItemLoader.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"
#include "platform/nav/NavSettings.h"
#include "platform/physics/LayerMask.h"

namespace {

platform::AssetReader Reader(std::string_view text, std::string_view name) {
    return platform::AssetReader::FromString(text, name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Assets::SetRoot(platform::Assets::DefaultRoot());
    (void)platform::LayerMask::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // A good layer table replaces the shipped one; the shipped one comes back for the readers
    // that name layers.
    (void)platform::LayerMask::LoadFromString(text, "layers.json");
    (void)platform::LayerMask::Load();

    platform::NavSettings nav;
    (void)platform::NavSettings::Read(Reader(text, "nav.json"), nav);
    platform::AnimatorController controller;
    (void)platform::AnimatorController::Read(Reader(text, "controllers/fuzz.json"), controller);
    std::unique_ptr<Item> item;
    (void)ItemLoader::Read(Reader(text, "items/fuzz.json"), "fuzz", item);
    content::WeaponProfile weapon;
    (void)content::WeaponProfile::Read(Reader(text, "weapons/fuzz.json"), weapon);
    content::LevelLayout level;
    (void)content::LevelLayout::Read(Reader(text, "levels/fuzz.json"), level);
    content::PlayerPrefab player;
    (void)content::PlayerPrefab::Read(Reader(text, "prefabs/fuzz.json"), player);
    return 0;
}
