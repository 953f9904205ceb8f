/*
 * Builds keyframe curves and samples them. Evaluate first folds a time outside the keys back into
 * their range according to the wrap mode, then finds the surrounding pair by binary search and
 * blends it. That search needs the keys in time order, which the constructor and AddKey keep; code
 * that edits the public vector directly must keep it too.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {
    // Stable, so keys sharing a time stay in the order given; AddKey likewise inserts after its
    // equals.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get slope 0 instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::SetLooping(bool loop) {
    preWrapMode = postWrapMode = loop ? WrapMode::Loop : WrapMode::Clamp;
}

void AnimationCurve::AddKey(Keyframe key) {
    const auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || !std::isfinite(time)) return keys.front().value;
    const float first = keys.front().time;
    const float last = keys.back().time;
    const float span = last - first;
    if (time < first || time > last) {
        const WrapMode mode = time < first ? preWrapMode : postWrapMode;
        if (mode == WrapMode::Clamp || span <= 0.0f) return time < first ? keys.front().value : keys.back().value;
        // With keys from 0 to 2, time 2.5 leaves 0.5. Loop samples there; PingPong is in cycle 1,
        // an odd one running backwards, and samples 1.5. Time -0.5 leaves -0.5, which the next
        // line lifts to 1.5.
        float local = std::fmod(time - first, span);
        if (local < 0.0f) local += span;
        if (mode == WrapMode::PingPong) {
            const float cycles = std::floor((time - first) / span);
            if (static_cast<long long>(cycles) % 2 != 0) local = span - local;
        }
        time = first + local;
    }
    // The segment holding time.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
    if (it == keys.begin()) return keys.front().value;
    // Reached when time equals the last key's, as upper_bound looks for a strictly later key.
    if (it == keys.end()) return keys.back().value;
    const Keyframe& k0 = *(it - 1);
    const Keyframe& k1 = *it;
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;  // stepped
    // Tangents are value per unit of time, hence the factor dt below. With flat tangents from 0 to
    // 1, s = 0.25 gives 0.15625.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace platform
