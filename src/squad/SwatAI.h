#pragma once

#include "platform/core/Component.h"

// A SWAT officer, as far as perception and the suspects reach it: whether it is alive, and
// the hits suspects' shots deal it (health falls; at 0 or below it is no longer alive). Its
// behaviour, orders and the rest of its death come with the squad.
class SwatAI : public platform::Component {
public:
    bool isAlive = true;
    float health = 100.0f;

    void TakeDamage(float damage);
};
