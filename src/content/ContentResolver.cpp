#include "content/ContentResolver.h"

#include "content/LayerNames.h"
#include "content/PlaceholderSounds.h"

namespace content {

const ContentResolver& ContentResolver::Instance() {
    static const ContentResolver resolver;
    return resolver;
}

platform::AudioClipPtr ContentResolver::Sound(const platform::AssetReader& clip) const {
    return PlaceholderSounds::Read(clip);
}

platform::AudioClipPtr ContentResolver::OptionalSound(const platform::AssetReader& parent, std::string_view key) const {
    return PlaceholderSounds::ReadOptional(parent, key);
}

std::vector<platform::AudioClipPtr> ContentResolver::SoundList(const platform::AssetReader& parent,
                                                               std::string_view key, bool atLeastOne) const {
    return PlaceholderSounds::ReadList(parent, key, atLeastOne);
}

uint32_t ContentResolver::LayerMask(const platform::AssetReader& parent, std::string_view key,
                                    uint32_t fallback) const {
    return LayerNames::ReadMask(parent, key, fallback);
}

}  // namespace content
