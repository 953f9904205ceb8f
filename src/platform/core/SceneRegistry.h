#pragma once

#include <functional>
#include <map>
#include <string>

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

private:
    std::map<int, Scene> scenes_;
};

}  // namespace platform
