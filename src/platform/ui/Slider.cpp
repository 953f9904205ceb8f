/*
 * Turns code or pointer input into a constrained value. A pointer position becomes a fraction of
 * the drag area, SetNormalizedValue maps it to the range, and SetValue stores it and notifies.
 * dragPointer_ names the one pointer being followed.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

namespace platform {

float Slider::Constrain(float v) const {
    // Sorting the bounds lets minValue exceed maxValue, which gives a reversed range.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    // Round half to even, as a whole-number slider snaps.
    if (wholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::SetValue(float v) {
    if (!std::isfinite(v)) return;
    // Compares with the constrained value, not the raw one: if 8 is stored and maxValue drops to
    // 5, setting 5 counts as no change.
    const float before = value();
    value_ = Constrain(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    if (std::isfinite(v)) value_ = Constrain(v);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t)));
}

bool Slider::OnPointerDown(const PointerEvent& event) {
    if (!IsInteractable()) return false;
    // A second finger takes the drag over; the first one's moves and release are then ignored.
    dragPointer_ = event.pointerId;
    SetFromPointer(event.position);
    return true;
}

void Slider::OnPointerMove(const PointerEvent& event) {
    if (event.pointerId == dragPointer_ && IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnPointerUp(const PointerEvent& event, bool releasedOver) {
    (void)releasedOver;
    if (event.pointerId == dragPointer_) dragPointer_ = kNoPointer;
}

void Slider::SetFromPointer(Vector2 p) {
    const RectTransform* area = dragArea ? dragArea.get() : GetComponent<RectTransform>();
    if (!area) return;
    const Rect r = area->ScreenRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float extent = horizontal ? r.width : r.height;
    if (!(extent > 0.0f)) return;
    float t = horizontal ? (p.x - r.x) / extent : (p.y - r.y) / extent;
    // These directions start at the far edge: with x = 100, width 200 and a pointer at 150, 0.25
    // becomes 0.75. Positions beyond the area are clamped in SetNormalizedValue.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

}  // namespace platform
