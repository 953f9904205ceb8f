#include "foundation/FPSDisplay.h"

#include <string>

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void FPSDisplay::Update() {
    const float frame = platform::Time::unscaledDeltaTime();
    // A frame that took no measurable time has no rate; keep the last one rather than divide by zero.
    if (frame > 0.0f) {
        const double rate = 1.0 / static_cast<double>(frame);
        avgFrameRate = rate < 1e9 ? static_cast<int>(rate) : 1000000000;
    }
    if (display_Text) display_Text->text = std::to_string(avgFrameRate) + " FPS";
}
