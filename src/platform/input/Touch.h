#pragma once

#include "platform/math/Vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are pixels with the origin at the bottom-left.
// A finger keeps its id from the frame it begins until the frame it ends; Ended and Canceled
// are reported for exactly one frame, after which the touch is gone and its id may come back
// for a new finger.
struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position;
    Vector2 deltaPosition;   // movement since last frame (zero when Began or Stationary)
    Vector2 startPosition;   // where the finger came down (what UI hit tests look at)
};

}  // namespace platform
