#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PostProcessStack.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// GPU copies of meshes nobody drew for this long are freed.
constexpr uint64_t kMeshIdleFrames = 300;

const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uDirColor;
uniform vec3 uDirToLight;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform vec4 uSpot[8];   // xyz: the way the spot shines; w: cosine of half its cone (-2: a point light)
out vec4 fragColor;
void main() {
    float len = length(vNormal);
    // A vertex no triangle uses has no normal: light it as if it faced every light halfway.
    vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0);
    float halfway = len > 1e-6 ? 0.0 : 0.5;
    vec3 light = uAmbient + uDirColor * max(max(dot(n, uDirToLight), 0.0), halfway);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPosRange[i].xyz - vWorld;
        float dist = length(d);
        float range = uPointPosRange[i].w;
        float fall = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
        fall *= fall;
        vec3 l = d / max(dist, 1e-4);
        float cone = 1.0;
        if (uSpot[i].w > -1.5) cone = smoothstep(uSpot[i].w, mix(uSpot[i].w, 1.0, 0.2), dot(-l, uSpot[i].xyz));
        light += uPointColor[i] * max(max(dot(n, l), 0.0), halfway) * fall * cone;
    }
    fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

// One triangle covering the screen; no vertex buffer needed.
const char* kPostVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform float uAspect;
uniform float uTime;
uniform int uVignetteOn;
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform float uGradingWeight;
uniform float uSaturation;
uniform float uContrast;
uniform float uTemperature;
uniform vec3 uFilter;
uniform int uGrainOn;
uniform float uGrainIntensity;
uniform float uGrainSize;
uniform int uGrainColored;
out vec4 fragColor;

float Hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}

void main() {
    vec3 c = texture(uScene, vUv).rgb;

    if (uGradingWeight > 0.0) {
        vec3 g = c * uFilter;
        // Warm shifts towards red, cool towards blue.
        float t = uTemperature / 100.0;
        g *= vec3(1.0 + 0.2 * t, 1.0, 1.0 - 0.2 * t);
        float luma = dot(g, vec3(0.2126, 0.7152, 0.0722));
        g = mix(vec3(luma), g, 1.0 + uSaturation / 100.0);
        g = (g - 0.5) * (1.0 + uContrast / 100.0) + 0.5;
        c = mix(c, clamp(g, 0.0, 1.0), uGradingWeight);
    }

    if (uGrainOn != 0) {
        vec2 cell = floor(gl_FragCoord.xy / max(uGrainSize, 0.3));
        float seed = floor(uTime * 24.0);
        vec3 n = uGrainColored != 0
            ? vec3(Hash(cell + seed), Hash(cell + seed + 17.0), Hash(cell + seed + 31.0))
            : vec3(Hash(cell + seed));
        c += (n - 0.5) * 0.5 * uGrainIntensity;
    }

    if (uVignetteOn != 0) {
        vec2 d = abs(vUv - uVignetteCenter) * uVignetteIntensity * 3.0;
        d.x *= uAspect;
        float keep = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), max(uVignetteSmoothness * 5.0, 0.01));
        c = mix(uVignetteColor, c, keep);
    }

    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

int SamplesFor(int wanted, int max) {
    if (wanted <= 1 || max <= 1) return 0;
    int s = 1;
    while (s * 2 <= wanted && s * 2 <= max) s *= 2;
    return s > 1 ? s : 0;
}

Vector3 Rgb(const Color& c, float scale) { return {c.r * scale, c.g * scale, c.b * scale}; }

float Luminance(const Light& l) {
    return (0.2126f * l.color.r + 0.7152f * l.color.g + 0.0722f * l.color.b) * l.intensity;
}

}  // namespace

GlRenderer::GlRenderer() { transparent_.reserve(64); }

GlRenderer::~GlRenderer() { Shutdown(); }

GlRenderer& GlRenderer::Of(Engine& engine) {
    if (GlRenderer* existing = engine.Service<GlRenderer>()) return *existing;
    return *engine.Install(std::make_unique<GlRenderer>());
}

