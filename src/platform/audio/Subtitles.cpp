/*
 * Keeps the captions on screen in a small fixed array. Showing appends a line, advancing ages each
 * one by real time and drops it once its length is reached, and removal shifts later lines down,
 * so the first count_ slots stay oldest first without gaps.
 */
#include "platform/audio/Subtitles.h"

#include <cmath>

namespace platform {

void Subtitles::Show(const AudioClipPtr& clip, double seconds) {
    if (!clip || clip->caption.empty() || !std::isfinite(seconds) || seconds <= 0.0) return;
    if (count_ == kMaxShown) Remove(0);
    Line& line = lines_[static_cast<size_t>(count_++)];
    line.clip = clip;
    line.shown = 0.0;
    line.length = seconds;
}

// The same sum as a voice's clock, so a line leaves in the frame its clip ends.
void Subtitles::Advance(double realSeconds) {
    const double dt = std::isfinite(realSeconds) && realSeconds > 0.0 ? realSeconds : 0.0;
    for (int i = 0; i < count_;) {
        Line& line = lines_[static_cast<size_t>(i)];
        line.shown += dt;
        if (line.shown >= line.length)
            Remove(i);
        else
            ++i;
    }
}

void Subtitles::Clear() {
    while (count_ > 0) Remove(count_ - 1);
}

const AudioCaption* Subtitles::caption(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    return &lines_[static_cast<size_t>(index)].clip->caption;
}

void Subtitles::Remove(int index) {
    for (int i = index; i + 1 < count_; ++i) lines_[static_cast<size_t>(i)] = std::move(lines_[static_cast<size_t>(i + 1)]);
    // Empties the vacated end slot, which still holds its clip when the removed line was the last.
    lines_[static_cast<size_t>(--count_)] = Line{};
}

}  // namespace platform
