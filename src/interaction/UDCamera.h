#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace platform {
class GameObject;
}

// The under-door view's switch-on fade: each time the view is enabled, its fade volume object is
// shown for fadeInTimer seconds. The fade object sits inside the view, so a view switched off
// mid-fade takes the fade with it.
class UDCamera : public platform::Component {
public:
    float fadeInTimer = 0.5f;                         // s
    platform::Ref<platform::GameObject> VolumeObject;  // holds the fade's screen effect

    void OnEnable() override;
    platform::Sequence Fade();
};
