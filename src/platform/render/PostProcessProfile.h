#pragma once

#include <memory>

#include "platform/render/ColorGradingSettings.h"
#include "platform/render/GrainSettings.h"
#include "platform/render/VignetteSettings.h"

namespace platform {

// The effect settings a post-processing volume applies. Profiles are shared through
// std::shared_ptr: game code that keeps one for later (the vignette the player fades) holds
// the profile, so its settings stay valid whatever happens to the volume.
struct PostProcessProfile {
    VignetteSettings vignette;
    ColorGradingSettings colorGrading;
    GrainSettings grain;
};

using PostProcessProfilePtr = std::shared_ptr<PostProcessProfile>;

}  // namespace platform
