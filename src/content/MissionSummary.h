#pragma once

#include <string>

namespace platform {
class Engine;
}  // namespace platform

namespace content {

// The lines a verbose run ends with when its scene is a mission: the scoreboard's tallies,
// whether the results were shown, where the bomb went, and each civilian's patience (its
// drawn `a`), so two runs with one seed can be compared line by line. Empty without a
// mission.
class MissionSummary {
public:
    static std::string Describe(platform::Engine& engine);
};

}  // namespace content
