/*
 * Keeps scene builders by index and tracks the current load. BeginLoad sets the name and start
 * time that later Report calls reuse, so it has to come first in each load.
 */
#include "platform/core/SceneRegistry.h"

namespace platform {

void SceneRegistry::Register(int buildIndex, std::string name, Builder build) {
    // Registering an index again replaces its scene.
    scenes_[buildIndex] = Scene{buildIndex, std::move(name), std::move(build)};
}

const SceneRegistry::Scene* SceneRegistry::Find(int buildIndex) const {
    const auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? nullptr : &it->second;
}

void SceneRegistry::BeginLoad(const std::string& sceneName) {
    progress_.sceneName = sceneName;
    loadStart_ = std::chrono::steady_clock::now();
    Report(SceneLoadProgress::Stage::Assets);
}

void SceneRegistry::Report(SceneLoadProgress::Stage stage) {
    progress_.stage = stage;
    progress_.fraction = SceneLoadProgress::StageFraction(stage);
    progress_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart_).count();
    if (onProgress) onProgress(progress_);
}

// The map is ordered by key, so its first entry has the lowest index.
int SceneRegistry::FirstIndex() const { return scenes_.empty() ? -1 : scenes_.begin()->first; }

}  // namespace platform
