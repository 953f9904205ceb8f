#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace platform {

class RectTransform;

// Something a canvas draws (an image or a text label). Graphics are what pointers hit: a press
// lands on the topmost active graphic with raycastTarget set, and goes to the button or slider on
// that object or the nearest one above it.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
