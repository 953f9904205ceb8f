#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The small steps every lobby screen takes on its scene objects. A reference the scene left
// empty, or whose object is gone, is passed over.
namespace lobby {

inline void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A label showing a whole number as a plain decimal.
inline void ShowNumber(const platform::Ref<platform::Text>& label, int value) {
    if (label) label->text = std::to_string(value);
}

}  // namespace lobby
