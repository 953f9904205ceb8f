#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

// Remembers where the last collider to enter its trigger volume stood.
class EnemyTrigger : public platform::Component {
public:
    platform::Vector3 position;

    platform::Vector3 ReturnPosition() const { return position; }
    void OnTriggerEnter(platform::Collider& other) override;
};
