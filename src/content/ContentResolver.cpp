/*
 * Turns the clip and layer-mask entries of asset files into runtime values for the field tables.
 * The sound methods share ReadClip, which chooses between a voice line and a placeholder, while
 * masks go straight to LayerNames. The resolver holds no state, so one shared const instance is
 * enough.
 */
#include "content/ContentResolver.h"

#include "content/LayerNames.h"
#include "content/PlaceholderSounds.h"
#include "content/VoiceLibrary.h"

namespace content {

namespace {

// A clip is a voice line ({"line": "order_follow_me"}) or a placeholder ({"name", "length"}).
platform::AudioClipPtr ReadClip(const platform::AssetReader& clip) {
    const platform::AssetReader c = clip.AsObject();
    // "line" is tested first, so an entry with both "line" and "name" becomes a voice line.
    if (c.ok() && c.Has("line")) return VoiceLibrary::ReadLine(c);
    return PlaceholderSounds::Read(c);
}

}  // namespace

const ContentResolver& ContentResolver::Instance() {
    static const ContentResolver resolver;
    return resolver;
}

platform::AudioClipPtr ContentResolver::Sound(const platform::AssetReader& clip) const {
    return ReadClip(clip);
}

platform::AudioClipPtr ContentResolver::OptionalSound(const platform::AssetReader& parent, std::string_view key) const {
    const platform::AssetReader member = parent.OptionalMember(key);
    // Only absence gives null; a member that is present but malformed still goes to ReadClip.
    if (!member.present()) return nullptr;
    return ReadClip(member);
}

std::vector<platform::AudioClipPtr> ContentResolver::SoundList(const platform::AssetReader& parent,
                                                               std::string_view key, bool atLeastOne) const {
    std::vector<platform::AudioClipPtr> clips;
    const platform::AssetReader list = atLeastOne ? parent.Array(key) : parent.OptionalArray(key);
    // The ok() test keeps a list already in error from getting this message too.
    if (atLeastOne && list.ok() && list.size() == 0) list.Fail("needs at least one clip");
    for (int i = 0; i < list.size(); ++i) clips.push_back(ReadClip(list.At(i)));
    return clips;
}

uint32_t ContentResolver::LayerMask(const platform::AssetReader& parent, std::string_view key,
                                    uint32_t fallback) const {
    return LayerNames::ReadMask(parent, key, fallback);
}

}  // namespace content
