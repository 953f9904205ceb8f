#pragma once

namespace platform {

// Paces frames to a target rate when the display does not (no vsync, or a rate below the
// display's). It keeps a schedule of frame deadlines rather than sleeping a fixed time after each
// frame, so the rate holds on average even though sleeps overshoot; after a long stall it starts
// the schedule again instead of rushing to catch up.
class FrameLimiter {
public:
    // The seconds to wait, given the time now (seconds on any steady clock) and the target rate;
    // 0 when the rate is not positive (as fast as possible). Call once per frame, after drawing.
    double WaitTime(double now, int targetFrameRate);
    void Reset() { started_ = false; }

private:
    bool started_ = false;
    double nextDeadline_ = 0.0;
};

}  // namespace platform
