/*
 * Reads and writes the current engine's clock; State() dereferences that engine, so one must exist
 * before a call.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Engine.h"

namespace platform {

namespace {
TimeState& State() { return Engine::Current()->time(); }
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
// Narrowed from double: past 131072 seconds a float moves in steps of 1/64 second.
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // Negative, infinite and NaN scales become 0, which pauses game time.
    State().timeScale = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
}
uint64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace platform
