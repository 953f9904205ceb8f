#pragma once

#include "platform/assets/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// One purchasable level of the map selection.
struct LevelUnlock {
    static const platform::FieldTable& Fields();

    int levelInt = 0;                                  // carried, read by nothing
    platform::Ref<platform::GameObject> unlockButton;  // the buy button, hidden once bought
    platform::Ref<platform::Button> button;            // the level's own button, usable once bought
};
