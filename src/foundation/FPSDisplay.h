#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

// Shows the frame rate of the last frame.
class FPSDisplay : public platform::Component {
public:
    int avgFrameRate = 0;
    platform::Ref<platform::Text> display_Text;

    void Update() override;
};
