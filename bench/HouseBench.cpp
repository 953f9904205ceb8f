// A dressed house on Mesa's software rasteriser: drawing only (no game frame), three busy views
// of the test room at 1280 x 720 on the High and Low presets, with draw calls and triangles as
// counters; the procedural textures of a whole house; and the sun's shadow map drawn again.
// Allocations per frame are counted: none once running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/LevelLayout.h"
#include "content/MaterialLibrary.h"
#include "content/ProceduralTextures.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/window/DriverAllocations.h"
#include "platform/window/Window.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

struct View {
    Vector3 at;
    Vector3 euler;
};
// From the player's start, from a corner across the room, and at the windows and the table.
constexpr View kViews[] = {{{0, 1.6f, -4}, {5, 0, 0}}, {{-7, 1.7f, -5.2f}, {12, 50, 0}}, {{4, 1.5f, 1}, {8, 20, 0}}};

// An open window, the level built from its assets and a camera; empty error when all went well.
struct House {
    Window window;
    Engine engine;
    GlRenderer* renderer = nullptr;
    Transform* camera = nullptr;
    std::string error;

    explicit House(int quality) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const DriverAllocations driver;
        WindowSettings settings;
        settings.vsync = false;
        if (!window.Open(settings, error)) return;
        renderer = &GlRenderer::Of(engine);
        if (!renderer->Initialize(error)) return;
        renderer->SetOutputSize(window.drawableWidth(), window.drawableHeight());
        // The preset's own scale: dynamic resolution would hide what drawing costs.
        std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
        for (QualityLevel& l : levels) l.dynamicResolution = false;
        QualitySettings::SetLevels(levels);
        QualitySettings::SetQualityLevel(quality);
        content::LevelLayout level;
        const AssetError problem = content::LevelLayout::Load("levels/testroom.json", level);
        if (problem.failed()) {
            error = problem.message;
            return;
        }
        level.Build();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        camera = &cam->transform();
        renderer->PrepareTextures();
        for (const View& v : kViews) Draw(v);   // GPU copies made, the shadow map drawn
    }
    ~House() {
        const DriverAllocations driver;
        if (renderer) renderer->Shutdown();
        window.Close();
    }
    void Draw(const View& v) {
        camera->SetPosition(v.at);
        camera->SetRotation(Quaternion::Euler(v.euler.x, v.euler.y, v.euler.z));
        renderer->Render();
        window.Swap();
        glFinish();   // the software rasteriser's work counts too
    }
};

void BM_HouseDraw(benchmark::State& state, int quality) {
    House house(quality);
    if (!house.error.empty()) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    const uint64_t before = bench::AllocationCount();
    size_t view = 0;
    for (auto _ : state) house.Draw(kViews[view++ % 3]);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    state.counters["draws"] = house.renderer->lastFrame().drawCalls;
    state.counters["triangles"] = house.renderer->lastFrame().triangles;
    state.counters["merged"] = house.renderer->lastFrame().mergedPieces;
    state.counters["scale"] = house.renderer->lastFrame().dynamicScale;
}

// Every texture the house's materials name, made afresh.
void BM_HouseTextures(benchmark::State& state) {
    content::MaterialLibrary library;
    if (content::MaterialLibrary::Load(content::MaterialLibrary::kAsset, library).failed()) {
        state.SkipWithError("materials.json does not load");
        return;
    }
    std::vector<std::string> names;
    for (const auto& [name, material] : library.materials)
        if (!material->textureName.empty()) names.push_back(material->textureName);
    for (auto _ : state)
        for (const std::string& name : names) benchmark::DoNotOptimize(content::ProceduralTextures::Make(name));
    state.counters["textures"] = static_cast<double>(names.size());
}

// A frame in which a static caster has moved, so the shadow map is drawn again (less the
// frame of BM_HouseDraw/testroom/High from the first view: the map's own cost).
void BM_HouseShadowMap(benchmark::State& state) {
    House house(2);
    if (!house.error.empty()) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    Transform& crate = house.engine.Find("CrateA")->transform();
    const Vector3 at = crate.position();
    int renders = house.renderer->shadowMapRenders();
    float nudge = 0.0f;
    for (auto _ : state) {
        nudge = nudge > 0.0f ? 0.0f : 0.001f;
        crate.SetPosition(at + Vector3{nudge, 0, 0});
        house.Draw(kViews[0]);
    }
    state.counters["mapDraws/frame"] = static_cast<double>(house.renderer->shadowMapRenders() - renders) /
                                       static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    // The presets are the game's own: Low is the first, High the last.
    benchmark::RegisterBenchmark("BM_HouseDraw/testroom/High", BM_HouseDraw, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_HouseDraw/testroom/Low", BM_HouseDraw, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_HouseTextures", BM_HouseTextures)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HouseShadowMap", BM_HouseShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
