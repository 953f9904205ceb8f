#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

// A coloured, optionally filled image: health and stamina bars, magazine bars, the hold indicator.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;   // the sprite's asset name; empty draws a plain rect of the colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;   // which edge or corner the fill grows from, per fill method
    bool fillClockwise = true;

    // The visible part of a filled image, kept in [0, 1]: bars fed with a value past either end
    // simply show empty or full (a non-finite amount reads as empty).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
