/*
 * Turns an asset into an item record of the class its "kind" names. Load opens the asset and hands
 * Read the base file name as the fallback name. Read creates the object, fills its fields and
 * checks for errors once, after the last read. The caller receives the record only after OnEnable
 * has run.
 */
#include "foundation/ItemLoader.h"

#include <string>

#include "foundation/Healing.h"
#include "foundation/Throwable.h"
#include "foundation/Weapon.h"
#include "platform/assets/Assets.h"

namespace {
// Read casts the reader's result straight to this enum, so the order here must match its list of
// names.
enum class Kind { Item, Weapon, Throwable, Healing };

std::unique_ptr<Item> Make(Kind kind) {
    switch (kind) {
    case Kind::Weapon: return std::make_unique<Weapon>();
    case Kind::Throwable: return std::make_unique<Throwable>();
    case Kind::Healing: return std::make_unique<Healing>();
    case Kind::Item: break;
    }
    return std::make_unique<Item>();
}
}  // namespace

// The result points into the caller's characters and must not outlive them.
std::string_view ItemLoader::BaseName(std::string_view assetName) {
    const size_t slash = assetName.find_last_of('/');
    if (slash != std::string_view::npos) assetName.remove_prefix(slash + 1);
    const size_t dot = assetName.find_last_of('.');
    // Only the last extension goes, so "m4.v2.json" gives "m4.v2"; a leading dot stays, so ".json"
    // is kept whole.
    if (dot != std::string_view::npos && dot > 0) assetName = assetName.substr(0, dot);
    return assetName;
}

platform::AssetError ItemLoader::Load(std::string_view assetName, std::unique_ptr<Item>& out) {
    return Read(platform::Assets::Open(assetName), BaseName(assetName), out);
}

platform::AssetError ItemLoader::Read(const platform::AssetReader& reader, std::string_view defaultName,
                                      std::unique_ptr<Item>& out) {
    const Kind kind = static_cast<Kind>(reader.Enum("kind", {"Item", "Weapon", "Throwable", "Healing"}));
    // The names of ItemType's members, in value order.
    const auto storedType = static_cast<ItemType>(reader.EnumOr("type", {"Healing", "Weapon", "Throwable"}, 0));

    std::unique_ptr<Item> item = Make(kind);
    item->name = reader.StringOr("name", defaultName);
    item->type = storedType;
    item->amount = reader.IntOr("amount", 0);
    item->itemName = reader.StringOr("itemName", "");
    if (kind == Kind::Healing) {
        // Make built a Healing for this kind, so the unchecked cast holds.
        auto& healing = static_cast<Healing&>(*item);
        healing.healthvalue = reader.IntOr("healthvalue", 0);
        healing.thirstValue = reader.IntOr("thirstValue", 0);
        healing.hungerValue = reader.IntOr("hungerValue", 0);
        healing.staminaValue = reader.IntOr("staminaValue", 0);
    }
    platform::AssetError error = reader.Finish();
    if (error.failed()) return error;

    // Must follow the field reads, or the stored type would overwrite the subclass's own.
    item->OnEnable();
    out = std::move(item);
    return error;
}
