#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

// A text label: ammunition counts, prompts, prices, grades.
class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    std::string text;
    std::string font;    // the font's asset name; empty is the default font
    int fontSize = 14;   // in canvas units
    Alignment alignment = Alignment::UpperLeft;
};

}  // namespace platform
