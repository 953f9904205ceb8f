#pragma once

#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace content {

// What a scripted run prints at its end beside the player's position: the player's health and
// bleeding, then the ammunition the player's kit has left, one line per carried item, in slot
// order.
class RunReport {
public:
    static std::vector<std::string> KitLines(const platform::Engine& engine);
};

}  // namespace content
