/*
 * Keeps one record per character and updates it from what a sensor reports. UpdateSenses lets the
 * sensor fill the characters buffer, then refreshes the record of each non-null result. A
 * character no longer reported keeps its last values, so its age grows until ForgetMemories drops
 * it.
 */
#include "perception/AISensoryMemory.h"

#include "perception/VisionSensor.h"
#include "platform/core/Time.h"

using platform::Vector3;

namespace {
// Records beyond this still join; they just grow the list once.
constexpr size_t kExpectedCharacters = 16;
}  // namespace

// The buffer's size is the room Filter gets, so a zero or negative maxPlayers leaves it none.
AISensoryMemory::AISensoryMemory(int maxPlayers) : characters(static_cast<size_t>(maxPlayers > 0 ? maxPlayers : 0)) {
    memories.reserve(kExpectedCharacters);
}

void AISensoryMemory::UpdateSenses(const VisionSensor& sensor, std::string_view layerName) {
    const int n = sensor.Filter(characters.data(), static_cast<int>(characters.size()), layerName);
    for (int i = 0; i < n; ++i)
        if (platform::GameObject* target = characters[static_cast<size_t>(i)].get())
            RefreshMemory(sensor.gameObject(), *target);
}

void AISensoryMemory::RefreshMemory(const platform::GameObject& agent, platform::GameObject& target) {
    // A reference into memories: nothing may append to the list while it is in use.
    AIMemory& r = FetchMemory(target);
    r.target = &target;
    r.position = target.transform().position();
    r.direction = r.position - agent.transform().position();
    r.distance = r.direction.magnitude();
    r.angle = Vector3::Angle(agent.transform().forward(), r.direction);
    r.lastSeen = platform::Time::time();
}

AIMemory& AISensoryMemory::FetchMemory(const platform::GameObject& obj) {
    for (AIMemory& r : memories)
        if (r.target.get() == &obj) return r;
    memories.emplace_back();
    return memories.back();
}

void AISensoryMemory::ForgetMemories(float olderThan) {
    RemoveIf([olderThan](const AIMemory& r) { return r.Age() > olderThan; });
    RemoveIf([](const AIMemory& r) { return !r.target; });
    ForgetVariant();
}
