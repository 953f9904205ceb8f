#pragma once

#include "foundation/Item.h"

// The item record of a grenade or chemical light the player throws.
class Throwable : public Item {
public:
    void OnEnable() override { type = ItemType::Throwable; }
};
