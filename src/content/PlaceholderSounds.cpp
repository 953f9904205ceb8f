#include "content/PlaceholderSounds.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace content {

namespace {

// A placeholder is made from its name and length alone, so each one is synthesized once a run:
// every scene load names the same few hundred clips, and making them again is most of a load.
platform::AudioClipPtr Synthesized(const std::string& name, float length) {
    static std::mutex guard;
    static std::map<std::pair<std::string, float>, platform::AudioClipPtr> made;
    const std::lock_guard<std::mutex> lock(guard);
    platform::AudioClipPtr& clip = made[{name, length}];
    if (!clip) clip = platform::AudioClip::Placeholder(name, length);
    return clip;
}

}  // namespace

platform::AudioClipPtr PlaceholderSounds::Read(const platform::AssetReader& clip) {
    const platform::AssetReader c = clip.AsObject();
    const std::string name = c.String("name");
    if (c.ok() && name.empty()) c.Fail("name", "must not be empty");
    const float length = c.Float("length", {.min = kMinLength, .max = kMaxLength});
    if (!c.ok()) return nullptr;
    return Synthesized(name, length);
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
