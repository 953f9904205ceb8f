/*
 * Draws the registry's camera into an offscreen target each time the engine presents, then filters
 * that picture into the window. Render picks the target's size and sample count, DrawScene brings
 * the merged static pieces and the shadow map up to date, sorts what is in view into opaque and
 * see-through lists and draws them, and PostProcess reads the result. Initialize has to succeed
 * first, with the GL context current; until then the engine's callbacks draw nothing. The light
 * uniforms last sent are remembered between draws, so code that changes them must reset that
 * memory as SetLights does.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
#include "platform/render/TextureSource.h"

namespace platform {

namespace {

// GPU copies of meshes nobody drew for this long are freed.
constexpr uint64_t kMeshIdleFrames = 300;

// Hands the fragment shader two sets of positions and normals: world ones for lighting, and
// texture ones that stay with the object when it moves. A piece scaled by 2 has its local
// positions doubled, so its texture repeats at the same size in metres as on an unscaled one. The
// attribute locations are those GlMeshCache sets up.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform int uObjectSpace;     // project the texture in the object's space (a moving piece)
uniform vec3 uObjectScale;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTexPos;
out vec3 vTexNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    // In metres either way: the object's space is taken with its scale, not its pose.
    vTexPos = uObjectSpace != 0 ? aPosition * uObjectScale : world.xyz;
    vTexNormal = uObjectSpace != 0 ? aNormal / max(abs(uObjectScale), vec3(1e-6)) : vNormal;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// Adds up ambient, sun and point or spot light, then multiplies by the surface colour; unlit
// surfaces return before any of that. A point light's strength is (1 - d²/r²)², so at half its
// range it is 0.5625 and at the range 0. Sunlit moves the point 0.03 along its normal and compares
// slightly nearer depths, which keeps a surface from shadowing itself. The light arrays hold eight
// entries, so BindLights must never send a count above that.
const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTexPos;
in vec3 vTexNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextureMode;     // 0 none, 1 projected along the normal's main axis, 2 the mesh's uv
uniform float uTiling;
uniform int uUnlit;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uDirColor;
uniform vec3 uDirToLight;
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform vec4 uSpot[8];   // xyz: the way the spot shines; w: cosine of half its cone (-2: a point light)
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;   // world to the map's texture coordinates and depth
out vec4 fragColor;

// How much of the sun reaches this point: 1 outside the map, the filtered comparison inside.
float Sunlit(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec4 p = uShadowMatrix * vec4(vWorld + n * 0.03, 1.0);
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    return texture(uShadowMap, vec3(p.xy, p.z - 0.002));
}

// One texture read whatever the mode (the rasteriser would run a read in each branch).
vec4 Albedo() {
    vec3 a = abs(vTexNormal);
    vec2 projected = (a.x >= a.y && a.x >= a.z) ? vTexPos.zy : (a.y >= a.z ? vTexPos.xz : vTexPos.xy);
    vec4 texel = texture(uTexture, uTextureMode == 2 ? vUv : projected / max(uTiling, 1e-3));
    return uTextureMode == 0 ? uColor : uColor * texel;
}

void main() {
    vec4 surface = Albedo();
    vec3 albedo = surface.rgb;
    if (uUnlit != 0) {
        fragColor = surface;
        return;
    }
    float len = length(vNormal);
    // A vertex no triangle uses has no normal: light it as if it faced every light halfway.
    vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0);
    float halfway = len > 1e-6 ? 0.0 : 0.5;
    // Sky from above, ground from below.
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float sun = max(max(dot(n, uDirToLight), 0.0), halfway);
    if (sun > 0.0) light += uDirColor * sun * Sunlit(n);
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
    fragColor = vec4(albedo * light, surface.a);
}
)";

// Reads only the position, so the vertex arrays made for the scene shader serve the shadow pass
// unchanged.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Writes no colour because the shadow framebuffer has none; the depth is stored without the
// shader's help.
const char* kDepthFragment = R"(#version 330 core
void main() {}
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

// Built once per way of reading the scene (SCENE_READ: 0 one filtered tap, 1 with the edges
// smoothed, 2 the samples of a multisampled target): a software rasteriser runs both sides of
// every branch, so what a frame does not need is left out of its program, not branched around.
const char* kPostFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2DMS uSceneSamples;
uniform int uSamples;        // the multisampled target's samples, read one texel a pixel
uniform vec2 uSceneExtent;   // the drawn part of the target, in its texture coordinates
uniform vec2 uSceneLimit;    // half a texel inside that part, so filtering never reads past it
uniform vec2 uTexel;         // one texel of the target, in its texture coordinates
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

#if SCENE_READ == 1
uniform ivec2 uLastTexel;    // the last column and row of the drawn part

// A point of the drawn part of the target, kept half a texel inside it.
vec3 Tap(vec2 p) { return texture(uScene, clamp(p, uTexel * 0.5, uSceneLimit)).rgb; }

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The brightness of a texel beside the one under p, read as it is (no filtering to pay for).
float LumaBeside(ivec2 texel, ivec2 offset) {
    return Luma(texelFetch(uScene, clamp(texel + offset, ivec2(0), uLastTexel), 0).rgb);
}

// Edges smoothed from the picture alone. The four diagonal neighbours say where the contrast
// is and which way the edge runs; pixels with little contrast are kept as they are, the others
// take the mean of a few taps along the edge (never across it), so a stair-stepped edge turns
// into a gradient while texture detail and flat colour stay sharp. The blend only mixes colours
// already on the screen: nothing gets brighter or darker than its neighbourhood.
vec3 SmoothEdges(vec2 uv) {
    vec3 middle = Tap(uv);
    float m = Luma(middle);
    ivec2 texel = ivec2(uv / uTexel);
    float nw = LumaBeside(texel, ivec2(-1, 1));
    float ne = LumaBeside(texel, ivec2(1, 1));
    float sw = LumaBeside(texel, ivec2(-1, -1));
    float se = LumaBeside(texel, ivec2(1, -1));
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) return middle;
    // Across the contrast's gradient: the way the edge runs.
    vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    // Normalised by its smaller component, so nearly level edges reach further along; capped at
    // four texels either way.
    float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damp), -4.0, 4.0) * uTexel;
    vec3 near = 0.5 * (Tap(uv - along * (1.0 / 6.0)) + Tap(uv + along * (1.0 / 6.0)));
    vec3 far = 0.5 * near + 0.25 * (Tap(uv - along * 0.5) + Tap(uv + along * 0.5));
    // Reaching further crossed another edge: the nearer mean is the safer one.
    float f = Luma(far);
    return f < lo || f > hi ? near : far;
}

#endif

vec3 Scene() {
#if SCENE_READ == 2
    // Resolved here, as the blit would: the mean of the pixel's samples.
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uSamples; ++i) sum += texelFetch(uSceneSamples, p, i).rgb;
    return sum / float(max(uSamples, 1));
#elif SCENE_READ == 1
    return SmoothEdges(min(vUv * uSceneExtent, uSceneLimit));
#else
    return texture(uScene, min(vUv * uSceneExtent, uSceneLimit)).rgb;
#endif
}

void main() {
    vec3 c = Scene();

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

// The largest power of two within both the wish and the driver's limit, or 0 for no multisampling.
// A wish of 6 with a limit of 8 gives 4; a wish of 1 gives 0. Render and EnsureTarget take 0 as
// the sign to use the plain target.
int SamplesFor(int wanted, int max) {
    if (wanted <= 1 || max <= 1) return 0;
    int s = 1;
    while (s * 2 <= wanted && s * 2 <= max) s *= 2;
    return s > 1 ? s : 0;
}

Vector3 Rgb(const Color& c, float scale) { return {c.r * scale, c.g * scale, c.b * scale}; }

// Weighs green most and blue least, as the eye does, so suns of different colours can be ranked by
// how bright they look.
float Luminance(const Light& l) {
    return (0.2126f * l.color.r + 0.7152f * l.color.g + 0.0722f * l.color.b) * l.intensity;
}

// Null when no directional light shines. Only a strictly brighter light replaces the one found, so
// of two equal suns the first in the registry stays and the choice does not flicker between
// frames.
const Light* BrightestSun(const RenderRegistry& registry) {
    const Light* sun = nullptr;
    for (const Light* l : registry.lights())
        if (l->type == Light::Type::Directional && std::isfinite(l->intensity) && l->intensity > 0.0f)
            if (!sun || Luminance(*l) > Luminance(*sun)) sun = l;
    return sun;
}

// Static pieces only, since the map is kept from frame to frame. A piece without a material counts
// as opaque and lit; see-through and unlit ones are left out. UpdateShadowMap uses this test both
// for its signature and for drawing, so the two cover the same pieces.
bool CastsShadow(const Renderer& r) {
    const Material* m = r.sharedMaterial.get();
    return r.isStatic && r.castShadows && r.drawnMesh() && !(m && (m->color.a < 0.999f || m->unlit));
}

// One step of a hash over the float's exact bits. The smallest change of a pose therefore changes
// the result, and the order of the values matters.
uint64_t MixBits(uint64_t h, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return (h ^ bits) * 1099511628211ull;
}

}  // namespace

// Room for a usual frame, so the lists seldom grow while a frame is gathered; more entries still
// fit.
GlRenderer::GlRenderer() {
    opaque_.reserve(256);
    transparent_.reserve(64);
}

// Deletes GL objects if the renderer is still initialized, so the context has to outlive it or
// Shutdown has to run earlier.
GlRenderer::~GlRenderer() { Shutdown(); }

// Installs a renderer on first use and returns that same one afterwards. It still needs Initialize
// before it draws.
GlRenderer& GlRenderer::Of(Engine& engine) {
    if (GlRenderer* existing = engine.Service<GlRenderer>()) return *existing;
    return *engine.Install(std::make_unique<GlRenderer>());
}

// Builds every program up front, so a shader that fails to compile is reported here through error
// and not in the middle of a frame. On failure initialized_ stays false and a later call begins
// again with the first program. Once it has succeeded, further calls return true without doing
// anything.
bool GlRenderer::Initialize(std::string& error) {
    if (initialized_) return true;
    if (!scene_.Build(kSceneVertex, kSceneFragment, error)) return false;
    for (int read = 0; read < kPostReads; ++read) {
        // GLSL wants the version line before anything else, so the define that picks the way of
        // reading goes between it and the shared text. The loop index is both the SCENE_READ value
        // and the place in post_, which is how PostProcess finds the right program.
        const std::string source = "#version 330 core\n#define SCENE_READ " + std::to_string(read) + "\n" + kPostFragment;
        if (!post_[static_cast<size_t>(read)].shader.Build(kPostVertex, source.c_str(), error)) return false;
        post_[static_cast<size_t>(read)].FindUniforms();
    }
    if (!depth_.Build(kDepthVertex, kDepthFragment, error)) return false;
    du_model_ = depth_.Uniform("uModel");
    du_viewProj_ = depth_.Uniform("uViewProj");
    su_.shadowOn = scene_.Uniform("uShadowOn");
    su_.shadowMap = scene_.Uniform("uShadowMap");
    su_.shadowMatrix = scene_.Uniform("uShadowMatrix");
    // The two samplers keep units of their own, so their types never meet on one unit.
    scene_.Use();
    glUniform1i(su_.texture, 0);
    glUniform1i(su_.shadowMap, 1);
    glUseProgram(0);

    su_.model = scene_.Uniform("uModel");
    su_.normalMatrix = scene_.Uniform("uNormalMatrix");
    su_.viewProj = scene_.Uniform("uViewProj");
    su_.color = scene_.Uniform("uColor");
    su_.ambientSky = scene_.Uniform("uAmbientSky");
    su_.ambientGround = scene_.Uniform("uAmbientGround");
    su_.objectSpace = scene_.Uniform("uObjectSpace");
    su_.objectScale = scene_.Uniform("uObjectScale");
    su_.texture = scene_.Uniform("uTexture");
    su_.textureMode = scene_.Uniform("uTextureMode");
    su_.tiling = scene_.Uniform("uTiling");
    su_.unlit = scene_.Uniform("uUnlit");
    su_.dirColor = scene_.Uniform("uDirColor");
    su_.dirToLight = scene_.Uniform("uDirToLight");
    su_.pointCount = scene_.Uniform("uPointCount");
    su_.pointPosRange = scene_.Uniform("uPointPosRange");
    su_.pointColor = scene_.Uniform("uPointColor");
    su_.spot = scene_.Uniform("uSpot");

    // The driver's limit, which SamplesFor applies to the quality setting every frame.
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    // The core profile refuses to draw without a bound vertex array, even when the shader makes
    // its own vertices as the post pass does.
    glGenVertexArrays(1, &emptyVao_);
    initialized_ = true;
    return true;
}

// Each program is compiled from a different part of the shared text, so locations are looked up
// for each one and some names are missing from some. GL ignores a value sent to location -1, which
// lets PostProcess send the same list to whichever program it picked.
void GlRenderer::PostProgram::FindUniforms() {
    u.scene = shader.Uniform("uScene");
    u.sceneSamples = shader.Uniform("uSceneSamples");
    u.samples = shader.Uniform("uSamples");
    u.aspect = shader.Uniform("uAspect");
    u.sceneExtent = shader.Uniform("uSceneExtent");
    u.sceneLimit = shader.Uniform("uSceneLimit");
    u.texel = shader.Uniform("uTexel");
    u.lastTexel = shader.Uniform("uLastTexel");
    u.time = shader.Uniform("uTime");
    u.vignetteOn = shader.Uniform("uVignetteOn");
    u.vignetteColor = shader.Uniform("uVignetteColor");
    u.vignetteCenter = shader.Uniform("uVignetteCenter");
    u.vignetteIntensity = shader.Uniform("uVignetteIntensity");
    u.vignetteSmoothness = shader.Uniform("uVignetteSmoothness");
    u.gradingWeight = shader.Uniform("uGradingWeight");
    u.saturation = shader.Uniform("uSaturation");
    u.contrast = shader.Uniform("uContrast");
    u.temperature = shader.Uniform("uTemperature");
    u.filter = shader.Uniform("uFilter");
    u.grainOn = shader.Uniform("uGrainOn");
    u.grainIntensity = shader.Uniform("uGrainIntensity");
    u.grainSize = shader.Uniform("uGrainSize");
    u.grainColored = shader.Uniform("uGrainColored");
}

// Batches go first because clearing them needs the mesh cache, which is emptied next. Clearing
// initialized_ makes a second call harmless, lets the destructor follow an explicit Shutdown, and
// allows Initialize to run again. The context has to be current.
void GlRenderer::Shutdown() {
    if (!initialized_) return;
    batches_.Clear(meshes_);
    meshes_.Clear();
    textures_.Clear();
    ReleaseTarget();
    ReleaseShadowMap();
    depth_.Release();
    scene_.Release();
    for (PostProgram& p : post_) p.shader.Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    initialized_ = false;
}

// Sizes below 1 become 1, as in a minimised window, so the textures keep a valid size and the
// aspect never divides by zero. The target itself is rebuilt in the next Render.
void GlRenderer::SetOutputSize(int width, int height) {
    outputWidth_ = width > 0 ? width : 1;
    outputHeight_ = height > 0 ? height : 1;
}

// Only names that were made are deleted, since a target has either the plain or the multisampled
// parts, or both after a resolve. The reset to zeros is what tells EnsureTarget and EnsureResolved
// to build again.
void GlRenderer::ReleaseTarget() {
    if (target_.fbo) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.color) glDeleteTextures(1, &target_.color);
    if (target_.depth) glDeleteRenderbuffers(1, &target_.depth);
    if (target_.msFbo) glDeleteFramebuffers(1, &target_.msFbo);
    if (target_.msColor) glDeleteTextures(1, &target_.msColor);
    if (target_.msDepth) glDeleteRenderbuffers(1, &target_.msDepth);
    target_ = Target{};
}

// Keeps the target while size and sample count stay the same. Either framebuffer counts as
// existing, because a multisampled target has no plain one until a resolve is needed; testing only
// fbo would rebuild it every frame. It leaves framebuffer 0 bound, so Render binds the target
// itself.
void GlRenderer::EnsureTarget(int width, int height, int samples) {
    if ((target_.fbo || target_.msFbo) && target_.width == width && target_.height == height && target_.samples == samples)
        return;
    ReleaseTarget();
    // Set after ReleaseTarget, which zeroes them, and before EnsureResolved, which takes the
    // texture's size from them.
    target_.width = width;
    target_.height = height;
    target_.samples = samples;
    if (samples == 0) {
        EnsureResolved();
        glGenRenderbuffers(1, &target_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
    } else {
        // A texture, so the post pass can read the samples itself when the picture fills the
        // window one texel a pixel; the resolved copy is made only when it must be stretched.
        glGenTextures(1, &target_.msColor);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, target_.msColor);
        // The last argument fixes the sample positions, which GL demands when a multisampled
        // texture shares a framebuffer with a renderbuffer, as the depth below does.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glGenRenderbuffers(1, &target_.msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &target_.msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.msFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, target_.msColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.msDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Makes the single-sample colour texture and its framebuffer once for each target. In the
// multisampled case it is only a place to resolve into and gets no depth buffer. It leaves its own
// framebuffer bound, so callers bind what they need next.
void GlRenderer::EnsureResolved() {
    if (target_.fbo) return;
    glGenTextures(1, &target_.color);
    glBindTexture(GL_TEXTURE_2D, target_.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target_.width, target_.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // A scaled-down target is stretched to the window: linear filtering keeps it smooth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target_.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.color, 0);
}

// Moves slow first-use work into the loading time. Textures are uploaded first, then the static
// pieces are merged and fetched once through the mesh cache, whose Get does the upload.
void GlRenderer::OnSceneLoaded(int buildIndex) {
    (void)buildIndex;
    Engine* engine = Engine::Current();
    if (!initialized_ || !engine) return;
    engine->scenes().Report(SceneLoadProgress::Stage::Textures);
    PrepareTextures();
    // The static pieces merged and sent to the GPU now, not in the first frame.
    if (const RenderRegistry* registry = engine->Service<RenderRegistry>()) {
        if (mergeStatic) batches_.Refresh(*registry, meshes_);
        for (size_t i = 0; i < batches_.size(); ++i) meshes_.Get(batches_.batch(i).mesh, engine->time().frameCount);
    }
}

void GlRenderer::OnPresent() {
    if (initialized_) Render();
}

// The frame from start to end: measure, size the target, clear, draw, resolve if needed, filter
// into the window, then drop idle meshes. Without an engine, registry or enabled camera the target
// is still cleared to black and the post pass still runs, so the window never keeps an old
// picture.
void GlRenderer::Render() {
    stats_ = FrameStats{};
    Engine* engine = Engine::Current();
    const RenderRegistry* registry = engine ? engine->Service<RenderRegistry>() : nullptr;

    const QualityLevel& quality = QualitySettings::current();
    // Runs before the size is worked out, so a new scale already holds for this frame.
    MeasureFrame(quality.dynamicResolution);
    if (!quality.dynamicResolution) dynamicScale_ = 1.0f;
    const float preset = std::isfinite(quality.resolutionScale) ? Mathf::Clamp(quality.resolutionScale, 0.1f, 1.0f) : 1.0f;
    // The target keeps the preset's size; dynamic resolution draws into its lower-left part, so
    // a change of scale never rebuilds it.
    EnsureTarget(std::max(1, static_cast<int>(std::lround(outputWidth_ * preset))),
                 std::max(1, static_cast<int>(std::lround(outputHeight_ * preset))),
                 SamplesFor(quality.antiAliasing, maxSamples_));
    // With a 1600 x 900 window, a preset of 0.75 and a dynamic scale of 0.8, the target is 1200 x
    // 675 and the drawn part 960 x 540. The lower bound of 1 keeps the viewport from vanishing.
    const int width = std::max(1, static_cast<int>(std::lround(target_.width * dynamicScale_)));
    const int height = std::max(1, static_cast<int>(std::lround(target_.height * dynamicScale_)));
    sceneWidth_ = width;
    sceneHeight_ = height;
    stats_.sceneWidth = width;
    stats_.sceneHeight = height;
    stats_.samples = target_.samples;

    const Camera* camera = registry ? registry->drawingCamera() : nullptr;
    const bool drawing = camera && camera->isActiveAndEnabled();
    // The whole target in one unscissored clear, which the driver does at once (a scissored one
    // it draws, sample by sample); a camera over the whole picture gets its background in it.
    const bool coversAll = drawing && PixelRect(camera->rect) == std::array<int, 4>{0, 0, width, height};
    glBindFramebuffer(GL_FRAMEBUFFER, target_.samples ? target_.msFbo : target_.fbo);
    glViewport(0, 0, width, height);
    const Color bg = coversAll ? camera->backgroundColor : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (drawing) DrawScene(*camera, coversAll);

    // Drawn at the window's size, the samples go straight to the post pass; stretched, they are
    // resolved first so the stretch can filter.
    const bool direct = target_.samples && width == outputWidth_ && height == outputHeight_;
    if (target_.samples && !direct) {
        EnsureResolved();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.fbo);
        // A blit from a multisampled buffer may not change the size, so it copies the drawn part
        // as it is and leaves the stretching to the post pass.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Edges are smoothed in the post pass only where no samples already did it.
    stats_.smoothEdges = quality.smoothEdges && target_.samples == 0;
    PostProcess(camera, direct, stats_.smoothEdges);
    // Comes last because opaque_ and transparent_ hold pointers into the cache while the frame is
    // drawn. Everything fetched this frame carries its number and stays.
    if (engine) meshes_.Trim(engine->time().frameCount, kMeshIdleFrames);
}

// Keeps a smoothed frame time and, when dynamic resolution is on, moves the scale towards the
// frame budget. The time runs from the start of one Render to the next, so the first call has
// nothing to compare with and records 0.
void GlRenderer::MeasureFrame(bool dynamic) {
    // The interval since the last frame began: everything the frame cost, the rasteriser's
    // share (which runs behind the driver's back) included.
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const float ms = lastFrameStart_ > 0.0 ? static_cast<float>(now - lastFrameStart_) : 0.0f;
    lastFrameStart_ = now;
    // A gap of 250 ms or more, as when loading or paused, is ignored so that it cannot drag the
    // resolution down. Each new frame counts for a tenth: an average of 16 ms followed by a frame
    // of 26 ms becomes 17 ms.
    if (ms > 0.0f && ms < 250.0f) frameMs_ = frameMs_ > 0.0f ? frameMs_ * 0.9f + ms * 0.1f : ms;
    stats_.frameMs = frameMs_;
    stats_.dynamicScale = dynamicScale_;
    // The counter is stepped only when the first two tests pass, so frames without a measured time
    // do not count. The wait gives the average time to settle after a change of scale.
    if (!dynamic || frameMs_ <= 0.0f || ++framesAtScale_ < 12) return;

    // Down a tenth when frames run over; up a twentieth when well within, and now and then as
    // a try when paced frames cannot show the room there is (a try that runs over comes back).
    const float budget = frameBudgetMs * 1.05f;
    float next = dynamicScale_;
    if (frameMs_ > budget)
        next = std::max(kMinDynamicScale, dynamicScale_ - 0.1f);
    else if (frameMs_ < frameBudgetMs * 0.75f || framesAtScale_ >= 240)
        next = std::min(1.0f, dynamicScale_ + 0.05f);
    // Keeps the scale on steps of 0.05, so repeated float additions cannot drift and the
    // comparison below sees a real change: 0.9 goes up to 0.95, and at 1 the capped value equals
    // the old one and nothing is reset.
    next = std::round(next * 20.0f) / 20.0f;
    if (next != dynamicScale_) {
        dynamicScale_ = next;
        framesAtScale_ = 0;
        frameMs_ = 0.0f;   // measured afresh at the new size
    }
}

// Collects the frame's point and spot lights into sceneLights_, from which BindLights picks for
// each piece, and sends the light values that stay the same for the whole frame. The scene program
// must be in use, and UpdateShadowMap must have run, since shadowActive_ and the shadow matrix are
// read here.
void GlRenderer::SetLights(const Camera& camera) {
    const RenderRegistry& registry = RenderRegistry::Of(camera.gameObject().engine());
    const Light* sun = BrightestSun(registry);
    sceneLightCount_ = 0;
    const Vector3 eye = camera.transform().position();
    for (const Light* l : registry.lights()) {
        if (!std::isfinite(l->intensity) || l->intensity <= 0.0f || l->type == Light::Type::Directional) continue;
        if (!(l->range > 0.0f) || l->roomMask == 0) continue;
        const Vector3 p = l->transform().position();
        const float fromEye = Vector3::Distance(eye, p);
        // Past the limit the nearest to the camera are kept, so a light made late (a flash among
        // many chemical lights) is never left out for being late.
        int slot = sceneLightCount_;
        if (sceneLightCount_ >= kMaxSceneLights) {
            // Finds the farthest light kept so far. The new one takes its place only when it is
            // nearer to the camera, so the array stays full with the nearest lights seen up to
            // this point.
            slot = 0;
            for (int i = 1; i < kMaxSceneLights; ++i)
                if (sceneLights_[static_cast<size_t>(i)].fromEye > sceneLights_[static_cast<size_t>(slot)].fromEye) slot = i;
            if (!(fromEye < sceneLights_[static_cast<size_t>(slot)].fromEye)) continue;
        } else {
            ++sceneLightCount_;
        }
        SceneLight& s = sceneLights_[static_cast<size_t>(slot)];
        s.fromEye = fromEye;
        s.posRange[0] = p.x;
        s.posRange[1] = p.y;
        s.posRange[2] = p.z;
        s.posRange[3] = l->range;
        // Colour and intensity travel as one product; the shader has no separate intensity.
        const Vector3 c = Rgb(l->color, l->intensity);
        s.color[0] = c.x;
        s.color[1] = c.y;
        s.color[2] = c.z;
        s.roomMask = l->roomMask;
        if (l->type == Light::Type::Spot) {
            const Vector3 f = l->transform().forward();
            s.spot[0] = f.x;
            s.spot[1] = f.y;
            s.spot[2] = f.z;
            // The cosine of half the cone is compared with the cosine towards the point, which
            // spares the shader an inverse cosine. A 60 degree spot gives cos 30 = 0.866, and
            // points with a larger cosine lie inside the cone.
            s.spot[3] = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        } else {
            s.spot[0] = s.spot[1] = s.spot[2] = 0.0f;
            // No cosine gets below -1, so -2 can never be mistaken for a cone; the shader tests
            // against -1.5.
            s.spot[3] = -2.0f;
        }
    }
    // Without the hemisphere both ends get the same colour, so the shader's blend by the normal's
    // height gives flat ambient light and needs no switch.
    const Color sky = RenderSettings::hemisphere ? RenderSettings::ambientSky : RenderSettings::ambientLight;
    const Color ground = RenderSettings::hemisphere ? RenderSettings::ambientGround : RenderSettings::ambientLight;
    glUniform3f(su_.ambientSky, sky.r, sky.g, sky.b);
    glUniform3f(su_.ambientGround, ground.r, ground.g, ground.b);
    if (sun) {
        const Vector3 c = Rgb(sun->color, sun->intensity);
        // A light shines along its forward axis, while the shader wants the way from the surface
        // to the light, hence the sign.
        const Vector3 toLight = -sun->transform().forward();
        sunColor_[0] = c.x;
        sunColor_[1] = c.y;
        sunColor_[2] = c.z;
        glUniform3f(su_.dirToLight, toLight.x, toLight.y, toLight.z);
    } else {
        // The colour is kept here and not sent, because BindLights decides for each piece whether
        // the sun counts. With black the direction does not matter, but it is still given a valid
        // one.
        sunColor_[0] = sunColor_[1] = sunColor_[2] = 0.0f;
        glUniform3f(su_.dirToLight, 0.0f, 1.0f, 0.0f);
    }
    // No real count or switch is -1, so the first BindLights of the frame sends everything.
    // Without this a light that moved but kept its index would go on shining from its old place.
    boundLightCount_ = -1;
    boundSun_ = -1;
    stats_.pointLights = sceneLightCount_;
    glUniform1i(su_.shadowOn, shadowActive_ ? 1 : 0);
    if (shadowActive_) {
        // The map goes to unit 1 and unit 0 is made active again, as later texture binds for
        // materials expect.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(su_.shadowMap, 1);
        glUniformMatrix4fv(su_.shadowMatrix, 1, GL_FALSE, shadowMatrix_.data);
    }
}

// Picks the lights for one piece and sends them only when they differ from those of the piece
// drawn before. A light has to share a room bit with the renderer, so lamps do not shine through
// walls into other rooms. The choice depends on the world box, so a merged batch is lit as one
// piece.
void GlRenderer::BindLights(const Renderer& renderer, const Bounds& world) {
    // The sun reaches indoor surfaces only where its shadow map can say what blocks it.
    const int sunOn = shadowActive_ || (renderer.roomMask & Renderer::kOutdoors) != 0 ? 1 : 0;
    if (sunOn != boundSun_) {
        const float k = static_cast<float>(sunOn);
        glUniform3f(su_.dirColor, sunColor_[0] * k, sunColor_[1] * k, sunColor_[2] * k);
        boundSun_ = sunOn;
    }

    // The nearest lights of the renderer's rooms that reach its box, nearest first.
    std::array<int, kMaxPointLights> chosen{};
    std::array<float, kMaxPointLights> distance{};
    int count = 0;
    // The distance from the box's centre to a corner, a sphere around the whole box.
    const float radius = world.extents.magnitude();
    for (int i = 0; i < sceneLightCount_; ++i) {
        const SceneLight& l = sceneLights_[static_cast<size_t>(i)];
        if ((l.roomMask & renderer.roomMask) == 0) continue;
        const float d = Vector3::Distance(world.center, {l.posRange[0], l.posRange[1], l.posRange[2]});
        // Compares with that sphere, so a light may be kept that just misses the box, but none
        // that reaches it is lost. With radius 5 and range 2, a light 6 away stays (6 - 5 = 1) and
        // one 8 away is skipped (8 - 5 = 3).
        if (d - radius > l.posRange[3]) continue;
        // An insertion into a sorted list of limited length. With distances 1 and 4 held and 3
        // arriving, at starts at 2, steps to 1, the 4 moves to place 2 and the 3 goes in between.
        // In a full list the last entry drops out, and a light farther than all held ones is
        // skipped.
        int at = count < kMaxPointLights ? count : kMaxPointLights;
        while (at > 0 && distance[static_cast<size_t>(at - 1)] > d) --at;
        if (at >= kMaxPointLights) continue;
        const int last = count < kMaxPointLights ? count : kMaxPointLights - 1;
        for (int k = last; k > at; --k) {
            chosen[static_cast<size_t>(k)] = chosen[static_cast<size_t>(k - 1)];
            distance[static_cast<size_t>(k)] = distance[static_cast<size_t>(k - 1)];
        }
        chosen[static_cast<size_t>(at)] = i;
        distance[static_cast<size_t>(at)] = d;
        if (count < kMaxPointLights) ++count;
    }
    // Comparing indices is enough because sceneLights_ does not change after SetLights.
    // Neighbouring pieces often have the same lights, and this saves four uniform calls for each.
    if (count == boundLightCount_ && std::equal(chosen.begin(), chosen.begin() + count, boundLights_.begin())) return;

    float points[kMaxPointLights * 4] = {};
    float colors[kMaxPointLights * 3] = {};
    float spots[kMaxPointLights * 4] = {};
    for (int k = 0; k < count; ++k) {
        const SceneLight& l = sceneLights_[static_cast<size_t>(chosen[static_cast<size_t>(k)])];
        std::copy(l.posRange, l.posRange + 4, points + k * 4);
        std::copy(l.color, l.color + 3, colors + k * 3);
        std::copy(l.spot, l.spot + 4, spots + k * 4);
    }
    glUniform1i(su_.pointCount, count);
    // With no lights the arrays keep old values, which the shader never reads because its loop
    // runs up to the count.
    if (count > 0) {
        glUniform4fv(su_.pointPosRange, count, points);
        glUniform3fv(su_.pointColor, count, colors);
        glUniform4fv(su_.spot, count, spots);
    }
    boundLights_ = chosen;
    boundLightCount_ = count;
}

// Gives the GPU texture for a material, or 0 when it is drawn in plain colour. The cache is asked
// by name first, so materials with the same texture name share one upload. Otherwise the picture
// is taken from the material or made from its name, uploaded and released. A name nobody can make
// is cleared, which also limits the warning to one for each material.
unsigned int GlRenderer::TextureOf(Material& material) {
    if (material.textureName.empty()) return 0;
    if (const unsigned int id = textures_.Find(material.textureName)) {
        material.texture.reset();   // a picture handed over after the upload is not needed either
        return id;
    }
    if (!material.texture) {
        material.texture = TextureSource::Make(material.textureName);
        if (!material.texture) {
            // Drawn in its colour from now on; asking again every frame would not help.
            Log::Warning("material " + material.name + ": no texture is named \"" + material.textureName + "\"");
            material.textureName.clear();
            return 0;
        }
    }
    // The difference in the cache's own counter is added to the statistics, so they agree with
    // what the cache counted as an upload.
    const int before = textures_.uploads();
    const unsigned int id = textures_.Upload(material.textureName, *material.texture);
    stats_.textureUploads += textures_.uploads() - before;
    // Drawing needs only the GPU copy from now on: the picture's bytes are let go.
    material.texture.reset();
    return id;
}

// Calls TextureOf for its effect alone, on every registered renderer with a material, so the first
// frame finds the textures already uploaded. Materials used by several renderers cost only a
// lookup after the first.
void GlRenderer::PrepareTextures() {
    if (!initialized_) return;
    Engine* engine = Engine::Current();
    const RenderRegistry* registry = engine ? engine->Service<RenderRegistry>() : nullptr;
    if (!registry) return;
    for (Renderer* r : registry->renderers())
        if (r->sharedMaterial) TextureOf(*r->sharedMaterial);
}

// Sends the colour, the unlit switch and the texture settings of one piece. A piece without a
// material is drawn white and lit. When there is no texture it stops after setting mode 0, since
// the shader then ignores the result of the texture read and the settings below have no effect.
void GlRenderer::BindMaterial(const Material* material, const Renderer& renderer) {
    const Color c = material ? material->color : Color::white();
    glUniform4f(su_.color, c.r, c.g, c.b, c.a);
    glUniform1i(su_.unlit, material && material->unlit ? 1 : 0);
    // Goes through the renderer's own pointer because TextureOf changes the material, while the
    // parameter is const.
    const unsigned int texture = material ? TextureOf(*renderer.sharedMaterial) : 0;
    if (texture == 0) {
        glUniform1i(su_.textureMode, 0);
        return;
    }
    const Mesh* mesh = renderer.drawnMesh();
    // The mesh's uv counts only with one pair per vertex, the same condition under which Upload
    // fills it in; otherwise the texture is projected.
    const bool meshUv = material->useMeshUv && mesh && mesh->uv.size() == mesh->vertices.size();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(su_.textureMode, meshUv ? 2 : 1);
    // The shader divides by this value, so zero, negative, tiny and non-finite tilings fall back
    // to one metre a repeat.
    glUniform1f(su_.tiling, std::isfinite(material->tiling) && material->tiling > 1e-3f ? material->tiling : 1.0f);
    // Static pieces are projected in world space, so the pattern runs on across neighbouring walls
    // and floors. Others carry it along, and need their scale to keep the pattern's size.
    glUniform1i(su_.objectSpace, renderer.isStatic ? 0 : 1);
    if (!renderer.isStatic) {
        const Vector3 s = renderer.transform().lossyScale();
        glUniform3f(su_.objectScale, s.x, s.y, s.z);
    }
}

// Left, bottom, width and height in pixels of the drawn part of the target, not of the window. At
// a scene width of 960, a rectangle starting at 0.5 and 0.5 wide gives 480 and 480. Render
// compares the result with the whole picture and DrawScene uses it for the viewport, so both round
// alike.
std::array<int, 4> GlRenderer::PixelRect(const ViewportRect& r) const {
    return {static_cast<int>(std::lround(Mathf::Clamp01(r.x) * sceneWidth_)),
            static_cast<int>(std::lround(Mathf::Clamp01(r.y) * sceneHeight_)),
            static_cast<int>(std::lround(Mathf::Clamp01(r.width) * sceneWidth_)),
            static_cast<int>(std::lround(Mathf::Clamp01(r.height) * sceneHeight_))};
}

// Draws one camera's view into the target that Render has bound. The order matters: batches are
// refreshed before the shadow map, which draws them; the shadow map comes before SetLights, which
// reads its matrix; and frustum and lights are ready before pieces are gathered and drawn. On the
// way out the depth, cull, blend and scissor states are put back to off for the post pass.
void GlRenderer::DrawScene(const Camera& camera, bool cleared) {
    const RenderRegistry& registry = RenderRegistry::Of(camera.gameObject().engine());
    const uint64_t frame = camera.gameObject().engine().time().frameCount;

    // The camera's part of the target, cleared to its background (unless the whole target was).
    const auto [x, y, w, h] = PixelRect(camera.rect);
    // A camera without area draws nothing and leaves drewCamera false.
    if (w <= 0 || h <= 0) return;
    stats_.drewCamera = true;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (!cleared) {
        const Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Front faces wind clockwise in our left-handed space, and stay clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    if (mergeStatic)
        batches_.Refresh(registry, meshes_);
    else if (batches_.size() > 0)
        batches_.Clear(meshes_);
    UpdateShadowMap(BrightestSun(registry));
    // A redrawn shadow map changes the viewport, switches scissor and culling off and leaves the
    // depth program in use, so all of these are set again. The scissor rectangle itself was not
    // touched.
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    scene_.Use();
    glUniform1i(su_.texture, 0);
    // Applied right to left: world to camera first, then the projection. The same matrix gives the
    // planes for culling, so what is skipped is what would be clipped.
    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glUniformMatrix4fv(su_.viewProj, 1, GL_FALSE, viewProj.data);
    SetFrustum(viewProj);
    SetLights(camera);

    const Vector3 eye = camera.transform().position();
    opaque_.clear();
    transparent_.clear();
    for (Renderer* renderer : registry.renderers()) {
        const int layer = renderer->gameObject().layer;
        // The range test comes first because shifting a 32-bit mask by a negative or larger amount
        // is undefined. Layer 3 is drawn when bit 3 of the mask is set.
        if (layer < 0 || layer > 31 || ((camera.cullingMask >> layer) & 1u) == 0) continue;
        // A merged piece is drawn with its batch, where its first member stands.
        if (const GlStaticBatches::Batch* batch = batches_.BatchOf(*renderer)) {
            if (batch->first == renderer) GatherBatch(*batch, eye, frame);
            continue;
        }
        Gather(*renderer, eye, frame);
    }
    // Opaque pieces near to far, so the depth test spares the pixels hidden behind them (the
    // rasteriser's budget is pixels); the registry's order breaks ties.
    std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.order < b.order);
    });
    for (const Visible& v : opaque_) DrawVisible(v);
    if (!transparent_.empty()) {
        // See-through surfaces last, far to near, blended over what is behind them.
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const Visible& a, const Visible& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through surfaces are still hidden by opaque ones in front, but do not write depth,
        // so one pane cannot cut away another that overlaps it.
        glDepthMask(GL_FALSE);
        for (const Visible& v : transparent_) DrawVisible(v);
        // Has to be on again before the next frame, since glClear leaves the depth buffer alone
        // while depth writes are off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
}

// The signature goes with the texture, so the next UpdateShadowMap makes and fills a new map.
void GlRenderer::ReleaseShadowMap() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSignature_ = 0;
    shadowActive_ = false;
}

// Renders the sun's depth map, but only when something it depends on has changed. It first hashes
// the sun's rotation and each caster's pose and mesh while growing a box around all casters. If
// the map exists and the hash is the same, the old map and matrix are used again. Without a sun,
// with shadows turned off, or with no casters, shadowActive_ stays false and the scene is lit
// without a map.
void GlRenderer::UpdateShadowMap(const Light* sun) {
    shadowActive_ = false;
    if (!sun || !QualitySettings::current().shadows) return;
    const RenderRegistry& registry = RenderRegistry::Of(sun->gameObject().engine());

    // What the map depends on: the sun's way and every static caster's pose and mesh.
    uint64_t signature = 1469598103934665603ull;
    const Quaternion q = sun->transform().rotation();
    for (const float v : {q.x, q.y, q.z, q.w}) signature = MixBits(signature, v);
    Bounds casters;
    int count = 0;
    for (const Renderer* r : registry.renderers()) {
        if (!CastsShadow(*r)) continue;
        const Transform& t = r->transform();
        const Vector3 p = t.position(), s = t.lossyScale();
        const Quaternion o = t.rotation();
        for (const float v : {p.x, p.y, p.z, s.x, s.y, s.z, o.x, o.y, o.z, o.w}) signature = MixBits(signature, v);
        // The mesh goes in by address, not by content, which costs nothing for each caster:
        // swapping a renderer's mesh for another redraws the map.
        signature = (signature ^ reinterpret_cast<uintptr_t>(r->drawnMesh())) * 1099511628211ull;
        const Bounds b = r->bounds();
        if (count++ == 0)
            casters = b;
        else {
            // Adding the two opposite corners is enough to take in the whole axis-aligned box.
            casters.Encapsulate(b.min());
            casters.Encapsulate(b.max());
        }
    }
    if (count == 0) return;
    // Set before the early return, because a map kept from an earlier frame is just as usable as a
    // new one.
    shadowActive_ = true;
    stats_.shadowMap = true;
    if (shadowFbo_ && signature == shadowSignature_) return;
    shadowSignature_ = signature;
    ++shadowRenders_;

    if (!shadowFbo_) {
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        // 16 bits over the casters' depth (a house is tens of metres deep: steps under a
        // millimetre, far finer than the bias) at half the memory of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // Compared in the lookup, filtered between texels: soft edges for one tap.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has depth only. With no colour attachment, drawing and reading colour
        // have to be switched off for it to count as complete on GL 3.3.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    // An orthographic view along the sun just holding every caster.
    const Matrix4x4 view = Matrix4x4::View(casters.center, q);
    Vector3 lo, hi;
    // The three low bits of i choose the near or far side on each axis, so 0 to 7 visit all eight
    // corners. Their extremes in the sun's view give the smallest box that holds the casters,
    // which spends the map's texels where they are needed.
    for (int i = 0; i < 8; ++i) {
        const Vector3 c{(i & 1) ? casters.max().x : casters.min().x, (i & 2) ? casters.max().y : casters.min().y,
                        (i & 4) ? casters.max().z : casters.min().z};
        const Vector3 v = view.MultiplyPoint3x4(c);
        lo = i == 0 ? v : Vector3::Min(lo, v);
        hi = i == 0 ? v : Vector3::Max(hi, v);
    }
    // Half a metre more at both ends keeps casters that lie right on the near or far side from
    // being clipped.
    const Matrix4x4 viewProj = Matrix4x4::Ortho(lo.x, hi.x, lo.y, hi.y, lo.z - 0.5f, hi.z + 0.5f) * view;
    Matrix4x4 toTexture = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    // Together with the scale this maps -1..1 to 0..1: -1 becomes 0, 0 becomes 0.5 and 1 stays 1.
    // The view is orthographic, so w is 1 and the shader can use the result without a divide.
    toTexture(0, 3) = toTexture(1, 3) = toTexture(2, 3) = 0.5f;
    shadowMatrix_ = toTexture * viewProj;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // The scissor rectangle still belongs to the camera and would cut both the clear and the
    // casters.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides of a caster are drawn, so thin or open pieces block light whichever way they
    // face.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths a little away from the sun, more on steep slopes, so that lit surfaces
    // do not shadow themselves in stripes.
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    glUniformMatrix4fv(du_viewProj_, 1, GL_FALSE, viewProj.data);
    const uint64_t frame = sun->gameObject().engine().time().frameCount;
    for (Renderer* r : registry.renderers()) {
        if (!CastsShadow(*r)) continue;
        // Merged casters are drawn once, with their batch.
        if (const GlStaticBatches::Batch* batch = batches_.BatchOf(*r)) {
            // A batch's vertices are already in world space, so its model matrix is the identity.
            if (batch->first == r) DrawCaster(batch->mesh, Matrix4x4::identity(), frame);
            continue;
        }
        DrawCaster(*r->drawnMesh(), r->transform().localToWorldMatrix(), frame);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Back to the target Render had bound, or the scene would be drawn into the shadow map's
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, target_.samples ? target_.msFbo : target_.fbo);
}

// Fetches the mesh through the same cache as the scene pass. In the same frame the second fetch
// finds it already checked, so a caster is hashed and uploaded at most once.
void GlRenderer::DrawCaster(const Mesh& mesh, const Matrix4x4& model, uint64_t frame) {
    const GlMeshCache::Entry* entry = meshes_.Get(mesh, frame);
    if (!entry) return;
    glUniformMatrix4fv(du_model_, 1, GL_FALSE, model.data);
    glBindVertexArray(entry->vao);
    glDrawElements(GL_TRIANGLES, entry->indexCount, GL_UNSIGNED_INT, nullptr);
}

// A point is inside when -w <= x, y, z <= w, so each plane is the matrix's last row plus or minus
// one of the others. The first, for example, says w + x >= 0, the left side. The planes are not
// normalised, which is enough for InView because it only looks at the sign.
void GlRenderer::SetFrustum(const Matrix4x4& m) {
    // Each side of the view volume from the rows of the projection (Gribb and Hartmann).
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            const float k = sign == 0 ? 1.0f : -1.0f;
            frustum_[static_cast<size_t>(i * 2 + sign)] = {m(3, 0) + k * m(i, 0), m(3, 1) + k * m(i, 1),
                                                          m(3, 2) + k * m(i, 2), m(3, 3) + k * m(i, 3)};
        }
}

// A box is out as soon as its most favourable corner lies behind one plane. A box near an edge of
// the view may pass although it is outside, which costs a draw but never drops a visible piece.
// For a plane facing +x the corner with the largest x is tested.
bool GlRenderer::InView(const Bounds& b) const {
    const Vector3 lo = b.min();
    const Vector3 hi = b.max();
    for (const Plane& p : frustum_) {
        // The box's corner furthest along the plane's normal.
        const float x = p.a >= 0.0f ? hi.x : lo.x;
        const float y = p.b >= 0.0f ? hi.y : lo.y;
        const float z = p.c >= 0.0f ? hi.z : lo.z;
        if (p.a * x + p.b * y + p.c * z + p.d < 0.0f) return false;
    }
    return true;
}

namespace {

// All eight corners are needed because a rotation can bring any of them to the outside. A square
// of half-size 1 turned by 45 degrees gets a world box of half-size about 1.41, so the result may
// be larger than the piece but never smaller.
Bounds WorldBox(const Matrix4x4& model, const Bounds& local) {
    // The eight corners carried over; their box is the world box.
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    Bounds world;
    for (int i = 0; i < 8; ++i) {
        const Vector3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 p{model(0, 0) * c.x + model(0, 1) * c.y + model(0, 2) * c.z + model(0, 3),
                        model(1, 0) * c.x + model(1, 1) * c.y + model(1, 2) * c.z + model(1, 3),
                        model(2, 0) * c.x + model(2, 1) * c.y + model(2, 2) * c.z + model(2, 3)};
        if (i == 0)
            world = Bounds(p, Vector3::zero());
        else
            world.Encapsulate(p);
    }
    return world;
}

}  // namespace

// Puts a renderer that is in view into one of the two draw lists. Alpha 0 is dropped before the
// mesh is touched, and alpha from 0.999 up counts as opaque. The mesh has to be fetched before
// culling, because the box comes from the uploaded vertices.
void GlRenderer::Gather(Renderer& renderer, Vector3 eye, uint64_t frame) {
    const Material* m = renderer.sharedMaterial.get();
    const bool seeThrough = m && m->color.a < 0.999f;
    if (seeThrough && !(m->color.a > 0.0f)) return;
    const Mesh* mesh = renderer.drawnMesh();
    if (!mesh) return;
    const int uploadsBefore = meshes_.uploads();
    const GlMeshCache::Entry* entry = meshes_.Get(*mesh, frame);
    stats_.meshUploads += meshes_.uploads() - uploadsBefore;
    if (!entry) return;

    // The two list sizes together number the pieces in the order they are gathered, which
    // DrawScene uses to settle equal distances. The last 0 marks a piece that is not a batch.
    Visible v{&renderer, entry, renderer.transform().localToWorldMatrix(), {}, 0.0f,
              static_cast<int>(opaque_.size() + transparent_.size()), 0};
    v.world = WorldBox(v.model, entry->bounds);
    if (!InView(v.world)) {
        ++stats_.culled;
        return;
    }
    if (seeThrough) {
        // See-through pieces are sorted by the object's position, not by the nearest point of the
        // box as opaque ones are.
        v.distance = Vector3::Distance(eye, renderer.transform().position());
        transparent_.push_back(v);
    } else {
        // Clamping the eye into the box gives the box's nearest point. With the eye at x = 0 and a
        // box from 2 to 5 that is 2; with the eye inside, the distance is 0 and the piece is drawn
        // among the first.
        v.distance = Vector3::Distance(eye, Vector3::Min(Vector3::Max(eye, v.world.min()), v.world.max()));
        opaque_.push_back(v);
    }
}

// The same steps as Gather for a merged mesh, with no matrix to apply. The batch is kept or culled
// as a whole and always goes into the opaque list; its first member stands in for material, rooms
// and static flag.
void GlRenderer::GatherBatch(const GlStaticBatches::Batch& batch, Vector3 eye, uint64_t frame) {
    const int uploadsBefore = meshes_.uploads();
    const GlMeshCache::Entry* entry = meshes_.Get(batch.mesh, frame);
    stats_.meshUploads += meshes_.uploads() - uploadsBefore;
    if (!entry) return;
    // Already in world space: culled and sorted by the box of all its pieces.
    Visible v{batch.first, entry, Matrix4x4::identity(), entry->bounds, 0.0f,
              static_cast<int>(opaque_.size() + transparent_.size()), batch.members};
    if (!InView(v.world)) {
        ++stats_.culled;
        return;
    }
    v.distance = Vector3::Distance(eye, Vector3::Min(Vector3::Max(eye, v.world.min()), v.world.max()));
    opaque_.push_back(v);
}

// Draws one gathered piece with the scene program, which has to be in use. Material and lights
// come from the renderer, the geometry from the cached entry.
void GlRenderer::DrawVisible(const Visible& v) {
    const Matrix4x4& model = v.model;
    // Normals need the inverse transpose to stay at right angles to a surface scaled unevenly:
    // with scale (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). The length is put right in
    // the shader. The nine values follow column by column, as GL reads them.
    const Matrix4x4 inv = model.inverse().transpose();
    const float normalMatrix[9] = {inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1),
                                   inv(2, 1), inv(0, 2), inv(1, 2), inv(2, 2)};
    // A mirrored transform turns the winding around.
    const float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(2, 1) * model(1, 2)) -
                      model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                      model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
    // A scale of (-1, 1, 1) has determinant -1, and without the switch culling would remove its
    // outer faces. It is set for every piece, so no mirrored one affects the next.
    glFrontFace(det < 0.0f ? GL_CCW : GL_CW);

    glUniformMatrix4fv(su_.model, 1, GL_FALSE, model.data);
    glUniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, normalMatrix);
    BindMaterial(v.renderer->sharedMaterial.get(), *v.renderer);
    BindLights(*v.renderer, v.world);
    glBindVertexArray(v.entry->vao);
    glDrawElements(GL_TRIANGLES, v.entry->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += v.entry->indexCount / 3;
    // Only batches carry a member count, so single pieces do not enter these two statistics.
    if (v.members > 0) {
        ++stats_.batches;
        stats_.mergedPieces += v.members;
    }
}

// Filters the scene into the window with one of the post programs. Effects are resolved at the
// camera's position; without a camera or registry the vignette is switched off here explicitly. It
// expects the scene in the multisampled texture when samplesDirect is set and in the plain colour
// texture otherwise, so any resolve has to be done before.
void GlRenderer::PostProcess(const Camera* camera, bool samplesDirect, bool smoothEdges) {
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
    // Reading samples wins over smoothing, and Render asks for smoothing only without samples, so
    // the two never meet.
    const int read = samplesDirect ? kReadSamples : smoothEdges ? kReadSmoothed : kReadPlain;
    const PostProgram& program = post_[static_cast<size_t>(read)];
    const PostUniforms& pu = program.u;
    program.shader.Use();
    glActiveTexture(GL_TEXTURE0);
    // The source not in use is bound as 0, so no texture from an earlier frame stays attached. The
    // two samplers have different types and GL does not allow them to share a unit, hence unit 1
    // for the samples.
    glBindTexture(GL_TEXTURE_2D, samplesDirect ? 0 : target_.color);
    glUniform1i(pu.scene, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, samplesDirect ? target_.msColor : 0);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(pu.sceneSamples, 1);
    glUniform1i(pu.samples, samplesDirect ? target_.samples : 0);
    const float tw = static_cast<float>(std::max(target_.width, 1)), th = static_cast<float>(std::max(target_.height, 1));
    // A target 1600 wide with 800 pixels drawn has an extent of 0.5, and the limit is 799.5 /
    // 1600, the middle of the last drawn texel. Beyond it, linear filtering would mix in the part
    // of the target this frame did not draw.
    glUniform2f(pu.sceneExtent, static_cast<float>(sceneWidth_) / tw, static_cast<float>(sceneHeight_) / th);
    glUniform2f(pu.sceneLimit, (static_cast<float>(sceneWidth_) - 0.5f) / tw, (static_cast<float>(sceneHeight_) - 0.5f) / th);
    glUniform2f(pu.texel, 1.0f / tw, 1.0f / th);
    glUniform2i(pu.lastTexel, sceneWidth_ - 1, sceneHeight_ - 1);
    // The window's aspect, not the target's, since the vignette is shaped on the stretched
    // picture.
    glUniform1f(pu.aspect, static_cast<float>(outputWidth_) / static_cast<float>(outputHeight_));
    // Unscaled time keeps the grain moving while the game's time is slowed or stopped.
    glUniform1f(pu.time, engine ? static_cast<float>(engine->time().unscaledTime) : 0.0f);
    const VignetteSettings& v = stack.vignette;
    glUniform1i(pu.vignetteOn, v.enabled ? 1 : 0);
    glUniform3f(pu.vignetteColor, v.color.r, v.color.g, v.color.b);
    glUniform2f(pu.vignetteCenter, v.center.x, v.center.y);
    glUniform1f(pu.vignetteIntensity, v.intensity);
    glUniform1f(pu.vignetteSmoothness, std::isfinite(v.smoothness) ? Mathf::Clamp01(v.smoothness) : 0.2f);
    const ColorGradingSettings& g = stack.colorGrading;
    glUniform1f(pu.gradingWeight, stack.gradingWeight);
    glUniform1f(pu.saturation, Mathf::Clamp(g.saturation, -100.0f, 100.0f));
    glUniform1f(pu.contrast, Mathf::Clamp(g.contrast, -100.0f, 100.0f));
    glUniform1f(pu.temperature, Mathf::Clamp(g.temperature, -100.0f, 100.0f));
    glUniform3f(pu.filter, g.colorFilter.r, g.colorFilter.g, g.colorFilter.b);
    const GrainSettings& gr = stack.grain;
    glUniform1i(pu.grainOn, gr.enabled ? 1 : 0);
    glUniform1f(pu.grainIntensity, gr.intensity);
    glUniform1f(pu.grainSize, Mathf::Clamp(gr.size, 0.3f, 3.0f));
    glUniform1i(pu.grainColored, gr.colored ? 1 : 0);
    glBindVertexArray(emptyVao_);
    // The shader turns vertex numbers 0, 1 and 2 into the corners (-1, -1), (3, -1) and (-1, 3).
    // The window's square lies inside that triangle, and across it vUv runs from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Not left bound while the next frame draws into it (the scene's program reads unit 0 even
    // for a material without a texture, and throws the read away).
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace platform
