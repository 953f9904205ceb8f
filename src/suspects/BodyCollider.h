#pragma once

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class EnemyAI;
class Hostage;
class SwatAI;

// On each body-part collider (tagged "hDamage", "mDamage" or "lDamage"): whose body it is.
// The player's shots read it; when several flags are set, swat wins over hostile, which wins
// over hostage, so a civilian's parts have hostile cleared.
class BodyCollider : public platform::Component {
public:
    PLATFORM_FIELDS

    bool swat = false;
    bool hostile = true;
    bool hostage = false;
    platform::Ref<SwatAI> ai;
    platform::Ref<EnemyAI> eAi;
    platform::Ref<Hostage> hAi;
};
