#pragma once

#include <string_view>
#include <vector>

#include "perception/AIMemory.h"

class VisionSensor;

// The records of the characters an agent's sensor reported, in order of first sighting, one
// per character. The targeting system refreshes it from the sensor at its sensing interval
// and forgets every frame: records older than the span, then those whose character is gone,
// then the variant's own rules (SuspectAISensoryMemory, SwatAISensoryMemory).
class AISensoryMemory {
public:
    std::vector<AIMemory> memories;
    std::vector<platform::Ref<platform::GameObject>> characters;  // scratch for the sensor's Filter

    explicit AISensoryMemory(int maxPlayers);
    virtual ~AISensoryMemory() = default;

    void UpdateSenses(const VisionSensor& sensor, std::string_view layerName);
    void RefreshMemory(const platform::GameObject& agent, platform::GameObject& target);
    // The record of obj, appended (blank) when there is none; valid until the next append.
    AIMemory& FetchMemory(const platform::GameObject& obj);
    void ForgetMemories(float olderThan);

protected:
    // The variant's passes, after the age and the existence passes.
    virtual void ForgetVariant() = 0;

    template <class Drop>
    void RemoveIf(Drop drop) {
        size_t kept = 0;
        for (size_t i = 0; i < memories.size(); ++i) {
            if (drop(memories[i])) continue;
            if (kept != i) memories[kept] = std::move(memories[i]);
            ++kept;
        }
        memories.resize(kept);
    }
};
