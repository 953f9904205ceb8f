#pragma once

#include <string_view>

namespace platform {

// What an animator layer is playing, read by value. The names point into the controller:
// read them while it is still loaded, not after the animator has been given another one.
struct AnimatorStateInfo {
    std::string_view name;       // the state's name; empty when there is no such layer
    std::string_view layerName;
    float normalizedTime = 0.0f;  // whole part: loops completed; it keeps growing past 1
    float length = 0.0f;          // clip length in seconds
    float speed = 1.0f;           // the state's own speed
    bool loop = false;

    // True for the state's name, or for "Layer.State".
    bool IsName(std::string_view stateName) const {
        if (name.empty()) return false;
        if (stateName == name) return true;
        return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
               stateName[layerName.size()] == '.' && stateName.ends_with(name);
    }
};

}  // namespace platform
