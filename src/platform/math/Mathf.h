/*
 * Stateless scalar helpers that the vector and quaternion code builds on: clamping, interpolation,
 * angle wrapping and damped smoothing. Lerp and InverseLerp pass through Clamp01, so their results
 * stay between the endpoints, while LerpUnclamped extrapolates.
 */
#pragma once

#include <cmath>

namespace platform {

// Scalar helpers in the engine's conventions: degrees, clamped Lerp.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest normal positive float, far below the rounding step near 1, so it suits guards
    // against dividing by almost nothing rather than tests for near equality.
    static constexpr float Epsilon = 1.17549435e-38f;
    static constexpr float Infinity = INFINITY;

    // NaN fails both comparisons and passes through unchanged.
    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal endpoints would divide by zero, so they give 0. Reversed endpoints work: a = 10, b =
    // 0, v = 2.5 gives -7.5 / -10 = 0.75.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float current, float target, float maxDelta);
    // Shortest difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float LerpAngle(float a, float b, float t);
    // Brings an angle into [0, 360).
    static float WrapAngle(float degrees);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Zero counts as positive, so the result is 1 or -1 and not 0.
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float v) { return std::fabs(v); }
    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static bool Approximately(float a, float b);
    static bool IsFinite(float v) { return std::isfinite(v); }
    // Critically damped smoothing with no speed limit (the published ease-in/ease-out form).
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
};

}  // namespace platform
