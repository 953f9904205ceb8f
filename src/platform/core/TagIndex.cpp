/*
 * Groups objects by tag with constant-time insertion and removal: each object records its own
 * group and slot, which must change together with the vectors here.
 */
#include "platform/core/TagIndex.h"

#include "platform/core/GameObject.h"

namespace platform {

void TagIndex::Assign(GameObject& object, std::string_view tag) {
    auto it = ids_.find(tag);
    if (it == ids_.end()) {
        it = ids_.emplace(std::string(tag), static_cast<uint32_t>(groups_.size())).first;
        groups_.emplace_back();
    }
    if (object.tagGroup_ == it->second) return;
    Remove(object);
    // Taken only after the possible emplace_back above, since that can move the groups.
    std::vector<GameObject*>& group = groups_[it->second];
    object.tagGroup_ = it->second;
    object.tagSlot_ = static_cast<uint32_t>(group.size());
    group.push_back(&object);
}

// Fills the gap with the last object: taking A out of [A, B, C] leaves [C, B], with C now in slot
// 0.
void TagIndex::Remove(GameObject& object) {
    if (object.tagGroup_ == GameObject::kNoTagGroup) return;
    std::vector<GameObject*>& group = groups_[object.tagGroup_];
    GameObject* last = group.back();
    group[object.tagSlot_] = last;
    last->tagSlot_ = object.tagSlot_;
    group.pop_back();
    object.tagGroup_ = GameObject::kNoTagGroup;
    object.tagSlot_ = 0;
}

// The pointer is good only until a new tag grows groups_.
const std::vector<GameObject*>* TagIndex::Find(std::string_view tag) const {
    const auto it = ids_.find(tag);
    return it == ids_.end() ? nullptr : &groups_[it->second];
}

}  // namespace platform
