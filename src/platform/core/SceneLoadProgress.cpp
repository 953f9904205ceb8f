/*
 * Two fixed lookups from a load stage, one to its short name and one to its starting fraction.
 */
#include "platform/core/SceneLoadProgress.h"

namespace platform {

const char* SceneLoadProgress::StageName(Stage stage) {
    switch (stage) {
        case Stage::Assets: return "assets";
        case Stage::Build: return "build";
        case Stage::Bake: return "bake";
        case Stage::Textures: return "textures";
        case Stage::Done: return "done";
    }
    // Reached just for a value outside the enum, since the cases cover every stage.
    return "?";
}

float SceneLoadProgress::StageFraction(Stage stage) {
    switch (stage) {
        case Stage::Assets: return 0.0f;
        case Stage::Build: return 0.35f;
        case Stage::Bake: return 0.6f;
        case Stage::Textures: return 0.8f;
        case Stage::Done: return 1.0f;
    }
    return 0.0f;
}

}  // namespace platform
