// A dressed house on Mesa's software rasteriser: drawing only (no game frame), three busy views
// of the test room (or of the levels named with --house=NAME) at 1280 x 720 on the High and Low
// presets, with draw calls, triangles and the rasteriser's CPU time as counters; the procedural
// textures of a whole house; and the sun's shadow map drawn again. Allocations per frame are
// counted: none once running.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelLayout.h"
#include "content/MaterialLibrary.h"
#include "content/ProceduralTextures.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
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
// The test room's: from the player's start, from a corner across the room, and at the windows
// and the table.
constexpr View kTestRoomViews[] = {{{0, 1.6f, -4}, {5, 0, 0}}, {{-7, 1.7f, -5.2f}, {12, 50, 0}}, {{4, 1.5f, 1}, {8, 20, 0}}};

// Another house's: from the player's start as the player faces, and from under its first and
// last lamps (rooms apart) looking towards the middle of the house; without lamps, the player's
// start turned a third and two thirds of the way round.
std::array<View, 3> ViewsOf(const content::LevelLayout& level) {
    const Vector3 eye = level.playerStart + Vector3{0, 1.6f, 0};
    std::array<View, 3> views{{{eye, {5, level.playerYaw, 0}}, {eye, {5, level.playerYaw + 120, 0}},
                               {eye, {5, level.playerYaw + 240, 0}}}};
    if (level.lamps.empty() || level.solids.empty()) return views;
    Vector3 lo = level.solids.front().position, hi = lo;
    for (const content::LevelLayout::Solid& s : level.solids) {
        lo = Vector3::Min(lo, s.position - s.size * 0.5f);
        hi = Vector3::Max(hi, s.position + s.size * 0.5f);
    }
    const Vector3 middle = (lo + hi) * 0.5f;
    const content::LevelLayout::Lamp* lamps[] = {&level.lamps.front(), &level.lamps.back()};
    for (size_t i = 0; i < 2; ++i) {
        const Vector3 at{lamps[i]->position.x, eye.y, lamps[i]->position.z};
        const float yaw = std::atan2(middle.x - at.x, middle.z - at.z) * Mathf::Rad2Deg;
        views[i + 1] = {at, {10, yaw, 0}};
    }
    return views;
}

// An open window, the level built from its assets and a camera; empty error when all went well.
struct House {
    Window window;
    Engine engine;
    GlRenderer* renderer = nullptr;
    Transform* camera = nullptr;
    std::array<View, 3> views{};
    std::string error;

    House(const std::string& layout, int quality) {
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
        const AssetError problem = content::LevelLayout::Load("levels/" + layout + ".json", level);
        if (problem.failed()) {
            error = problem.message;
            return;
        }
        if (layout == "testroom")
            std::copy(std::begin(kTestRoomViews), std::end(kTestRoomViews), views.begin());
        else
            views = ViewsOf(level);
        level.Build();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        camera = &cam->transform();
        renderer->PrepareTextures();
        for (const View& v : views) Draw(v);   // GPU copies made, the shadow map drawn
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

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_HouseDraw(benchmark::State& state, const std::string& layout, int quality) {
    House house(layout, quality);
    if (!house.error.empty()) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    const uint64_t before = bench::AllocationCount();
    const double cpuBefore = ProcessCpuMs();
    size_t view = 0;
    for (auto _ : state) house.Draw(house.views[view++ % 3]);
    const double cpuMs = ProcessCpuMs() - cpuBefore;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                        static_cast<double>(state.iterations()));
    // The work of every rasteriser thread, which a busy machine stretches less than the clock.
    state.counters["cpu_ms/frame"] = cpuMs / static_cast<double>(state.iterations());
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
    House house("testroom", 2);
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
        house.Draw(house.views[0]);
    }
    state.counters["mapDraws/frame"] = static_cast<double>(house.renderer->shadowMapRenders() - renders) /
                                       static_cast<double>(state.iterations());
}

// `--house=NAME` (again for more) draws assets/levels/NAME.json instead of the test room.
std::vector<std::string> TakeHouses(int& argc, char** argv) {
    std::vector<std::string> houses;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--house=", 0) == 0)
            houses.push_back(arg.substr(8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (houses.empty()) houses.push_back("testroom");
    return houses;
}

bool PlainName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> houses = TakeHouses(argc, argv);
    // The presets are the game's own: Low is the first, High the last.
    for (const std::string& house : houses) {
        // A name, not a path: the level is always one of assets/levels.
        if (!PlainName(house)) {
            std::fprintf(stderr, "HouseBench: --house=%s: a level's name (letters, digits, - and _)\n", house.c_str());
            return 2;
        }
        for (const auto& [preset, index] : {std::pair{"High", 2}, std::pair{"Low", 0}})
            benchmark::RegisterBenchmark(("BM_HouseDraw/" + house + "/" + preset).c_str(),
                                         [house, index = index](benchmark::State& state) { BM_HouseDraw(state, house, index); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_HouseTextures", BM_HouseTextures)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HouseShadowMap", BM_HouseShadowMap)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
