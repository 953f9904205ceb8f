#pragma once

namespace platform {

// Where a camera draws on the screen, as fractions of it: x, y is the lower-left corner.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    constexpr bool operator==(const ViewportRect&) const = default;
};

}  // namespace platform
