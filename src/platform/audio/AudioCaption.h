#pragma once

#include <string>

#include "platform/math/Color.h"

namespace platform {

// What a spoken clip says and who says it, shown as a subtitle while it plays
// ("Officer 1: Moving!"). A clip without words has an empty caption.
struct AudioCaption {
    std::string speaker;
    std::string text;
    Color color = Color::white();

    bool empty() const { return text.empty(); }
};

}  // namespace platform
