#include "platform/packages/BounceShake.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

BounceShake::BounceShake(const ShakeParameters& params, float strength, uint32_t seed)
    : params_(params), strength_(strength), rng_(seed != 0 ? seed : 0x9e3779b9u) {
    if (params_.numBounces < 1) params_.numBounces = 1;
    if (!(params_.duration > 0.0f)) params_.duration = 0.0f;   // no time: finished at once
    if (!std::isfinite(strength_)) strength_ = 0.0f;
    params_.roughness = Mathf::Clamp01(params_.roughness);
    // The first swing may head anywhere.
    direction_ = RandomDirection();
}

void BounceShake::Advance(float deltaTime) {
    if (!(deltaTime > 0.0f) || finished()) return;
    elapsed_ += deltaTime;
    const float period = params_.duration / static_cast<float>(params_.numBounces);
    // A long frame may cross several swings; each turns the direction once.
    const int bounce = std::min(static_cast<int>(elapsed_ / period), params_.numBounces - 1);
    while (bounce_ < bounce) {
        direction_ = NextDirection();
        ++bounce_;
    }
}

Vector3 BounceShake::amount() const {
    if (finished()) return Vector3::zero();
    const float period = params_.duration / static_cast<float>(params_.numBounces);
    const float phase = (elapsed_ - static_cast<float>(bounce_) * period) / period;
    const float swing = std::sin(Mathf::PI * Mathf::Clamp01(phase));
    const float envelope = 1.0f - elapsed_ / params_.duration;
    return direction_ * (strength_ * params_.magnitude * envelope * swing);
}

Vector3 BounceShake::NextDirection() {
    // Back the way the last swing came, pulled towards a random direction by the roughness.
    const Vector3 random = RandomDirection();
    const Vector3 next = Vector3::LerpUnclamped(-direction_, random, params_.roughness);
    return next.sqrMagnitude() > 1e-6f ? next.normalized() : random;
}

Vector3 BounceShake::RandomDirection() {
    const Vector3 v{NextUnit(), NextUnit(), NextUnit()};
    return v.sqrMagnitude() > 1e-6f ? v.normalized() : Vector3::right();
}

float BounceShake::NextUnit() {
    // xorshift32: the shake's own numbers, so shaking never disturbs the game's shared draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace platform
