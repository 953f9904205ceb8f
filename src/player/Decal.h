#pragma once

#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"

// On an effect object that hides itself: each time it is switched on, it switches its object
// off again lifeTime seconds later. A pooled effect goes back to its pool at that moment
// instead, so the pool gets the clone back whichever of the two timers runs out first.
class Decal : public platform::Component {
public:
    PLATFORM_MESSAGES
    PLATFORM_FIELDS

    float lifeTime = 0.0f;  // seconds

    void OnEnable() override;
    // A call still waiting when the object is switched off by someone else (the pool taking
    // its clone back) is dropped, so it cannot cut a later hand-out short.
    void OnDisable() override;
    void SetActiveFalse();
};
