/*
 * Picks the record with the highest score as the target and answers questions about it. Update
 * drives the sensing, scoring and forgetting; the queries read bestMemory and not the live
 * records.
 */
#include "perception/AITargetingSystem.h"

#include "perception/VisionSensor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

AITargetingSystem::AITargetingSystem(std::unique_ptr<AISensoryMemory> memory) : memory_(std::move(memory)) {}

platform::Vector3 AITargetingSystem::TargetPosition() const {
    const platform::GameObject* target = Target();
    // Falls back to the last seen position when the object is gone.
    return target ? target->transform().position() : bestMemory->position;
}

bool AITargetingSystem::TargetInSight() const { return platform::Time::time() - bestMemory->lastSeen < kInSightTime; }

void AITargetingSystem::Update() {
    if (OwnerDead()) return;
    timer += platform::Time::deltaTime();
    if (timer > updateSenseTime) {
        timer = 0.0f;
        if (const VisionSensor* sensor = sensor_.get()) memory_->UpdateSenses(*sensor, layerName);
        EvaluateScore();
    }
    memory_->ForgetMemories(memorySpan);
}

void AITargetingSystem::EvaluateScore() {
    bestMemory.reset();
    for (AIMemory& record : memory_->memories) {
        record.score = CalculateScore(record);
        // Strictly greater, so on a tie the earlier record in the list wins.
        if (!bestMemory || record.score > bestMemory->score) bestMemory = record;
    }
}

float AITargetingSystem::CalculateScore(const AIMemory& record) const {
    const VisionSensor* sensor = sensor_.get();
    const float viewDistance = sensor ? sensor->viewDistance : 1.0f;
    const float fov = sensor ? sensor->fov : 1.0f;
    // At 5 m with a view distance of 20 m the distance term is 1 - 5 / 20 = 0.75 before its
    // weight; past the limit it turns negative.
    const float sight = distanceWeight * Normalize(record.distance, viewDistance) + angleWeight * Normalize(record.angle, fov);
    return sight + ageWeight * Normalize(record.Age(), memorySpan);
}
