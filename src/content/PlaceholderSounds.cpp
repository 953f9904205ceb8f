#include "content/PlaceholderSounds.h"

namespace content {

platform::AudioClipPtr PlaceholderSounds::Read(const platform::AssetReader& clip) {
    const platform::AssetReader c = clip.AsObject();
    const std::string name = c.String("name");
    if (c.ok() && name.empty()) c.Fail("name", "must not be empty");
    const float length = c.Float("length", {.min = kMinLength, .max = kMaxLength});
    if (!c.ok()) return nullptr;
    return platform::AudioClip::Placeholder(name, length);
}

platform::AudioClipPtr PlaceholderSounds::ReadOptional(const platform::AssetReader& parent, std::string_view key) {
    const platform::AssetReader member = parent.OptionalMember(key);
    if (!member.present()) return nullptr;
    return Read(member);
}

std::vector<platform::AudioClipPtr> PlaceholderSounds::ReadList(const platform::AssetReader& parent,
                                                                std::string_view key, bool atLeastOne) {
    std::vector<platform::AudioClipPtr> clips;
    const platform::AssetReader list = atLeastOne ? parent.Array(key) : parent.OptionalArray(key);
    if (atLeastOne && list.ok() && list.size() == 0) list.Fail("needs at least one clip");
    for (int i = 0; i < list.size(); ++i) clips.push_back(Read(list.At(i)));
    return clips;
}

}  // namespace content
