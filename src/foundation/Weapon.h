#pragma once

#include "foundation/Item.h"

// The item record of a gun the player carries.
class Weapon : public Item {
public:
    void OnEnable() override { type = ItemType::Weapon; }
};
