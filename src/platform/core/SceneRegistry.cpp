#include "platform/core/SceneRegistry.h"

namespace platform {

void SceneRegistry::Register(int buildIndex, std::string name, Builder build) {
    scenes_[buildIndex] = Scene{buildIndex, std::move(name), std::move(build)};
}

const SceneRegistry::Scene* SceneRegistry::Find(int buildIndex) const {
    const auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second;
}

int SceneRegistry::FirstIndex() const { return scenes_.empty() ? -1 : scenes_.begin()->first; }

}  // namespace platform
