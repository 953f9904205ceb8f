#include "player/Decal.h"

#include "foundation/GenericObject.h"
#include "platform/core/GameObject.h"

const platform::MessageTable& Decal::Messages() {
    static const platform::MessageTable table = platform::MessageTable().Add("SetActiveFalse", &Decal::SetActiveFalse);
    return table;
}

const platform::FieldTable& Decal::Fields() {
    static const platform::FieldTable table =
        platform::FieldTable::Of<Decal>("Decal").Float("lifeTime", &Decal::lifeTime, {.min = 0.0, .unit = "s"});
    return table;
}

void Decal::OnEnable() {
    static const platform::MessageName kSetActiveFalse{"SetActiveFalse"};
    Invoke(kSetActiveFalse, lifeTime);
}

void Decal::OnDisable() { CancelInvoke("SetActiveFalse"); }

void Decal::SetActiveFalse() {
    // A clone the pool handed out must go back through the pool, or it would stay out for good.
    if (auto* pooled = GetComponent<MyPooler::GenericObject>(); pooled && pooled->isActive) {
        pooled->DiscardToPool();
        return;
    }
    gameObject().SetActive(false);
}
