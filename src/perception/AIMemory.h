#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

// What an agent remembers of one character it saw: where it was, how far and at what
// three-dimensional angle off the agent's forward, when, and its last score. The suspect's
// and the officer's memories keep the same record.
struct AIMemory {
    platform::Ref<platform::GameObject> target;
    platform::Vector3 position;
    platform::Vector3 direction;  // character minus agent at the last sighting
    float distance = 0.0f;
    float angle = 0.0f;     // degrees
    float lastSeen = 0.0f;  // game time
    float score = 0.0f;

    // Seconds since the last sighting.
    float Age() const;
};

using SuspectAIMemory = AIMemory;
using SwatAIMemory = AIMemory;
