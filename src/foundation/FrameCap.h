#pragma once

#include "platform/core/Component.h"

// Sets the engine's target frame rate before the first frame.
class FrameCap : public platform::Component {
public:
    int fps = 60;

    void Start() override;
};
