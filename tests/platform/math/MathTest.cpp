/*
 * Checks the math types against values worked out by hand: quaternions, vectors, smoothing,
 * animation curves, angle helpers, matrices and planes. The expectations fix the conventions the
 * rest of the program can build on: y is up, z is forward, angles are in degrees and a product of
 * rotations applies its right-hand side first. Many cases sit on an edge, such as zero vectors,
 * opposite directions, clamped factors and angles next to 360. The tests share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/AnimationCurve.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "support/ExpectNear.h"

using namespace platform;
using test_support::ExpectNear;

namespace {
// A quaternion and its negation are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this tolerance lets
// through about half a degree.
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f; }
}  // namespace

TEST(Quaternion, YawTurnsForwardTowardsPlusXAndPitchLooksDown) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), {1, 0, 0}, 1e-4f);
    // Pitching by 30 degrees gives (0, -sin 30, cos 30): a positive pitch looks down.
    ExpectNear(Quaternion::Euler(30, 0, 0) * Vector3::forward(), {0, -0.5f, std::sqrt(3.0f) / 2}, 1e-4f);
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), {0, 1, 0}, 1e-4f);
}

TEST(Quaternion, EulerRotatesAboutZThenXThenY) {
    // Three different angles, so that composing the axes in another order would give another
    // rotation.
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                                Quaternion::AngleAxis(60, Vector3::forward());
    EXPECT_TRUE(SameRotation(q, composed));
    // q1 * q2 applies q2 first.
    const Vector3 v{0.3f, -0.2f, 0.9f};
    ExpectNear((Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)) * v,
               Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(90, 0, 0) * v), 1e-4f);
}

TEST(Quaternion, EulerReadBackIsInZeroTo360) {
    struct Case {
        // Angles fed in and the angles expected back, in degrees as pitch, yaw and roll. Negative
        // and large inputs come back wrapped: -10 as 350 and 450 as 90.
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},      {{45, 180, -30}, {45, 180, 330}}, {{0, 0, 0}, {0, 0, 0}},
        {{80, 10, 5}, {80, 10, 5}},
    };
    for (const Case& c : cases) {
        const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(e, c.out, 2e-3f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is strict, so an angle that rounds up to 360 has to come back as 0.
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Looking straight down folds the roll into the yaw but keeps the rotation.
    const Quaternion down = Quaternion::Euler(90, 30, 20);
    // At a pitch of 90 many pairs of yaw and roll describe the same rotation, so the rotations are
    // compared and not the angles.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(down.eulerAngles()), down));
}

TEST(Quaternion, LookRotation) {
    ExpectNear(Quaternion::LookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}, 1e-3f);
    ExpectNear(Quaternion::LookRotation({0, 0, -1}) * Vector3::forward(), {0, 0, -1}, 1e-4f);
    // A zero vector has no direction to look in, and the answer is exactly the identity rather
    // than NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Up is kept as close as possible: looking down a slope keeps right horizontal.
    const Quaternion q = Quaternion::LookRotation(Vector3{0, -1, 1});
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
    EXPECT_GT((q * Vector3::up()).y, 0.0f);
    // Forward along up still gives a valid rotation whose forward is up.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up(), 1e-4f);
}

TEST(Quaternion, SlerpTakesTheShorterArc) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 350, 0);
    b = {-b.x, -b.y, -b.z, -b.w};  // same rotation, other hemisphere
    // The short way from yaw 10 to yaw 350 passes through 0, so the midpoint faces forward; the
    // long way round would face backward at 180.
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(), Vector3::forward(), 1e-4f);
    ExpectNear(Quaternion::Slerp(a, Quaternion::Euler(0, 90, 0), 2.0f).eulerAngles(), {0, 90, 0}, 1e-3f);  // clamped
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(Vector3, NormalisingTinyVectorsGivesZero) {
    // A length of 1e-6 counts as zero, while 2e-5 is still normalised, so the cut-off lies between
    // the two.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    ExpectNear(Vector3(2e-5f, 0, 0).normalized(), {1, 0, 0}, 1e-4f);
    ExpectNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}, 1e-4f);
}

TEST(Vector3, AngleLerpMoveTowardsProject) {
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    // The angle to a zero vector is defined as 0, which avoids dividing by its length.
    EXPECT_EQ(Vector3::Angle({0, 0, 0}, {0, 0, 1}), 0.0f);
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3f);
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}, 1e-4f);
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1.0f), {0, 0, 0}, 1e-4f);
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3.0f), {3, 0, 0}, 1e-4f);
    // The step of 3 is longer than the distance of 1, so the result stops at the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3.0f), {1, 0, 0}, 1e-4f);
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3}, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.5f), 1.0f);
}

TEST(Vector3, SlerpTurnsDirectionAndLerpsLength) {
    const Vector3 r = Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f);
    // The length is interpolated on its own, halfway from 1 to 2, while the direction turns half
    // of the 90 degrees.
    EXPECT_NEAR(r.magnitude(), 1.5f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(r, {1, 0, 0}), 45.0f, 1e-3f);
    // Opposite directions still turn along some great circle at constant length.
    const Vector3 o = Vector3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    // Opposite vectors have no single plane to turn in, so only the length and the angle are
    // checked, not which way the result points.
    EXPECT_NEAR(o.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(o, {1, 0, 0}), 90.0f, 1e-2f);
}

// Worked by hand: a third of the way from x (length 1) to y (length 2) turns 30 degrees and has
// length 4/3, so (4/3 cos 30, 4/3 sin 30, 0); from zero (the recoil at rest) the length alone grows.
TEST(Vector3, SlerpMatchesHandWorkedValues) {
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 2, 0}, 1.0f / 3.0f), {1.154701f, 0.666667f, 0}, 1e-5f);
    ExpectNear(Vector3::Slerp({0, 0, 0}, {-2, 0.5f, -0.25f}, 0.1f), {-0.2f, 0.05f, -0.025f}, 1e-6f);
    // Equal lengths of 3 turned by 45 degrees give 3 * cos 45 = 2.12132 on both axes.
    ExpectNear(Vector3::Slerp({0, 0, 3}, {3, 0, 0}, 0.5f), {2.121320f, 0, 2.121320f}, 1e-5f);
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 2, 0}, 4.0f), {0, 2, 0}, 1e-6f);  // t clamps
}

TEST(SmoothDamp, MatchesTheHandComputedStepAndNeverOvershoots) {
    // omega 2, a 0.2, k = 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008)
    const float k = 1.0f / (1.0f + 0.2f + 0.0192f + 0.00188f);
    // Velocity is passed in and updated by the call, so a caller has to keep it from one frame to
    // the next.
    Vector3 v;
    const Vector3 r = Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, v, 1.0f, 0.1f);
    // The offset from the target is -1 and the velocity term is 2 * -1 * 0.1 = -0.2, so the new
    // value is 1 - 1.2k, about 0.017. The new velocity is 2 * 0.2 * k = 0.4k.
    EXPECT_NEAR(r.x, 1.0f - 1.2f * k, 1e-5f);
    EXPECT_NEAR(v.x, 0.4f * k, 1e-5f);
    float fv = 0.0f;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 1.0f, fv, 1.0f, 0.1f), 1.0f - 1.2f * k, 1e-5f);
    // A fast approach that would pass the target lands on it with zero velocity.
    Vector3 v2{100, 0, 0};
    EXPECT_EQ(Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, v2, 1.0f, 0.1f), Vector3(1, 0, 0));
    // Without clearing the velocity, the next call would carry the value past the target.
    EXPECT_EQ(v2, Vector3::zero());
    float fv2 = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, fv2, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(fv2, 0.0f);
    // A smoothing time of 0 is raised to 0.0001: all but there in one frame, never beyond.
    Vector3 v3;
    const Vector3 r3 = Vector3::SmoothDamp({0, 0, 0}, {1, 0, 0}, v3, 0.0f, 0.016f);
    // Omega becomes 2 / 0.0001 = 20000 and a becomes 320, which leaves about 0.00004 of the
    // distance.
    EXPECT_NEAR(r3.x, 1.0f, 1e-4f);
    EXPECT_LE(r3.x, 1.0f);
}

TEST(AnimationCurve, HermiteClampAndLoop) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_NEAR(linear.Evaluate(1.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(linear.Evaluate(3.0f), 4.0f, 1e-6f);
    // Flat tangents: the smoothstep shape, 0.5 at the middle and 0.15625 at a quarter.
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    // Tangents: value 0 to 0 with out tangent 1 and in tangent -1 peaks at 0.25.
    AnimationCurve bump({{0, 0, 0, 1}, {1, 0, -1, 0}});
    // With both values 0 only the tangents count, each weighted by 1/8 at the middle: 1/8 + 1/8 =
    // 0.25.
    EXPECT_NEAR(bump.Evaluate(0.5f), 0.25f, 1e-6f);
    AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
    loop.SetLooping(true);
    // Looping keeps the position within the period, also before the start: -0.25 lands at 0.75.
    EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(loop.Evaluate(-0.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(loop.Evaluate(7.5f), 0.5f, 1e-4f);
    // A curve without keys evaluates to 0 at any time.
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(Mathf, WrapAngleAndDeltaAngle) {
    EXPECT_EQ(Mathf::WrapAngle(-10.0f), 350.0f);
    EXPECT_EQ(Mathf::WrapAngle(360.0f), 0.0f);
    // Adding 360 to -1e-6 rounds to exactly 360 in a float, so the wrap has to fold that back to 0
    // to stay below 360.
    EXPECT_EQ(Mathf::WrapAngle(-1e-6f), 0.0f);
    EXPECT_EQ(Mathf::WrapAngle(725.0f), 5.0f);
    // The signed short way round: 20 forward through 360, not 340 back.
    EXPECT_NEAR(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
}

TEST(Matrix4x4, TRSInverseAndPlane) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Scale comes first, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0,
    // 0), then (3, 2, 3).
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3}, 1e-4f);
    ExpectNear(m.inverse().MultiplyPoint3x4({3, 2, 3}), {0, 0, 1}, 1e-4f);
    // Built from a normal and a point on the plane, so this is the level y = 2 and the point at
    // height 5 is 3 above it.
    const Plane p({0, 1, 0}, Vector3{0, 2, 0});
    EXPECT_NEAR(p.GetDistanceToPoint({5, 5, 5}), 3.0f, 1e-6f);
    EXPECT_TRUE(p.GetSide({0, 3, 0}));
    float enter = 0.0f;
    EXPECT_TRUE(p.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    // The ray starts at height 5 and travels down at unit length, so it meets the plane after 5 -
    // 2 = 3.
    EXPECT_NEAR(enter, 3.0f, 1e-5f);
}
