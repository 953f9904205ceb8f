#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

// The engine's one shared random generator (PCG32), seedable for reproducible runs. Tests
// script its results and read back the bounds of every draw through RandomScript.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t seed();

    // An integer in [minInclusive, maxExclusive); equal bounds give the bound, and bounds in the
    // wrong order draw from (maxExclusive, minInclusive].
    static int Range(int minInclusive, int maxExclusive);
    // A real number in [a, b], both ends included; bounds in the wrong order draw between them.
    static float Range(float a, float b);
    // A whole number from a to b, both ends included.
    static int WholeNumber(int a, int b);
    // A real number in [0, 1].
    static float value();
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    static uint32_t NextUInt();

private:
    // The generator's own draws, below the test script (RandomScript).
    static int DrawRange(int minInclusive, int maxExclusive);
    static float DrawRange(float a, float b);
    static int DrawWholeNumber(int a, int b);
    static float DrawValue();

    static uint64_t state_;
    static uint64_t seed_;
};

}  // namespace platform
