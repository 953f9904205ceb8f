#pragma once

#include "platform/assets/FieldTable.h"

namespace content {

// Resolves what the field tables leave to content: clips (a voice line by its id, see
// VoiceLibrary; other sounds by their placeholder description) and layer masks by the names of
// assets/layers.json.
class ContentResolver : public platform::FieldResolver {
public:
    static const ContentResolver& Instance();

    platform::AudioClipPtr Sound(const platform::AssetReader& clip) const override;
    platform::AudioClipPtr OptionalSound(const platform::AssetReader& parent, std::string_view key) const override;
    std::vector<platform::AudioClipPtr> SoundList(const platform::AssetReader& parent, std::string_view key,
                                                  bool atLeastOne) const override;
    uint32_t LayerMask(const platform::AssetReader& parent, std::string_view key, uint32_t fallback) const override;
};

}  // namespace content
