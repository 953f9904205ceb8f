#pragma once

#include "foundation/Item.h"

// The item record of the healing syringe.
class Healing : public Item {
public:
    int healthvalue = 0;
    int thirstValue = 0;  // carried, read by nothing
    int hungerValue = 0;  // carried, read by nothing
    int staminaValue = 0;

    void OnEnable() override { type = ItemType::Healing; }
};
