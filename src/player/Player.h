#pragma once

#include "platform/core/Component.h"

// The player's body in a mission. Its controls, movement, weapons and vitals are built up over
// several files of this class; what the mission flow reads of it is here.
class Player : public platform::Component {
public:
    // "Player Vitals"
    bool isAlive = true;
};
