/*
 * Creates, converts, compares and blends rotations. LookRotation builds perpendicular axes and
 * hands them to FromBasis, while Slerp and RotateTowards both work through SlerpUnclamped. Because
 * q and -q are the same rotation, Angle and the blends first remove the sign of the dot product.
 * Blended results pass through Normalize, which restores unit length and falls back to the
 * identity when there is no usable length.
 */
#include "platform/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

namespace {
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Expects perpendicular unit axes with f = Cross(r, u). Each branch takes the root for a component
// known to be large and derives the others by dividing by s, which is four times that component; a
// fixed choice could divide by nearly zero.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns of the rotation matrix are the rotated x, y and z axes.
    const double m00 = r.x, m01 = u.x, m02 = f.x;
    const double m10 = r.y, m11 = u.y, m12 = f.y;
    const double m20 = r.z, m21 = u.z, m22 = f.z;
    const double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        // A positive trace means w is above 0.5, so s exceeds 2. For the identity the trace is 3,
        // s = 4 and qw = 1.
        const double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        // A half turn about x has diagonal 1, -1, -1, so the trace is -1 and w is zero. Here s =
        // sqrt(4) * 2 = 4, which gives qx = 1 and qw = 0.
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion::Normalize({static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
                                  static_cast<float>(qw)});
}
}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // Quaternions hold the sine and cosine of half the rotation angle, hence the factor 0.5.
    const double hx = ex * kDeg2Rad * 0.5, hy = ey * kDeg2Rad * 0.5, hz = ez * kDeg2Rad * 0.5;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz, expanded in double precision.
    const double qxX = sx, qxW = cx;
    const double qyY = sy, qyW = cy;
    const double qzZ = sz, qzW = cz;
    // a = qy * qx
    const double ax = qyW * qxX, ay = qyY * qxW, az = -qyY * qxX, aw = qyW * qxW;
    // a * qz
    const double rx = ax * qzW + ay * qzZ;
    const double ry = ay * qzW - ax * qzZ;
    const double rz = aw * qzZ + az * qzW;
    const double rw = aw * qzW - az * qzZ;
    return {static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz), static_cast<float>(rw)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A nearly zero axis normalises to zero and names no direction, so it gives no rotation.
    if (n.sqrMagnitude() == 0.0f) return identity();
    const double h = degrees * kDeg2Rad * 0.5;
    const float s = static_cast<float>(std::sin(h));
    return {n.x * s, n.y * s, n.z * s, static_cast<float>(std::cos(h))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    // The order matters: Cross(up, forward) is +x in this frame, and swapping the operands would
    // mirror the basis. up need not be unit length, since r is normalised below.
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward along up: any right vector perpendicular to forward will do.
        r = Vector3::Cross(std::fabs(f.y) < 0.99f ? Vector3::up() : Vector3::forward(), f);
        if (r.sqrMagnitude() < 1e-12f) r = Vector3::right();
    }
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u needs no normalising.
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float d = Vector3::Dot(a, b);
    // For opposite vectors both the cross product and 1 + d vanish, leaving no axis to recover.
    // Any axis perpendicular to a gives a valid half turn; the second try covers a lying along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which stand in the ratio of
    // the half angle's sine to its cosine. Normalising therefore gives the rotation without
    // trigonometry: at 90 degrees both are 1 and become 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float m = std::sqrt(Dot(q, q));
    if (m < 1e-10f) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // Rounding can push the dot product past 1, where acos returns NaN.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Rotations closer than
    // about 0.16 degrees report exactly 0, which RotateTowards relies on.
    return d > 1.0f - 1e-6f ? 0.0f : static_cast<float>(std::acos(d) * 2.0 * kRad2Deg);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double d = Dot(a, b);
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    if (d < 0.0) {  // the shorter arc
        d = -d;
        bx = -bx; by = -by; bz = -bz; bw = -bw;
    }
    double wa, wb;
    // As theta nears zero so does sin(theta), and the weights below would lose precision or become
    // 0 / 0. At this threshold the rotations are about 3.6 degrees apart, where linear weights
    // plus Normalize are a close match.
    if (d > 0.9995) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(d);
        const double s = std::sin(theta);
        // For rotations 90 degrees apart theta is 45 degrees, so t = 0.5 weights both inputs by
        // 0.3827 / 0.7071 = 0.541.
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize({static_cast<float>(wa * a.x + wb * bx), static_cast<float>(wa * a.y + wb * by),
                      static_cast<float>(wa * a.z + wb * bz), static_cast<float>(wa * a.w + wb * bw)});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // Flipping b takes the shorter arc. The path matches Slerp's, but the turning speed varies
    // slightly along it.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize({a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t, a.z + (sign * b.z - a.z) * t,
                      a.w + (sign * b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Returns the exact target and keeps the division below away from zero.
    if (angle == 0.0f) return to;
    // The cap at 1 prevents overshoot: 90 degrees apart with a limit of 30 gives t = 1/3. A
    // negative limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Vector3 Quaternion::eulerAngles() const {
    const double qx = x, qy = y, qz = z, qw = w;
    // These are elements of the matrix Rotate would build, named by row and column. For the y * x
    // * z order, -r12 is sin(x), r02 and r22 give y, and r10 and r11 give z.
    const double r02 = 2.0 * (qx * qz + qw * qy);
    const double r22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    const double r10 = 2.0 * (qx * qy + qw * qz);
    const double r11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double r12 = 2.0 * (qy * qz - qw * qx);
    const double r00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double r20 = 2.0 * (qx * qz - qw * qy);
    // Rounding can exceed 1 slightly, and asin would then return NaN.
    const double sx = std::clamp(-r12, -1.0, 1.0);
    double ex, ey, ez;
    if (std::fabs(sx) < 0.9999999) {
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: the roll folds into the yaw.
        ex = sx > 0 ? 3.14159265358979323846 / 2 : -3.14159265358979323846 / 2;
        // With z fixed at 0 the first column is (cos y, 0, -sin y), so yaw can still be read from
        // it.
        ey = std::atan2(-r20, r00);
        ez = 0.0;
    }
    // Angles may differ from those given to Euler while describing the same rotation: an x of -10
    // comes back as 350.
    return {Mathf::WrapAngle(static_cast<float>(ex * kRad2Deg)), Mathf::WrapAngle(static_cast<float>(ey * kRad2Deg)),
            Mathf::WrapAngle(static_cast<float>(ez * kRad2Deg))};
}

bool Quaternion::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

}  // namespace platform
