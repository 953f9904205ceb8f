#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShader.h"

namespace platform {

class Camera;
class Engine;
class Renderer;

// Draws the scene with OpenGL 3.3 core at step 10 of the frame (OnPresent), into the window's
// current context:
//
//   1. the main camera's view of every active renderer whose layer the camera draws, lit by the
//      ambient light, the brightest directional light and up to kMaxPointLights point and spot
//      lights with range, into an off-screen target sized by the quality preset's resolution
//      scale and multisampled as the preset says;
//   2. the post-processing pass that brings the target to the window: vignette, colour grading
//      and grain as the volumes around the camera say.
//
// The UI is drawn after it by the UI drawing service, so it stays sharp and free of effects.
// Headless runs never create one. Needs a current context from Initialize to Shutdown.
class GlRenderer final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::SceneRenderer;
    static constexpr int kMaxPointLights = 8;

    // What the last frame drew, for tests, benchmarks and the log.
    struct FrameStats {
        int sceneWidth = 0;     // the off-screen target, after the resolution scale
        int sceneHeight = 0;
        int samples = 0;        // MSAA samples in use (0: none)
        int drawCalls = 0;
        int triangles = 0;
        int pointLights = 0;
        bool drewCamera = false;
        bool vignette = false;
        bool colorGrading = false;
        bool grain = false;
    };

    GlRenderer();
    ~GlRenderer() override;

    // The engine's scene renderer, put in its slot on the first call (a window's run makes
    // it when the window opens). Initialize it before the first frame.
    static GlRenderer& Of(Engine& engine);

    // Compiles the programs and finds the driver's limits; false with a message.
    bool Initialize(std::string& error);
    // Frees every GPU object (while the context is still current).
    void Shutdown();
    bool initialized() const { return initialized_; }

    // The window's drawable size in pixels; the picture fills it.
    void SetOutputSize(int width, int height);
    int maxSamples() const { return maxSamples_; }
    const FrameStats& lastFrame() const { return stats_; }
    const GlMeshCache& meshCache() const { return meshes_; }

    // Draws the frame now (OnPresent calls it).
    void Render();
    void OnPresent() override;

private:
    struct Target {
        unsigned int fbo = 0, color = 0, depth = 0;           // resolved: colour texture
        unsigned int msFbo = 0, msColor = 0, msDepth = 0;     // multisampled renderbuffers
        int width = 0, height = 0, samples = 0;
    };
    struct Transparent {
        Renderer* renderer;
        float distance;
    };

    void EnsureTarget(int width, int height, int samples);
    void ReleaseTarget();
    void DrawScene(const Camera& camera);
    void DrawRenderer(Renderer& renderer, uint64_t frame);
    void SetLights(const Camera& camera);
    void PostProcess(const Camera* camera);

    bool initialized_ = false;
    int outputWidth_ = 1280;
    int outputHeight_ = 720;
    int maxSamples_ = 0;
    Target target_;
    GlShader scene_;
    GlShader post_;
    unsigned int emptyVao_ = 0;
    GlMeshCache meshes_;
    FrameStats stats_;
    std::vector<Transparent> transparent_;

    // Uniform locations, looked up once.
    struct SceneUniforms {
        int model = -1, normalMatrix = -1, viewProj = -1, color = -1, ambient = -1;
        int dirColor = -1, dirToLight = -1, pointCount = -1, pointPosRange = -1, pointColor = -1, spot = -1;
    } su_;
    struct PostUniforms {
        int scene = -1, aspect = -1, time = -1;
        int vignetteOn = -1, vignetteColor = -1, vignetteCenter = -1, vignetteIntensity = -1, vignetteSmoothness = -1;
        int gradingWeight = -1, saturation = -1, contrast = -1, temperature = -1, filter = -1;
        int grainOn = -1, grainIntensity = -1, grainSize = -1, grainColored = -1;
    } pu_;
};

}  // namespace platform
