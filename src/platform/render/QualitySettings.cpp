#include "platform/render/QualitySettings.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

struct QualityState {
    std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
    std::vector<std::string> names;
    int current = -1;

    QualityState() { Rename(); }
    void Rename() {
        names.clear();
        for (const QualityLevel& l : levels) names.push_back(l.name);
        current = static_cast<int>(levels.size()) - 1;
    }
};

QualityState& State() { return Engine::Current()->Record<QualityState>(); }

}  // namespace

std::vector<QualityLevel> QualitySettings::DefaultLevels() {
    // Edges are smoothed by the post pass, not by samples: on a software rasteriser four samples
    // cost every pixel its depth and colour four times over, the filter a few reads in a pass
    // the picture takes anyway.
    return {
        {"Low", 0.5f, 0, false, false},
        {"Medium", 0.75f, 0, true, true, true},
        {"High", 1.0f, 0, true, true, true},
    };
}

int QualitySettings::GetQualityLevel() { return State().current; }

void QualitySettings::SetQualityLevel(int index) {
    QualityState& s = State();
    const int last = static_cast<int>(s.levels.size()) - 1;
    if (index < 0 || index > last) {
        Log::Debug("quality level ", index, " is outside 0..", last);
        index = index < 0 ? 0 : last;
    }
    s.current = index;
}

const std::vector<std::string>& QualitySettings::names() { return State().names; }

const std::vector<QualityLevel>& QualitySettings::levels() { return State().levels; }

const QualityLevel& QualitySettings::current() {
    const QualityState& s = State();
    return s.levels[static_cast<size_t>(s.current)];
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) {
        Log::Warning("quality presets: an empty list is refused, the presets stay as they were");
        return;
    }
    QualityState& s = State();
    s.levels = std::move(levels);
    s.Rename();
}

}  // namespace platform
