#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlShader.h"
#include "platform/render/GlStaticBatches.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/RenderStats.h"
#include "platform/render/ViewportRect.h"

namespace platform {

class Camera;
class Light;
class Material;
class Engine;
class Renderer;

// Draws the scene with OpenGL 3.3 core at step 10 of the frame (OnPresent), into the window's
// current context:
//
//   1. the main camera's view of every active renderer whose layer the camera draws and whose
//      box is in view, lit by the ambient light, the brightest directional light and up to
//      kMaxPointLights point and spot lights of its own rooms, nearest first, into an off-screen
//      target sized by the quality preset's resolution scale and multisampled as it says;
//   2. the post-processing pass that brings the target to the window: vignette, colour grading
//      and grain as the volumes around the camera say.
//
// The UI is drawn after it by the UI drawing service, so it stays sharp and free of effects.
// Headless runs never create one. Needs a current context from Initialize to Shutdown.
class GlRenderer final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::SceneRenderer;
    static constexpr int kMaxPointLights = 8;      // per renderer
    static constexpr int kMaxSceneLights = 128;    // point and spot lights considered per frame: the nearest to the camera
    static constexpr int kShadowMapSize = 1024;
    static constexpr float kMinDynamicScale = 0.5f;

    // Dynamic resolution's frame budget: 60 frames a second.
    float frameBudgetMs = 1000.0f / 60.0f;
    // Static pieces are drawn merged per rooms and material (off: each on its own, as moving
    // pieces are; the picture is the same).
    bool mergeStatic = true;

    using FrameStats = RenderStats;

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
    const GlTextureCache& textureCache() const { return textures_; }
    const GlStaticBatches& staticBatches() const { return batches_; }
    // How many times the sun's shadow map has been drawn (once per change of the static casters).
    int shadowMapRenders() const { return shadowRenders_; }

    // Makes and uploads the texture of every material the scene's renderers use, so the first
    // frame of a scene does not; a scene load calls it once its objects exist.
    void PrepareTextures();

    // Draws the frame now (OnPresent calls it).
    void Render();
    void OnPresent() override;
    // A scene's textures are made and uploaded while it loads (its textures stage).
    void OnSceneLoaded(int buildIndex) override;

private:
    struct Target {
        unsigned int fbo = 0, color = 0, depth = 0;           // resolved: colour texture
        unsigned int msFbo = 0, msColor = 0, msDepth = 0;     // multisampled: colour texture, depth renderbuffer
        int width = 0, height = 0, samples = 0;
    };
    // A renderer in view this frame, with what drawing it needs.
    struct Visible {
        Renderer* renderer;
        const GlMeshCache::Entry* entry;
        Matrix4x4 model;
        Bounds world;
        float distance;   // opaque: to the nearest point of its box; see-through: to its position
        int order;        // in the registry, for ties
        int members;      // the pieces of a merged batch (0: a renderer on its own)
    };
    struct SceneLight {
        float posRange[4];
        float color[3];
        float spot[4];
        uint32_t roomMask;
        float fromEye;    // distance from the camera, which decides who stays past the limit
    };
    struct Plane {
        float a, b, c, d;
    };

    void EnsureTarget(int width, int height, int samples);
    void ReleaseTarget();
    void EnsureResolved();
    void DrawScene(const Camera& camera, bool cleared);
    // A camera's viewport rect in pixels of the drawn part of the target: x, y, width, height.
    std::array<int, 4> PixelRect(const ViewportRect& rect) const;
    void Gather(Renderer& renderer, Vector3 eye, uint64_t frame);
    void GatherBatch(const GlStaticBatches::Batch& batch, Vector3 eye, uint64_t frame);
    void DrawCaster(const Mesh& mesh, const Matrix4x4& model, uint64_t frame);
    void DrawVisible(const Visible& v);
    void SetLights(const Camera& camera);
    void UpdateShadowMap(const Light* sun);
    void MeasureFrame(bool dynamic);
    void ReleaseShadowMap();
    void SetFrustum(const Matrix4x4& viewProj);
    bool InView(const Bounds& world) const;
    void BindLights(const Renderer& renderer, const Bounds& world);
    void BindMaterial(const Material* material, const Renderer& renderer);
    unsigned int TextureOf(Material& material);
    void PostProcess(const Camera* camera, bool samplesDirect, bool smoothEdges);

    bool initialized_ = false;
    int outputWidth_ = 1280;
    int outputHeight_ = 720;
    int maxSamples_ = 0;
    Target target_;
    int sceneWidth_ = 1, sceneHeight_ = 1;   // the part of the target drawn this frame
    GlShader scene_;
    unsigned int emptyVao_ = 0;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlStaticBatches batches_;
    FrameStats stats_;
    std::vector<Visible> opaque_;
    std::vector<Visible> transparent_;

    // This frame's lights and view, gathered once before the renderers are drawn.
    std::array<SceneLight, kMaxSceneLights> sceneLights_{};
    int sceneLightCount_ = 0;
    float sunColor_[3] = {};
    std::array<Plane, 6> frustum_{};
    // The lights the program holds now, so a run of renderers lit alike uploads them once.
    std::array<int, kMaxPointLights> boundLights_{};
    int boundLightCount_ = -1;
    int boundSun_ = -1;

    // The sun's shadow map of static casters, drawn again only when they or the sun move.
    GlShader depth_;
    unsigned int shadowFbo_ = 0, shadowTexture_ = 0;
    uint64_t shadowSignature_ = 0;
    bool shadowActive_ = false;
    Matrix4x4 shadowMatrix_;
    int shadowRenders_ = 0;
    int du_model_ = -1, du_viewProj_ = -1;

    // Dynamic resolution: the frame interval, smoothed, and the scale it chose.
    double lastFrameStart_ = 0.0;
    float frameMs_ = 0.0f;
    float dynamicScale_ = 1.0f;
    int framesAtScale_ = 0;

    // Uniform locations, looked up once.
    struct SceneUniforms {
        int model = -1, normalMatrix = -1, viewProj = -1, color = -1, ambientSky = -1, ambientGround = -1;
        int dirColor = -1, dirToLight = -1, pointCount = -1, pointPosRange = -1, pointColor = -1, spot = -1;
        int objectSpace = -1, objectScale = -1, texture = -1, textureMode = -1, tiling = -1, unlit = -1;
        int shadowOn = -1, shadowMap = -1, shadowMatrix = -1;
    } su_;
    struct PostUniforms {
        int scene = -1, sceneSamples = -1, samples = -1, aspect = -1, time = -1, sceneExtent = -1, sceneLimit = -1;
        int texel = -1, lastTexel = -1;
        int vignetteOn = -1, vignetteColor = -1, vignetteCenter = -1, vignetteIntensity = -1, vignetteSmoothness = -1;
        int gradingWeight = -1, saturation = -1, contrast = -1, temperature = -1, filter = -1;
        int grainOn = -1, grainIntensity = -1, grainSize = -1, grainColored = -1;
    };
    // The post pass, one program per way of reading the scene: a filtered tap, the edges
    // smoothed, or a multisampled target's samples.
    static constexpr int kReadPlain = 0, kReadSmoothed = 1, kReadSamples = 2, kPostReads = 3;
    struct PostProgram {
        GlShader shader;
        PostUniforms u;
        void FindUniforms();
    };
    std::array<PostProgram, kPostReads> post_;
};

}  // namespace platform
