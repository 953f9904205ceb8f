#pragma once

#include <memory>
#include <string_view>

#include "foundation/Item.h"
#include "platform/assets/AssetError.h"
#include "platform/assets/AssetReader.h"

// Loads item records from assets such as items/m4.json:
//   {"kind": "Weapon", "type": "Weapon", "amount": 1, "itemName": "M4"}
// "kind" picks the record ("Item", "Weapon", "Throwable" or "Healing"); "type" is the editor's
// stored ItemType, which every subclass then replaces with its own. "name" is the asset's own
// name and defaults to the file name without folder and extension. Healing records also take
// "healthvalue", "thirstValue", "hungerValue" and "staminaValue". Unknown keys are refused.
class ItemLoader {
public:
    // On failure `out` is left untouched and the error says file, key and problem.
    static platform::AssetError Load(std::string_view assetName, std::unique_ptr<Item>& out);
    static platform::AssetError Read(const platform::AssetReader& reader, std::string_view defaultName,
                                     std::unique_ptr<Item>& out);

    // "items/m4.json" -> "m4".
    static std::string_view BaseName(std::string_view assetName);
};
