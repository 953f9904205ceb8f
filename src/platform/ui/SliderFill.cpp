/*
 * Each late update copies the slider's normalized value into the image's fill.
 */
#include "platform/ui/SliderFill.h"

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace platform {

void SliderFill::LateUpdate() {
    if (slider && fill) fill->SetFillAmount(slider->normalizedValue());
}

}  // namespace platform
