#pragma once

#include "perception/AISensoryMemory.h"

// A suspect's memory: besides age and existence, it forgets dead characters, an officer
// whose SwatAI is no longer alive or a player who is no longer alive.
class SuspectAISensoryMemory : public AISensoryMemory {
public:
    explicit SuspectAISensoryMemory(int maxPlayers) : AISensoryMemory(maxPlayers) {}

protected:
    void ForgetVariant() override;
};
