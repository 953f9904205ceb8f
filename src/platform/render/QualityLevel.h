#pragma once

#include <string>

namespace platform {

// One graphics quality preset.
struct QualityLevel {
    std::string name;
    float resolutionScale = 1.0f;  // fraction of the window's pixels drawn
    int antiAliasing = 0;          // MSAA samples: 0, 2, 4 or 8
    bool shadows = true;           // the sun's shadow map; without it the sun lights only outdoors
    // When the scene's drawing runs over the renderer's budget, draw it at a lower scale (down to
    // half of resolutionScale) and climb back when there is room; the UI stays sharp.
    bool dynamicResolution = false;
    // Smooth the picture's edges in the post pass (an edge-directed blend of neighbouring pixels)
    // instead of paying for samples: a fraction of multisampling's fill cost on a software
    // rasteriser, and no extra pass.
    bool smoothEdges = false;
};

}  // namespace platform
