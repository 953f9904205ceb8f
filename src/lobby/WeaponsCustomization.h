#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A weapon entry of the loadout screen as the colour screen sees it at start: the stored
// ownership, and the entry (its LoadoutManager and UI image).
struct WeaponsCustomization {
    int lockedCheck = 0;                         // 1 = bought, read from the store at start
    platform::Ref<platform::GameObject> weapon;
};
