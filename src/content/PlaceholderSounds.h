#pragma once

#include <string_view>
#include <vector>

#include "platform/assets/AssetReader.h"
#include "platform/audio/AudioClip.h"

namespace content {

// The game has no recorded sounds yet: every clip an asset names is synthesized with the
// length the asset gives it, so the rules that wait for a clip's length (the shout, the reload
// parts) already run with their real timings. A clip is written {"name": "shout_1", "length": 1.2}.
class PlaceholderSounds {
public:
    static constexpr double kMinLength = 0.01;
    static constexpr double kMaxLength = 10.0;

    static platform::AudioClipPtr Read(const platform::AssetReader& clip);
    // The clip under key; an absent key gives no clip.
    static platform::AudioClipPtr ReadOptional(const platform::AssetReader& parent, std::string_view key);
    // A list of clips under key; with atLeastOne an empty or absent list is refused (the
    // footstep and landing lists pick from their entries and must have one).
    static std::vector<platform::AudioClipPtr> ReadList(const platform::AssetReader& parent, std::string_view key,
                                                        bool atLeastOne);
};

}  // namespace content
