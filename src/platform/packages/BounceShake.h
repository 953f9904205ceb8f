#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/packages/ShakeParameters.h"

namespace platform {

// The motion of one bounce shake. The shake swings out from rest and back numBounces times,
// each swing a half sine lasting duration / numBounces, under an envelope that falls in a
// straight line from full strength to nothing at the end, where the offset is exactly zero.
// Each swing heads back the way the last one came, turned aside at random by the roughness.
// The swing directions come from the seed, so a shake replays exactly.
class BounceShake {
public:
    BounceShake() = default;
    BounceShake(const ShakeParameters& params, float strength, uint32_t seed);

    void Advance(float deltaTime);
    bool finished() const { return elapsed_ >= params_.duration; }
    float elapsed() const { return elapsed_; }
    float strength() const { return strength_; }

    // This moment's displacement: a direction scaled by strength, envelope and swing, before
    // the influences turn it into metres and degrees.
    Vector3 amount() const;
    Vector3 positionOffset() const { return Vector3::Scale(amount(), params_.positionInfluence); }
    Vector3 rotationOffset() const { return Vector3::Scale(amount(), params_.rotationInfluence); }

private:
    Vector3 NextDirection();
    Vector3 RandomDirection();
    float NextUnit();

    ShakeParameters params_;
    float strength_ = 0.0f;
    float elapsed_ = 0.0f;
    int bounce_ = 0;
    Vector3 direction_;
    uint32_t rng_ = 1;
};

}  // namespace platform
