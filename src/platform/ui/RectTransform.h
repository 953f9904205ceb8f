#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace platform {

// The layout of a UI object inside its parent's rect, in canvas units (reference pixels).
//
// The anchors are fractions of the parent rect; when both anchors meet, sizeDelta is the size,
// and when they are apart the rect stretches between them and sizeDelta is added to that span.
// anchoredPosition places the pivot relative to the anchor point (the anchors blended by the
// pivot). The transform's rotation and scale take no part in UI layout.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition;

    // Where the rect lies on the screen now, in pixels (origin bottom-left), through every parent
    // rect up to the canvas. An object outside any canvas is laid out against the whole screen
    // at scale 1.
    Rect ScreenRect() const;
    Vector2 ScreenCenter() const { return ScreenRect().center(); }

    // This rect placed in a parent rect given in pixels, with canvas units scaled by `scale`.
    Rect PlaceIn(const Rect& parentPixels, float scale) const;

    // Fills the parent: anchors at the corners, no size or offset of its own.
    void Stretch();
    // Anchors and pivot at one point of the parent (0..1 each way), with a size and offset.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {});

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
