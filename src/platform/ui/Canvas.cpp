#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UISystem.h"

namespace platform {

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return std::isfinite(constantScaleFactor) && constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    const float refW = referenceResolution.x;
    const float refH = referenceResolution.y;
    if (!(refW > 0.0f) || !(refH > 0.0f) || !std::isfinite(refW) || !std::isfinite(refH)) return 1.0f;
    // Blending the ratios on a log scale keeps a match of 0.5 fair to both axes: a screen twice
    // as wide and half as high scales by 1, not by 1.25.
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / refW);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / refH);
    const float match = std::isfinite(matchWidthOrHeight) ? Mathf::Clamp01(matchWidthOrHeight) : 0.0f;
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
}

Rect Canvas::pixelRect() const {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 Canvas::size() const {
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

void Canvas::OnEnable() { UISystem::Of(gameObject().engine()).Register(*this); }

void Canvas::OnDisable() {
    if (UISystem* ui = gameObject().engine().Service<UISystem>()) ui->Unregister(*this);
}

}  // namespace platform
