#pragma once

#include "platform/math/Vector2.h"

namespace platform {

// One pointer's event as the UI routes it: a finger or the mouse, in screen pixels (origin
// bottom-left). The mouse uses UISystem::kMousePointerId.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;    // movement since this pointer's previous event
};

}  // namespace platform
