#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Image;
class Slider;

// Shows a slider's value as a filled image. It follows the value however it was set, so a slider
// placed without running its change (a restored setting) shows where it stands.
class SliderFill final : public Component {
public:
    Ref<Slider> slider;
    Ref<Image> fill;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

}  // namespace platform
