#pragma once

#include "perception/AISensoryMemory.h"

// An officer's memory: besides age and existence, it forgets dead suspects, then those who
// surrendered, then those arrested.
class SwatAISensoryMemory : public AISensoryMemory {
public:
    explicit SwatAISensoryMemory(int maxPlayers) : AISensoryMemory(maxPlayers) {}

protected:
    void ForgetVariant() override;
};
