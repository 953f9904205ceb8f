#pragma once

namespace platform {

// What the renderer's last frame did, for tests, benchmarks and the log.
struct RenderStats {
    int sceneWidth = 0;     // the off-screen target, after the resolution scale
    int sceneHeight = 0;
    int samples = 0;        // MSAA samples in use (0: none)
    bool smoothEdges = false;    // the post pass's edge filter ran
    float dynamicScale = 1.0f;   // of the preset's scale, from dynamic resolution
    float frameMs = 0.0f;        // the frame interval dynamic resolution goes by, smoothed
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;         // renderers (or merged batches) outside the camera's view, not drawn
    int batches = 0;        // merged batches of static pieces drawn (each one draw call)
    int mergedPieces = 0;   // the static pieces those batches hold
    int pointLights = 0;    // point and spot lights with range and intensity in the scene
    int meshUploads = 0;    // meshes sent to the GPU this frame
    int textureUploads = 0;
    bool drewCamera = false;
    bool shadowMap = false; // the sun's shadow map was in use
    bool vignette = false;
    bool colorGrading = false;
    bool grain = false;
};

}  // namespace platform
