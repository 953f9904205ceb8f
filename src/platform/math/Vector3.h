/*
 * The 3D value type on which the rays, planes, quaternions and matrices here are built. Small
 * operations are inline, and the longer ones are declared here and defined in the source file.
 * Arithmetic operators return new values, while the compound forms and the argument-free Normalize
 * change the object in place. Angles are in degrees, and normalising handles tiny vectors by
 * returning zero, so callers can test the result's squared length for zero.
 */
#pragma once

#include <cmath>

namespace platform {

// A 3-vector in the engine's left-handed, y-up frame: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root, so prefer it for comparing lengths, with the limit squared as well.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Vectors of length 1e-5 or less normalise to zero.
    Vector3 normalized() const { return Normalize(*this); }
    // Overwrites this vector, unlike normalized(), which returns a copy. Both use the static
    // overload.
    void Normalize() { *this = Normalize(*this); }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static Vector3 Normalize(Vector3 v) {
        const float m = v.magnitude();
        return m > 1e-5f ? Vector3{v.x / m, v.y / m, v.z / m} : Vector3{};
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Not commutative: Cross(right, up) is forward, and swapping the operands gives back. Parallel
    // inputs give zero, and otherwise the length is the product of both lengths and the sine of
    // the angle between them.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.magnitude();
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    // Moves by at most maxDistanceDelta in a straight line and lands exactly on target: from (0,
    // 0, 0) to (10, 0, 0), a delta of 3 gives (3, 0, 0) and 12 gives the target.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    // axis supplies only the sign, not a plane to measure in, so the size equals that of Angle.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // Removes the part of v along planeNormal, which may have any length; a nearly zero normal
    // returns v unchanged.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // Spherical interpolation of 3-vectors: the direction turns along the great circle,
    // the length is interpolated linearly. t is clamped to [0, 1].
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    // A t outside [0, 1] keeps turning past the endpoints and extrapolates the length too.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Critically damped smoothing with no speed limit; see Mathf::SmoothDamp.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float deltaTime);
    // velocity is both input and output: start it at zero and pass the same variable on each step.
    // maxSpeed limits how far ahead the motion aims, to maxSpeed * smoothTime.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    // Works per component, so the result may equal neither input. fmin returns the other operand
    // when one is NaN.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Does not check s; dividing by zero gives infinities or NaN.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison without tolerance; a vector holding NaN is unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;
    // Index 0 is x and 1 is y; any other value reads z, with no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

// Allows the scalar on the left, which a member operator cannot do.
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace platform
