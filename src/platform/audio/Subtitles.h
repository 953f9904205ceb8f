#pragma once

#include <array>

#include "platform/audio/AudioClip.h"

namespace platform {

// The spoken lines on screen now: every captioned clip that starts playing shows its caption
// for the clip's length (at the pitch it plays), at most kMaxShown at once, oldest first, so a
// view lists them top to bottom with the newest at the bottom. A fourth line pushes out the
// oldest. Kept by the audio system; fixed storage, so showing a line allocates nothing.
class Subtitles {
public:
    static constexpr int kMaxShown = 3;

    struct Line {
        AudioClipPtr clip;      // its caption is what shows
        double shown = 0.0;     // real seconds on screen so far
        double length = 0.0;    // real seconds it stays
    };

    // Whether a view draws them (the player's setting); lines are kept either way.
    bool enabled = true;

    void Show(const AudioClipPtr& clip, double seconds);
    void Advance(double realSeconds);
    void Clear();

    int count() const { return count_; }
    // 0 is the oldest line.
    const Line& at(int index) const { return lines_[static_cast<size_t>(index)]; }
    const AudioCaption* caption(int index) const;

private:
    void Remove(int index);

    std::array<Line, kMaxShown> lines_{};
    int count_ = 0;
};

}  // namespace platform
