#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

// The root of a screen-space UI: it covers the whole screen, and everything under it is laid out
// in canvas units that scale to pixels.
//
// Scale with screen size: the scale moves between the width ratio (screen / reference, match 0)
// and the height ratio (match 1) on a logarithmic blend, so a match of 0.5 on a screen twice as
// wide and equally high scales by sqrt(2). Constant pixel size: canvas units are
// constantScaleFactor pixels.
//
// Canvases draw in rising sortingOrder, equal orders in creation order; a canvas under another
// canvas is laid out and drawn as part of the outer one.
class Canvas final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;   // 0 matches width, 1 matches height
    float constantScaleFactor = 1.0f;  // pixels per canvas unit in ConstantPixelSize
    int sortingOrder = 0;

    // Pixels per canvas unit at the current screen size.
    float scaleFactor() const;
    // The screen, in pixels.
    Rect pixelRect() const;
    // The screen in canvas units.
    Vector2 size() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