bool GlRenderer::Initialize(std::string& error) {
    if (initialized_) return true;
    if (!scene_.Build(kSceneVertex, kSceneFragment, error)) return false;
    if (!post_.Build(kPostVertex, kPostFragment, error)) return false;

    su_.model = scene_.Uniform("uModel");
    su_.normalMatrix = scene_.Uniform("uNormalMatrix");
    su_.viewProj = scene_.Uniform("uViewProj");
    su_.color = scene_.Uniform("uColor");
    su_.ambient = scene_.Uniform("uAmbient");
    su_.dirColor = scene_.Uniform("uDirColor");
    su_.dirToLight = scene_.Uniform("uDirToLight");
    su_.pointCount = scene_.Uniform("uPointCount");
    su_.pointPosRange = scene_.Uniform("uPointPosRange");
    su_.pointColor = scene_.Uniform("uPointColor");
    su_.spot = scene_.Uniform("uSpot");

    pu_.scene = post_.Uniform("uScene");
    pu_.aspect = post_.Uniform("uAspect");
    pu_.time = post_.Uniform("uTime");
    pu_.vignetteOn = post_.Uniform("uVignetteOn");
    pu_.vignetteColor = post_.Uniform("uVignetteColor");
    pu_.vignetteCenter = post_.Uniform("uVignetteCenter");
    pu_.vignetteIntensity = post_.Uniform("uVignetteIntensity");
    pu_.vignetteSmoothness = post_.Uniform("uVignetteSmoothness");
    pu_.gradingWeight = post_.Uniform("uGradingWeight");
    pu_.saturation = post_.Uniform("uSaturation");
    pu_.contrast = post_.Uniform("uContrast");
    pu_.temperature = post_.Uniform("uTemperature");
    pu_.filter = post_.Uniform("uFilter");
    pu_.grainOn = post_.Uniform("uGrainOn");
    pu_.grainIntensity = post_.Uniform("uGrainIntensity");
    pu_.grainSize = post_.Uniform("uGrainSize");
    pu_.grainColored = post_.Uniform("uGrainColored");

    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    glGenVertexArrays(1, &emptyVao_);
    initialized_ = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (!initialized_) return;
    meshes_.Clear();
    ReleaseTarget();
    scene_.Release();
    post_.Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    initialized_ = false;
}

void GlRenderer::SetOutputSize(int width, int height) {
    outputWidth_ = width > 0 ? width : 1;
    outputHeight_ = height > 0 ? height : 1;
}

void GlRenderer::ReleaseTarget() {
    if (target_.fbo) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.color) glDeleteTextures(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    if (target_.msFbo) glDeleteFramebuffers(1, &target_.msFbo);
    if (target_.msColor) glDeleteRenderbuffers(1, &target_.msColor);
    if (target_.msDepth) glDeleteRenderbuffers(1, &target_.msDepth);
    target_ = Target{};
}

