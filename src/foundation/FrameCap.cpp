/*
 * Passes fps on once, in Start; later changes to it are not forwarded.
 */
#include "foundation/FrameCap.h"

#include "platform/core/Time.h"

void FrameCap::Start() { platform::Time::SetTargetFrameRate(fps); }
