// The windowed frame on Mesa's software rasteriser: a furnished room's worth of shapes and lights
// with a HUD over it, drawn at 1280 x 720 through the scene renderer, post-processing and the UI
// drawing; the audio mix of 32 voices; and the mesh fingerprint the renderer takes each frame.
// Allocations per frame are counted: none once running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRenderer.h"
#include "platform/window/DriverAllocations.h"
#include "platform/window/Window.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

// Props go in 10 layers of 20, so changing this count changes how high the stack reaches as well
// as the load.
constexpr int kShapes = 200;
constexpr int kHudImages = 40;

// Builds its scene with GameObject::Create, which is passed no engine, so BM_WindowFrame calls
// this only once its Engine exists. The fixed arithmetic on the loop index, with no random
// numbers, gives every run the same layout and keeps timings comparable.
void BuildRoom() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 1.6f, -8});
    cam->transform().SetRotation(Quaternion::Euler(10, 0, 0));
    cam->AddComponent<Camera>();
    const MeshPtr cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    const MeshPtr sphere = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    for (int i = 0; i < kShapes; ++i) {
        GameObject* o = GameObject::Create("prop");
        // Prop 47 lands at x = 7 - 10 = -3, y = 2 * 0.4 = 0.8 and z = 47 % 7 = 5.
        o->transform().SetPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) * 0.4f, static_cast<float>(i % 7)});
        o->transform().localScale = {0.8f, 0.3f, 0.8f};
        // Props 0, 5, 10 and so on take the sphere, making 40 spheres and 160 cubes, and they
        // share just two meshes.
        o->AddComponent<MeshFilter>()->sharedMesh = i % 5 == 0 ? sphere : cube;
        // Each prop gets its own material, with red rising from 0.3 to about 0.9, so the 200 props
        // share meshes but never a material.
        o->AddComponent<MeshRenderer>()->sharedMaterial =
            Material::Create("paint", Color(0.3f + 0.003f * static_cast<float>(i), 0.5f, 0.6f));
    }
    GameObject* sun = GameObject::Create("sun");
    sun->transform().SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->type = Light::Type::Directional;
    for (int i = 0; i < 4; ++i) {
        GameObject* bulb = GameObject::Create("bulb");
        // The bulbs stand at x = -6, -2, 2 and 6. With a range of 6 and a spacing of 4,
        // neighbouring lights overlap.
        bulb->transform().SetPosition({static_cast<float>(i) * 4.0f - 6.0f, 2.5f, 2.0f});
        bulb->AddComponent<Light>()->range = 6.0f;
    }
    GameObject::Create("volume")->AddComponent<PostProcessVolume>()->profile->vignette.intensity = 0.3f;

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->referenceResolution = {1280, 720};
    for (int i = 0; i < kHudImages; ++i) {
        GameObject* o = GameObject::Create("hud");
        o->transform().SetParent(&canvasObject->transform(), false);
        // Tiles run ten to a row in steps of 70 by 40. Tile 23 is column 3 of row 2, so its offset
        // is 20 + 210 = 230 by 20 + 80 = 100.
        o->AddComponent<RectTransform>()->Place({0, 0}, {60, 30}, {20.0f + static_cast<float>(i % 10) * 70.0f, 20.0f + static_cast<float>(i / 10) * 40.0f});
        Image* image = o->AddComponent<Image>();
        image->color = Color(1, 1, 1, 0.4f);
        if (i % 4 == 0) {
            image->type = Image::Type::Filled;
            image->SetFillAmount(0.6f);
        }
        // Multiples of 8 are also multiples of 4, so the five labels all sit on filled images.
        if (i % 8 == 0) {
            GameObject* label = GameObject::Create("label");
            label->transform().SetParent(&o->transform(), false);
            label->AddComponent<RectTransform>()->Stretch();
            label->AddComponent<Text>()->text = "100";
        }
    }
}

