#pragma once

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

namespace platform {

// One timed phase of a sequence: game seconds counted from 0 towards a duration, a frame's
// deltaTime at a time. A sequence steps it in this order, which fixes the frame each phase
// ends on:
//
//   platform::Phase swing{swingDuration};
//   while (swing.Running()) {
//       hinge->SetLocalEulerAngles(Vector3::Lerp(closed, open, swing.Progress()));  // this frame's pose
//       swing.Advance();                                                             // this frame's time
//       co_await platform::NextFrame{};
//   }
//   hinge->SetLocalEulerAngles(open);  // the end pose: the last step may have fallen short of it
//
// The first step shows progress 0. A step whose timer equals the duration still runs (at
// progress 1); the phase ends at the first step whose timer is past the duration. The timer
// is a float sum of the frames' deltaTime, so a 0.1 s phase at 60 frames a second runs seven
// steps, and a 0.05 s one runs three and never shows progress 1. A duration of 0 runs one
// step at progress 1; a negative one runs none. While the time scale is 0 the timer stands.
//
// The duration is fixed when the phase starts. Plain value: copy it, keep it in a member,
// or start a new one for the next phase.
struct Phase {
    float duration = 0.0f;
    float timer = 0.0f;

    constexpr Phase() = default;
    constexpr explicit Phase(float phaseDuration) : duration(phaseDuration) {}

    // True while the timer has not passed the duration.
    constexpr bool Running() const { return timer <= duration; }

    // timer / duration clamped to [0, 1]; 1 for a duration of 0 or less.
    float Progress() const { return duration > 0.0f ? Mathf::Clamp01(timer / duration) : 1.0f; }

    // timer / duration as it stands, for curves that clamp (or extrapolate) by themselves;
    // 1 for a duration of 0 or less. Equal to Progress() on every step of a running phase.
    constexpr float UnclampedProgress() const { return duration > 0.0f ? timer / duration : 1.0f; }

    // Adds this frame's game time (Time::deltaTime) to the timer.
    void Advance() { timer += Time::deltaTime(); }
};

}  // namespace platform
