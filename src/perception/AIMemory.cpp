/*
 * Computes a record's age in seconds from the game clock.
 */
#include "perception/AIMemory.h"

#include "platform/core/Time.h"

float AIMemory::Age() const { return platform::Time::time() - lastSeen; }
