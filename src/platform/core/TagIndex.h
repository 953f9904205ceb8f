#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class GameObject;

// The engine's objects grouped by tag, so a search by tag visits only the objects that carry
// it. Every object is in the group of its current tag from its creation to its end; a tag's
// group is made the first time an object takes it and kept (tags are few).
class TagIndex {
public:
    // Moves the object into the group of that tag.
    void Assign(GameObject& object, std::string_view tag);
    void Remove(GameObject& object);
    // The objects that carry the tag, in no particular order, or null when none ever did.
    const std::vector<GameObject*>* Find(std::string_view tag) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::unordered_map<std::string, uint32_t, Hash, std::equal_to<>> ids_;
    std::vector<std::vector<GameObject*>> groups_;
};

}  // namespace platform
