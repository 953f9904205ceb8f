#pragma once

#include <string>

namespace platform {

// Where a scene load has got to, for a loading card and the log. A load goes through the stages
// in order, each with the share of the whole load done when it starts; a stage with nothing to do
// is not reported (a headless run has no textures stage, a scene without assets no build stage).
struct SceneLoadProgress {
    enum class Stage { Assets, Build, Bake, Textures, Done };

    std::string sceneName;
    Stage stage = Stage::Assets;
    float fraction = 0.0f;        // 0 at the start, 1 when done
    double seconds = 0.0;         // since the load began

    static const char* StageName(Stage stage);
    static float StageFraction(Stage stage);
};

}  // namespace platform