// Set-up and three warm-up frames run in an inner block, then the allocation count is read, and
// only then does the timed loop start. A failed start marks the benchmark as skipped and returns
// before the loop.
void BM_WindowFrame(benchmark::State& state) {
    // The final 0 keeps a value already in the environment, so another video driver can be chosen
    // from outside. It has to be set before the window opens, because SDL picks its driver when
    // video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window;
    Engine engine;
    GlRenderer* renderer = nullptr;
    UIRenderer* ui = nullptr;
    {
        // Lives only until the inner block closes, so it covers start-up and the warm-up frames
        // but not the measured ones.
        const DriverAllocations driver;
        WindowSettings settings;
        // With vsync on, a swap could wait for the display and the timing would show the refresh
        // rate instead of the work.
        settings.vsync = false;
        std::string error;
        if (!window.Open(settings, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer = &GlRenderer::Of(engine);
        ui = &UIRenderer::Of(engine);
        // The UI is initialized only if the renderer succeeded, so error holds the message of the
        // first step that failed.
        if (!renderer->Initialize(error) || !ui->Initialize(window.handle(), window.glContext(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer->SetOutputSize(window.drawableWidth(), window.drawableHeight());
        // High at its own scale: dynamic resolution would change what a frame draws.
        std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
        for (QualityLevel& l : levels) l.dynamicResolution = false;
        QualitySettings::SetLevels(levels);
        BuildRoom();
        for (int i = 0; i < 3; ++i) {   // GPU copies made, ImGui's buffers grown
            engine.Step(1.0f / 60.0f);
            window.Swap();
        }
    }
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        engine.Step(1.0f / 60.0f);
        window.Swap();
        glFinish();   // the software rasteriser's work counts too
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    // These two describe the last frame drawn, not an average, and are read before the renderer
    // shuts down.
    state.counters["draws"] = renderer->lastFrame().drawCalls;
    state.counters["samples"] = renderer->lastFrame().samples;
    const DriverAllocations driver;
    // The UI was given the window's handle and GL context, so it and the renderer shut down while
    // those still exist; the window closes last.
    ui->Shutdown();
    renderer->Shutdown();
    window.Close();
}
// Wall time is used because Mesa's rasteriser can work on threads of its own, which the main
// thread's CPU time would leave out.
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MixerRender(benchmark::State& state) {
    SoftwareMixer mixer(48000);
    const AudioClipPtr clip = AudioClip::Placeholder("footstep", 2.0f);
    // Voice 1 plays at pitch 0.81 from x = -15 and voice 32 at 1.12 from x = 16, so the voices
    // differ in both rate and direction from the listener at the origin.
    for (uint32_t v = 1; v <= 32; ++v) {
        VoiceStart start;
        start.voice = v;
        start.clip = clip;
        start.pitch = 0.8f + 0.01f * static_cast<float>(v);
        start.spatialBlend = 1.0f;
        start.position = {static_cast<float>(v) - 16.0f, 0, 3};
        // Looping keeps all 32 voices sounding however many iterations run; otherwise later ones
        // would mix fewer voices and look cheaper.
        start.loop = true;
        mixer.StartVoice(start);
    }
    mixer.SetListener({0, 0, 0}, Quaternion::identity());
    // Two floats for each of the 1024 frames, left and right. Render takes the frame count, so
    // this size and that argument must change together.
    std::vector<float> out(1024 * 2);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);   // one device buffer, about 21 ms of sound
        benchmark::DoNotOptimize(out.data());
    }
    // A total over all iterations, unlike the per-frame figure of the window benchmark, so even a
    // single allocation shows.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before));
}
BENCHMARK(BM_MixerRender)->Unit(benchmark::kMicrosecond);

void BM_MeshFingerprint(benchmark::State& state) {
    const MeshPtr sphere = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    // DoNotOptimize uses up the result; without it the compiler could drop a call whose value
    // nobody reads.
    for (auto _ : state) benchmark::DoNotOptimize(GlMeshCache::Fingerprint(*sphere));
    state.counters["vertices"] = sphere->vertexCount();
}
BENCHMARK(BM_MeshFingerprint);

}  // namespace

BENCHMARK_MAIN();
