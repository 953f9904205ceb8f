#pragma once

#include "platform/math/Vector3.h"
#include "platform/render/PostProcessProfile.h"

namespace platform {

class RenderRegistry;

// The screen effects that apply to a camera this frame, from the enabled volumes: global ones
// everywhere, local ones while the camera stands inside one of their colliders' bounds. Where
// volumes overlap the highest priority wins (equal priorities: the one enabled last). The
// winner's weight scales its effect: the vignette's intensity, the grading's strength and the
// grain's intensity.
struct PostProcessStack {
    VignetteSettings vignette;
    ColorGradingSettings colorGrading;
    GrainSettings grain;
    float gradingWeight = 0.0f;  // how much of the graded colour replaces the plain one

    static PostProcessStack Resolve(const RenderRegistry& registry, Vector3 cameraPosition);
};

}  // namespace platform
