#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "platform/core/SceneLoadProgress.h"

namespace platform {

class Engine;

// The scenes of the build, by build index. A scene is a builder that creates its objects;
// it returns false with a message when its assets are bad, and the run stops on that.
class SceneRegistry {
public:
    using Builder = std::function<bool(Engine& engine, std::string& error)>;
    struct Scene {
        int buildIndex = 0;
        std::string name;
        Builder build;
    };

    void Register(int buildIndex, std::string name, Builder build);
    const Scene* Find(int buildIndex) const;
    bool Has(int buildIndex) const { return Find(buildIndex) != nullptr; }
    // The lowest registered index, or -1 when there is none.
    int FirstIndex() const;
    const std::map<int, Scene>& all() const { return scenes_; }

    // Told each stage of every scene load, in order (a windowed run draws its loading card and
    // keeps the window answering from here). Called on the loading thread, between stages.
    std::function<void(const SceneLoadProgress&)> onProgress;
    // The engine starts each load with the assets stage; a scene's builder reports Build once
    // its assets are read, the renderer Textures, the engine Bake and Done.
    void BeginLoad(const std::string& sceneName);
    void Report(SceneLoadProgress::Stage stage);

private:
    std::map<int, Scene> scenes_;
    SceneLoadProgress progress_;
    std::chrono::steady_clock::time_point loadStart_;
};

}  // namespace platform
