/*
 * Numbers names for the whole process in one shared registry: a map from text to number and a
 * vector from number back to text. Only Intern adds to it, and names are never removed, so a
 * number stays valid.
 */
#include "platform/core/MessageName.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Registry {
    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids;
    // The null entry takes index 0, so the first name gets 1 and 0 can mean none.
    std::vector<const std::string*> names{nullptr};  // by number; the keys above do not move
};

Registry& Names() {
    static Registry registry;
    return registry;
}
}  // namespace

uint32_t MessageName::Intern(std::string_view name) {
    Registry& r = Names();
    const auto found = r.ids.find(name);
    if (found != r.ids.end()) return found->second;
    // Taken before the push below, so that each number equals its name's index.
    const auto id = static_cast<uint32_t>(r.names.size());
    const auto made = r.ids.emplace(std::string(name), id).first;
    r.names.push_back(&made->first);
    return id;
}

uint32_t MessageName::Lookup(std::string_view name) {
    const Registry& r = Names();
    const auto found = r.ids.find(name);
    return found == r.ids.end() ? 0 : found->second;
}

std::string_view MessageName::Text(uint32_t id) {
    const Registry& r = Names();
    return id > 0 && id < r.names.size() ? std::string_view(*r.names[id]) : std::string_view();
}

}  // namespace platform
