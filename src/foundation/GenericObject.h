#pragma once

#include <string>

#include "foundation/IPooledObject.h"
#include "platform/core/Component.h"

namespace MyPooler {

// The behaviour every pooled hit effect carries: it sends its clone back to the pool a fixed
// time after each hand-out.
class GenericObject : public platform::Component, public IPooledObject {
public:
    float defTimerToDestroy = 3.0f;  // lifetime granted at each hand-out, seconds
    float timeToDestroy = 3.0f;      // lifetime left
    std::string poolTag;             // the tag of the pool that holds this effect's template
    bool isActive = false;           // from hand-out until discard

    void OnRequestedFromPool() override;
    void DiscardToPool() override;
    void Update() override;
};

}  // namespace MyPooler
