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

}  // namespace content
