#pragma once

#include <string_view>
#include <vector>

#include "platform/assets/AssetReader.h"
#include "platform/audio/AudioClip.h"

namespace content {

// The game has no recorded sound effects yet: every such clip an asset names is synthesized
// with the length the asset gives it, so the rules that wait for a clip's length (the reload
// parts) already run with their real timings. A clip is written {"name": "step_1", "length": 0.2}.
// Spoken lines are voice lines instead (VoiceLibrary), which fall back to these tones.
class PlaceholderSounds {
public:
    static constexpr double kMinLength = 0.01;
    static constexpr double kMaxLength = 10.0;

    static platform::AudioClipPtr Read(const platform::AssetReader& clip);
};

}  // namespace content