void GlRenderer::EnsureTarget(int width, int height, int samples) {
    if (target_.fbo && target_.width == width && target_.height == height && target_.samples == samples) return;
    ReleaseTarget();
    target_.width = width;
    target_.height = height;
    target_.samples = samples;

    glGenTextures(1, &target_.color);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A scaled-down target is stretched to the window: linear filtering keeps it smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
    if (samples == 0) {
        glGenRenderbuffers(1, &target_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    } else {
        glGenRenderbuffers(1, &target_.msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenRenderbuffers(1, &target_.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &target_.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.msFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.msColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.msDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::OnPresent() {
    if (initialized_) Render();
}

void GlRenderer::Render() {
    stats_ = FrameStats{};
    Engine* engine = Engine::Current();
    const RenderRegistry* registry = engine ? engine->Service<RenderRegistry>() : nullptr;

    const QualityLevel& quality = QualitySettings::current();
    const float scale = std::isfinite(quality.resolutionScale) ? Mathf::Clamp(quality.resolutionScale, 0.1f, 1.0f) : 1.0f;
    const int width = std::max(1, static_cast<int>(std::lround(outputWidth_ * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(outputHeight_ * scale)));
    EnsureTarget(width, height, SamplesFor(quality.antiAliasing, maxSamples_));
    stats_.sceneWidth = width;
    stats_.sceneHeight = height;
    stats_.samples = target_.samples;

    glBindFramebuffer(GL_FRAMEBUFFER, target_.samples ? target_.msFbo : target_.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Camera* camera = registry ? registry->drawingCamera() : nullptr;
    if (camera && camera->isActiveAndEnabled()) DrawScene(*camera);

    if (target_.samples) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    PostProcess(camera);
    if (engine) meshes_.Trim(engine->time().frameCount, kMeshIdleFrames);
}

void GlRenderer::SetLights(const Camera& camera) {
    const RenderRegistry& registry = RenderRegistry::Of(camera.gameObject().engine());
    const Light* sun = nullptr;
    float points[kMaxPointLights * 4] = {};
    float colors[kMaxPointLights * 3] = {};
    float spots[kMaxPointLights * 4] = {};
    int count = 0;
    for (const Light* l : registry.lights()) {
        if (!std::isfinite(l->intensity) || l->intensity <= 0.0f) continue;
        if (l->type == Light::Type::Directional) {
            if (!sun || Luminance(*l) > Luminance(*sun)) sun = l;
            continue;
        }
        if (count >= kMaxPointLights || !(l->range > 0.0f)) continue;
        const Vector3 p = l->transform().position();
        points[count * 4 + 0] = p.x;
        points[count * 4 + 1] = p.y;
        points[count * 4 + 2] = p.z;
        points[count * 4 + 3] = l->range;
        const Vector3 c = Rgb(l->color, l->intensity);
        colors[count * 3 + 0] = c.x;
        colors[count * 3 + 1] = c.y;
        colors[count * 3 + 2] = c.z;
        if (l->type == Light::Type::Spot) {
            const Vector3 f = l->transform().forward();
            spots[count * 4 + 0] = f.x;
            spots[count * 4 + 1] = f.y;
            spots[count * 4 + 2] = f.z;
            spots[count * 4 + 3] = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        } else {
            spots[count * 4 + 3] = -2.0f;
        }
        ++count;
    }
    const Color ambient = RenderSettings::ambientLight;
    glUniform3f(su_.ambient, ambient.r, ambient.g, ambient.b);
    if (sun) {
        const Vector3 c = Rgb(sun->color, sun->intensity);
        const Vector3 toLight = -sun->transform().forward();
        glUniform3f(su_.dirColor, c.x, c.y, c.z);
        glUniform3f(su_.dirToLight, toLight.x, toLight.y, toLight.z);
    } else {
        glUniform3f(su_.dirColor, 0.0f, 0.0f, 0.0f);
        glUniform3f(su_.dirToLight, 0.0f, 1.0f, 0.0f);
    }
    glUniform1i(su_.pointCount, count);
    glUniform4fv(su_.pointPosRange, kMaxPointLights, points);
    glUniform3fv(su_.pointColor, kMaxPointLights, colors);
    glUniform4fv(su_.spot, kMaxPointLights, spots);
    stats_.pointLights = count;
}

void GlRenderer::DrawScene(const Camera& camera) {
    const RenderRegistry& registry = RenderRegistry::Of(camera.gameObject().engine());
    const uint64_t frame = camera.gameObject().engine().time().frameCount;

    // The camera's part of the target, cleared to its background.
    const ViewportRect& r = camera.rect;
    const int x = static_cast<int>(std::lround(Mathf::Clamp01(r.x) * target_.width));
    const int y = static_cast<int>(std::lround(Mathf::Clamp01(r.y) * target_.height));
    const int w = static_cast<int>(std::lround(Mathf::Clamp01(r.width) * target_.width));
    const int h = static_cast<int>(std::lround(Mathf::Clamp01(r.height) * target_.height));
    if (w <= 0 || h <= 0) return;
    stats_.drewCamera = true;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces wind clockwise in our left-handed space, and stay clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    scene_.Use();
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glUniformMatrix4fv(su_.viewProj, 1, GL_FALSE, viewProj.data);
    SetLights(camera);

    const Vector3 eye = camera.transform().position();
    transparent_.clear();
    for (Renderer* renderer : registry.renderers()) {
        const int layer = renderer->gameObject().layer;
        if (layer < 0 || layer > 31 || ((camera.cullingMask >> layer) & 1u) == 0) continue;
        const Material* m = renderer->sharedMaterial.get();
        if (m && m->color.a < 0.999f) {
            if (m->color.a > 0.0f)
                transparent_.push_back({renderer, Vector3::Distance(eye, renderer->transform().position())});
            continue;
        }
        DrawRenderer(*renderer, frame);
    }
    if (!transparent_.empty()) {
        // See-through surfaces last, far to near, blended over what is behind them.
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Transparent& t : transparent_) DrawRenderer(*t.renderer, frame);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawRenderer(Renderer& renderer, uint64_t frame) {
    const Mesh* mesh = renderer.drawnMesh();
    if (!mesh) return;
    const GlMeshCache::Entry* entry = meshes_.Get(*mesh, frame);
    if (!entry) return;

    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    const Matrix4x4 inv = model.inverse().transpose();
    const float normalMatrix[9] = {inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1),
                                   inv(2, 1), inv(0, 2), inv(1, 2), inv(2, 2)};
    // A mirrored transform turns the winding around.
    const float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(2, 1) * model(1, 2)) -
                      model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                      model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
    glFrontFace(det < 0.0f ? GL_CCW : GL_CW);

    const Color c = renderer.sharedMaterial ? renderer.sharedMaterial->color : Color::white();
    glUniformMatrix4fv(su_.model, 1, GL_FALSE, model.data);
    glUniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, normalMatrix);
    glUniform4f(su_.color, c.r, c.g, c.b, c.a);
    glBindVertexArray(entry->vao);
    glDrawElements(GL_TRIANGLES, entry->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += entry->indexCount / 3;
}

void GlRenderer::PostProcess(const Camera* camera) {
    PostProcessStack stack;
    stack.vignette.enabled = false;
    Engine* engine = Engine::Current();
    if (camera && engine)
        if (const RenderRegistry* registry = engine->Service<RenderRegistry>())
            stack = PostProcessStack::Resolve(*registry, camera->transform().position());
    stats_.vignette = stack.vignette.enabled;
    stats_.colorGrading = stack.gradingWeight > 0.0f;
    stats_.grain = stack.grain.enabled;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, outputWidth_, outputHeight_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    post_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glUniform1i(pu_.scene, 0);
    glUniform1f(pu_.aspect, static_cast<float>(outputWidth_) / static_cast<float>(outputHeight_));
    glUniform1f(pu_.time, engine ? static_cast<float>(engine->time().unscaledTime) : 0.0f);
    const VignetteSettings& v = stack.vignette;
    glUniform1i(pu_.vignetteOn, v.enabled ? 1 : 0);
    glUniform3f(pu_.vignetteColor, v.color.r, v.color.g, v.color.b);
    glUniform2f(pu_.vignetteCenter, v.center.x, v.center.y);
    glUniform1f(pu_.vignetteIntensity, v.intensity);
    glUniform1f(pu_.vignetteSmoothness, std::isfinite(v.smoothness) ? Mathf::Clamp01(v.smoothness) : 0.2f);
    const ColorGradingSettings& g = stack.colorGrading;
    glUniform1f(pu_.gradingWeight, stack.gradingWeight);
    glUniform1f(pu_.saturation, Mathf::Clamp(g.saturation, -100.0f, 100.0f));
    glUniform1f(pu_.contrast, Mathf::Clamp(g.contrast, -100.0f, 100.0f));
    glUniform1f(pu_.temperature, Mathf::Clamp(g.temperature, -100.0f, 100.0f));
    glUniform3f(pu_.filter, g.colorFilter.r, g.colorFilter.g, g.colorFilter.b);
    const GrainSettings& gr = stack.grain;
    glUniform1i(pu_.grainOn, gr.enabled ? 1 : 0);
    glUniform1f(pu_.grainIntensity, gr.intensity);
    glUniform1f(pu_.grainSize, Mathf::Clamp(gr.size, 0.3f, 3.0f));
    glUniform1i(pu_.grainColored, gr.colored ? 1 : 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace platform
