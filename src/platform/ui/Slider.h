#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

// A value between minValue and maxValue, set by code or by dragging along the slider. A press
// puts the value where the pointer is along the drag area (the slider's own rect unless
// dragArea is set), and moves of that pointer follow it until it lifts. onValueChanged runs with
// the new value each time the value actually changes.
class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> dragArea;
    UIEvent onValueChanged;

    // The value, kept within the current bounds (and rounded to whole numbers when asked).
    float value() const { return Constrain(value_); }
    // Sets the value and runs onValueChanged if it changed. A non-finite value is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0 at minValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool dragging() const { return dragPointer_ != kNoPointer; }

    bool OnPointerDown(const PointerEvent& event) override;
    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool releasedOver) override;

private:
    static constexpr int kNoPointer = -1000000;

    float Constrain(float v) const;
    void SetFromPointer(Vector2 screenPoint);

    float value_ = 0.0f;
    int dragPointer_ = kNoPointer;
};

}  // namespace platform
