#pragma once

// Approximate comparison of vectors and angles, shared by the test programs.

#include <gtest/gtest.h>

#include <string_view>

#include "platform/math/Vector3.h"

namespace test_support {

// Each component of actual within tolerance of expected's; what names the case in a failure.
inline void ExpectNear(platform::Vector3 actual, platform::Vector3 expected, float tolerance,
                       std::string_view what = {}) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// An Euler angle as read back (0..360) in the signed range (-180..180], so a small turn either
// way compares with a small literal.
inline float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

inline platform::Vector3 SignedEuler(platform::Vector3 e) { return {Signed(e.x), Signed(e.y), Signed(e.z)}; }

}  // namespace test_support
