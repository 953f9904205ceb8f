// A dressed house on Mesa's software rasteriser: drawing only (no game frame), three busy views
// of the test room and of each mission house at 1280 x 720 on the High and Low presets, with
// draw calls and triangles as counters; the procedural textures of a whole house; the sun's
// shadow map drawn again; and what building and baking each mission house costs.
// Allocations per frame are counted: none once running.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "content/DoorLayout.h"
#include "content/LevelLayout.h"
#include "content/MaterialLibrary.h"
#include "content/ProceduralTextures.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/Navigation.h"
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
// The suburb: the front from the start, the living room towards the hall, the kitchen.
constexpr View kSuburbViews[] = {
    {{8.6f, 1.6f, -3.4f}, {5, 0, 0}}, {{0.8f, 1.6f, 5.2f}, {10, 135, 0}}, {{15.3f, 1.6f, 5.3f}, {12, 225, 0}}};
// The hospital: down the corridor, across the east ward, the reception from its corner.
constexpr View kHospitalViews[] = {
    {{8.8f, 1.6f, 9.0f}, {3, 90, 0}}, {{39.2f, 1.6f, 11.4f}, {10, 290, 0}}, {{0.8f, 1.6f, 0.8f}, {8, 35, 0}}};

struct Layout {
    const char* level;
    const View* views;
};
constexpr Layout kTestRoom{"levels/testroom.json", kViews};
constexpr Layout kSuburb{"levels/suburb.json", kSuburbViews};
constexpr Layout kHospital{"levels/hospital.json", kHospitalViews};

// An open window, the level built from its assets and a camera; empty error when all went well.
struct House {
    Window window;
    Engine engine;
    GlRenderer* renderer = nullptr;
    Transform* camera = nullptr;
    std::string error;

    const View* views = kViews;

    explicit House(int quality, const Layout& layout = kTestRoom) : views(layout.views) {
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
        const AssetError problem = content::LevelLayout::Load(layout.level, level);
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
        for (int i = 0; i < 3; ++i) Draw(views[i]);   // GPU copies made, the shadow map drawn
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

void BM_HouseDraw(benchmark::State& state, int quality, const Layout* layout) {
    House house(quality, *layout);
    if (!house.error.empty()) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    const uint64_t before = bench::AllocationCount();
    size_t view = 0;
    for (auto _ : state) house.Draw(house.views[view++ % 3]);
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

// A mission house made from its files: the layout and its doors' file read, the level's objects
// built and the navmesh baked, in a fresh engine each time (no window: drawing is not timed).
void BM_HouseBuild(benchmark::State& state, const char* levelFile, const char* doorsFile) {
    for (auto _ : state) {
        Engine engine;
        content::LevelLayout level;
        content::DoorLayout doors;
        if (content::LevelLayout::Load(levelFile, level).failed() || content::DoorLayout::Load(doorsFile, level, doors).failed()) {
            state.SkipWithError("the house does not load");
            return;
        }
        doors.ApplyTo(level);
        {
            const ActivationBatch batch(engine);
            level.Build();
        }
        if (!Navigation::Of(engine).Bake()) state.SkipWithError("the house does not bake");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The presets are the game's own: Low is the first, High the last.
    for (const auto& [name, layout] : {std::pair{"testroom", &kTestRoom}, {"suburb", &kSuburb}, {"hospital", &kHospital}}) {
        const std::string base = std::string("BM_HouseDraw/") + name;
        benchmark::RegisterBenchmark((base + "/High").c_str(), BM_HouseDraw, 2, layout)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((base + "/Low").c_str(), BM_HouseDraw, 0, layout)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_HouseBuild/suburb", BM_HouseBuild, "levels/suburb.json", "levels/suburb-doors.json")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HouseBuild/hospital", BM_HouseBuild, "levels/hospital.json", "levels/hospital-doors.json")
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HouseTextures", BM_HouseTextures)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HouseShadowMap", BM_HouseShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
