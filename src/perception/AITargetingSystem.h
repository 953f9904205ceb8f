#pragma once

#include <memory>
#include <optional>
#include <string>

#include "perception/AISensoryMemory.h"
#include "perception/VisionSensor.h"
#include "platform/assets/FieldTable.h"
#include "platform/core/Component.h"

// Whom an agent faces and fights. When its timer passes updateSenseTime it refreshes its
// memory from its sensor and scores every record by distance, bearing and age, holding the
// best as the target; it forgets old and dead records every frame, after any scoring. The
// target is a copy of the winning record, so a record forgotten since the last scoring stays
// the target (and readable) until the next one; callers check that its object still exists.
// A dead owner freezes it: no sensing, no forgetting, the same target.
class AITargetingSystem : public platform::Component {
public:
    static constexpr int kMaxPlayers = 10;
    static constexpr float kInSightTime = 0.5f;

    float memorySpan = 3.0f;
    float distanceWeight = 1.0f;
    float angleWeight = 1.0f;
    float ageWeight = 1.0f;
    float updateSenseTime = 0.15f;
    float timer = 0.0f;
    std::string layerName;
    std::optional<AIMemory> bestMemory;

    // After the owner and its sensor.
    int UpdateOrder() const override { return 32; }

    bool HasTarget() const { return bestMemory.has_value(); }
    // These require a target.
    platform::GameObject* Target() const { return bestMemory->target.get(); }
    platform::Vector3 TargetPosition() const;
    bool TargetInSight() const;
    float TargetDistance() const { return bestMemory->distance; }

    AISensoryMemory& memory() { return *memory_; }
    const AISensoryMemory& memory() const { return *memory_; }
    VisionSensor* visionSensor() const { return sensor_.get(); }

    void EvaluateScore();
    float CalculateScore(const AIMemory& record) const;
    static float Normalize(float value, float maxValue) { return 1.0f - value / maxValue; }

    void Update() override;

protected:
    // The editor values both variants share, for a variant's own table; layerName is a layer
    // of assets/layers.json (the loader checks it).
    template <class T>
    static platform::FieldTable& SharedFields(platform::FieldTable& table) {
        constexpr platform::FieldBounds kSeconds{.min = 0.0, .max = 600.0, .unit = "s"};
        return table.Float<T>("memorySpan", &T::memorySpan, kSeconds)
            .template Float<T>("distanceWeight", &T::distanceWeight)
            .template Float<T>("angleWeight", &T::angleWeight)
            .template Float<T>("ageWeight", &T::ageWeight)
            .template Float<T>("updateSenseTime", &T::updateSenseTime, kSeconds)
            .template Custom<T>("layerName", "layer name", "empty", &ReadLayerName<T>);
    }
    template <class T>
    static void ReadLayerName(const platform::AssetReader& o, std::string_view key, T& target,
                              const platform::FieldResolver*) {
        target.layerName = o.StringOr(key, target.layerName);
    }

    explicit AITargetingSystem(std::unique_ptr<AISensoryMemory> memory);
    virtual bool OwnerDead() const = 0;

    std::unique_ptr<AISensoryMemory> memory_;
    platform::Ref<VisionSensor> sensor_;
};
