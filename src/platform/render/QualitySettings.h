#pragma once

#include <string>
#include <vector>

#include "platform/render/QualityLevel.h"

namespace platform {

// The graphics quality presets of the current engine and the one in use. The presets are
// "Low", "Medium" and "High" unless replaced with SetLevels; a new engine starts on the last.
class QualitySettings {
public:
    static int GetQualityLevel();
    // Switches preset at once. An index outside the list is brought to its nearest end (a
    // stored index from a build with more presets still picks one).
    static void SetQualityLevel(int index);
    static const std::vector<std::string>& names();
    static const std::vector<QualityLevel>& levels();
    static const QualityLevel& current();

    // Replaces the presets (an empty list is refused) and moves to the last of them.
    static void SetLevels(std::vector<QualityLevel> levels);
    static std::vector<QualityLevel> DefaultLevels();
};

}  // namespace platform
