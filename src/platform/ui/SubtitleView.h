#pragma once

#include <array>

#include "platform/audio/Subtitles.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class Image;
class Text;

// Draws the audio system's subtitles: one row per line on screen, oldest at the top and the
// newest at the bottom, "Speaker: words" in the speaker's colour over a dark band. Rows are
// filled only when the lines change, into text storage reserved up front, so the frame
// allocates nothing. Nothing shows while the subtitles are switched off.
class SubtitleView final : public Component {
public:
    static constexpr size_t kTextCapacity = 320;

    std::array<Ref<Text>, Subtitles::kMaxShown> rows;
    std::array<Ref<Image>, Subtitles::kMaxShown> bands;

    // Builds the rows under this object's rect: bottom-centred, each rowHeight high, one above
    // the other with the last row lowest.
    void BuildRows(float width, float rowHeight, int fontSize);

    void Awake() override;
    void LateUpdate() override;

private:
    std::array<const void*, Subtitles::kMaxShown> shown_{};
    bool wasEnabled_ = true;
};

}  // namespace platform
