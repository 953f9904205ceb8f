#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/assets/AssetReader.h"
#include "platform/audio/AudioClip.h"

namespace platform {

// Values a file writes by name that only the game's content can turn into things: sounds and
// layer masks. A table read without one leaves those keys unread, so Finish refuses them.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    // One clip, written as the value itself.
    virtual AudioClipPtr Sound(const AssetReader& clip) const = 0;
    // The clip under key; an absent key gives none.
    virtual AudioClipPtr OptionalSound(const AssetReader& parent, std::string_view key) const = 0;
    // The clips under key; with atLeastOne an absent or empty list is refused.
    virtual std::vector<AudioClipPtr> SoundList(const AssetReader& parent, std::string_view key,
                                                bool atLeastOne) const = 0;
    // A mask written as a list of layer names; an absent key gives the fallback.
    virtual uint32_t LayerMask(const AssetReader& parent, std::string_view key, uint32_t fallback) const = 0;
};

}  // namespace platform
