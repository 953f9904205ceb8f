/*
 * The longer Vector3 operations: interpolation, angles, projection and damped motion. The clamped
 * forms limit t and defer to their Unclamped versions, and the shorter SmoothDamp forwards an
 * infinite speed limit to the full one. Degenerate input such as a zero vector is caught before
 * the division it would upset. SmoothDamp keeps its state in the caller's velocity, which must be
 * carried from one call to the next.
 */
#include "platform/math/Vector3.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace platform {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    // Snapping to target when within reach prevents overshoot and a division by zero below. A
    // negative delta skips the reach test and moves away from target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    const float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    // The squared lengths are multiplied in double, because their product could overflow or
    // underflow a float.
    const double denom = std::sqrt(static_cast<double>(from.sqrMagnitude()) * static_cast<double>(to.sqrMagnitude()));
    if (denom < 1e-15) return 0.0f;
    const double d = std::clamp(static_cast<double>(Dot(from, to)) / denom, -1.0, 1.0);
    return static_cast<float>(std::acos(d) * 180.0 / 3.14159265358979323846);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    // Positive when axis agrees with Cross(from, to): forward to right about up gives +90. A zero
    // dot product counts as positive.
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any length: v = (3, 4, 0) on (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    const float sq = planeNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    const float la = a.magnitude();
    const float lb = b.magnitude();
    const float length = la + (lb - la) * t;
    // A nearly zero vector has no direction to turn from or towards, so blend the components
    // directly.
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    const Vector3 ua = a / la;
    const Vector3 ub = b / lb;
    const float cosTheta = std::clamp(Dot(ua, ub), -1.0f, 1.0f);
    const float theta = std::acos(cosTheta);
    if (theta < 1e-5f) return LerpUnclamped(ua, ub, t).normalized() * length;
    Vector3 dir;
    // sin(theta) is close to zero here as well, so the general formula below would divide by
    // almost nothing.
    if (3.14159265f - theta < 1e-4f) {
        // Opposite directions: turn about any axis perpendicular to a.
        Vector3 axis = Cross(ua, std::fabs(ua.x) < 0.9f ? right() : up()).normalized();
        const float angle = theta * t;
        dir = ua * std::cos(angle) + Cross(axis, ua) * std::sin(angle);
    } else {
        const float s = std::sin(theta);
        dir = ua * (std::sin((1.0f - t) * theta) / s) + ub * (std::sin(t * theta) / s);
    }
    return dir.normalized() * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Mathf::Infinity, deltaTime);
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a rational function: x = 1 gives 1 / 2.715 = 0.368. It stays
    // between 0 and 1 for positive x, so long frames remain stable.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    if (std::isfinite(maxChange)) change = ClampMagnitude(change, maxChange);
    // Moves the working target to match the limited change, so the step starts from current.
    // originalTo keeps the real goal for the overshoot test.
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Vector3 output = target + (change + temp) * k;
    // Never pass beyond the target, measured along the direction from current to target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        // Without this reset the leftover speed would carry the next call past the target.
        velocity = zero();
    }
    return output;
}

}  // namespace platform
