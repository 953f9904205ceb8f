/*
 * Produces the shared random numbers by stepping one 64-bit state. Range, WholeNumber and value
 * first ask the active script for a result, and otherwise run their private draw. A scripted
 * result leaves the state as it was, so it uses up no generator number. The shape and rotation
 * helpers build on these draws and can be scripted through them.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/RandomScript.h"

namespace platform {

uint64_t Random::state_ = 0x853c49e6748fea9bULL;
uint64_t Random::seed_ = 0;

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

void Random::InitState(uint64_t seed) {
    seed_ = seed;
    // Restarting from 0 makes equal seeds give equal sequences; the second step mixes the added
    // seed before the first number is drawn.
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint64_t Random::seed() { return seed_; }

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for a 32-bit value, into a shift by 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

namespace {

using Kind = RandomScript::Kind;

// A scripted result for this draw, recorded with its bounds; false when the draw is the generator's.
bool Scripted(Kind kind, double a, double b, double& out) {
    RandomScript* script = RandomScript::active();
    // With an empty queue nothing is recorded here; Recorded logs the generator's result instead.
    if (!script || !script->Take(out)) return false;
    script->Record(kind, a, b, out);
    return true;
}

template <class T>
T Recorded(Kind kind, double a, double b, T result) {
    if (RandomScript* script = RandomScript::active()) script->Record(kind, a, b, static_cast<double>(result));
    return result;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    double scripted = 0.0;
    if (Scripted(Kind::RangeInt, minInclusive, maxExclusive, scripted)) return static_cast<int>(scripted);
    return Recorded(Kind::RangeInt, minInclusive, maxExclusive, DrawRange(minInclusive, maxExclusive));
}

int Random::DrawRange(int minInclusive, int maxExclusive) {
    // Equal bounds return without using up a generator number.
    if (minInclusive == maxExclusive) return minInclusive;
    const bool reversed = maxExclusive < minInclusive;
    const int64_t lo = reversed ? maxExclusive : minInclusive;
    const int64_t hi = reversed ? minInclusive : maxExclusive;
    const uint64_t span = static_cast<uint64_t>(hi - lo);
    // Scales the 32-bit draw to 0..span-1: for bounds 3 and 7 the span is 4, and a draw of
    // 0x80000000 gives k 2 and result 5. With the bounds swapped, k counts down from 7 instead, so
    // 7 can come up and 3 cannot.
    const uint64_t k = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return reversed ? static_cast<int>(hi - static_cast<int64_t>(k)) : static_cast<int>(lo + static_cast<int64_t>(k));
}

float Random::value() {
    double scripted = 0.0;
    if (Scripted(Kind::Value, 0.0, 1.0, scripted)) return static_cast<float>(scripted);
    return Recorded(Kind::Value, 0.0, 1.0, DrawValue());
}

float Random::DrawValue() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    double scripted = 0.0;
    if (Scripted(Kind::RangeFloat, a, b, scripted)) return static_cast<float>(scripted);
    return Recorded(Kind::RangeFloat, a, b, DrawRange(a, b));
}

float Random::DrawRange(float a, float b) {
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    const float r = lo + (hi - lo) * DrawValue();
    // Rounding in the line above may step past a bound; the clamp keeps the result between them.
    return r < lo ? lo : (r > hi ? hi : r);
}

int Random::WholeNumber(int a, int b) {
    double scripted = 0.0;
    if (Scripted(Kind::WholeNumber, a, b, scripted)) return static_cast<int>(scripted);
    return Recorded(Kind::WholeNumber, a, b, DrawWholeNumber(a, b));
}

int Random::DrawWholeNumber(int a, int b) {
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    // Both ends count, so 1 to 6 has span 6. The widest int range gives 2^32, which still fits the
    // 64-bit product below.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint64_t k = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(k));
}

Vector2 Random::insideUnitCircle() {
    const float angle = value() * 6.28318530718f;
    // The square root spreads points evenly by area: a value of 0.25 gives radius 0.5.
    const float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 6.28318530718f;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {std::cos(angle) * r, std::sin(angle) * r, z};
}

// The cube root spreads points evenly by volume: a value of 0.125 gives radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace platform
