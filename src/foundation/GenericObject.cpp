/*
 * Each hand-out restarts a countdown that Update lowers by deltaTime; at zero the clone returns to
 * its pool, and isActive keeps Update idle until the next hand-out.
 */
#include "foundation/GenericObject.h"

#include "foundation/ObjectPooling.h"
#include "platform/core/Time.h"

namespace MyPooler {

void GenericObject::OnRequestedFromPool() {
    timeToDestroy = defTimerToDestroy;
    isActive = true;
}

void GenericObject::Update() {
    if (!isActive) return;
    timeToDestroy -= platform::Time::deltaTime();
    if (timeToDestroy <= 0.0f) DiscardToPool();
}

void GenericObject::DiscardToPool() {
    ObjectPooling::Instance()->ReturnToPool(poolTag, &gameObject());
    isActive = false;
}

}  // namespace MyPooler
