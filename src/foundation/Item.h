#pragma once

#include <string>

#include "foundation/ItemType.h"

// An editor-authored item record: one asset per item, referenced from the weapon objects.
// Code only reads it, except for `type`, which each kind of item states for itself when its
// asset is loaded (OnEnable), whatever the editor stored.
class Item {
public:
    virtual ~Item() = default;

    // The asset's own name. The secondary weapon of a loadout is matched by it, not by
    // itemName, so the two may differ.
    std::string name;

    ItemType type = ItemType::Healing;
    int amount = 0;  // carried, read by nothing
    std::string itemName;

    // Runs once the asset's values are in.
    virtual void OnEnable() {}
};
