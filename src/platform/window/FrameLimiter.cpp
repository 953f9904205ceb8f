#include "platform/window/FrameLimiter.h"

namespace platform {

namespace {
// Falling this many frames behind means the game stalled (loading, a debugger): start afresh.
constexpr double kMaxFramesBehind = 2.0;
}

double FrameLimiter::WaitTime(double now, int targetFrameRate) {
    if (targetFrameRate <= 0) {
        started_ = false;
        return 0.0;
    }
    const double period = 1.0 / static_cast<double>(targetFrameRate);
    if (!started_ || now - nextDeadline_ > kMaxFramesBehind * period || nextDeadline_ - now > period) {
        // First frame, a stall, or a rate raised since the last call: this frame has taken what
        // it took, and the next one ends a period from now.
        started_ = true;
        nextDeadline_ = now + period;
        return 0.0;
    }
    const double wait = nextDeadline_ > now ? nextDeadline_ - now : 0.0;
    nextDeadline_ += period;
    return wait;
}

}  // namespace platform
