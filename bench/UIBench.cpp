// The UI's per-touch cost: hit testing a screen of 200 elements, routing a tap through to a
// button, and the once-a-frame layout snapshot those use. None of it may touch the heap.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

constexpr int kPanels = 20;
constexpr int kButtonsPerPanel = 8;   // 20 panels, 160 buttons and 20 labels: 200 elements

// A HUD-like screen: a grid of panels, each with a 3 x 3 block of eight buttons, one labelled.
struct Screenful {
    Engine engine;
    std::vector<Vector2> points;
    int clicks = 0;

    Screenful() {
        Screen::SetSize(1280, 720);
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        Canvas* canvas = canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {1280, 720};
        for (int p = 0; p < kPanels; ++p) {
            GameObject* panel = GameObject::Create("panel");
            panel->transform().SetParent(&canvasObject->transform(), false);
            RectTransform* pr = panel->AddComponent<RectTransform>();
            pr->Place({0, 0}, {240, 170}, {10.0f + static_cast<float>(p % 5) * 255.0f, 10.0f + static_cast<float>(p / 5) * 178.0f});
            panel->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
            for (int b = 0; b < kButtonsPerPanel; ++b) {
                GameObject* button = GameObject::Create("button");
                button->transform().SetParent(&panel->transform(), false);
                RectTransform* br = button->AddComponent<RectTransform>();
                br->Place({0, 0}, {70, 48}, {8.0f + static_cast<float>(b % 3) * 78.0f, 8.0f + static_cast<float>(b / 3) * 54.0f});
                button->AddComponent<Image>();
                button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
                if (b == 4) {
                    GameObject* label = GameObject::Create("label");
                    label->transform().SetParent(&button->transform(), false);
                    label->AddComponent<RectTransform>()->Stretch();
                    label->AddComponent<Text>()->text = "OK";
                }
            }
        }
        // Points spread over the whole screen: on buttons, on panels between them, and on
        // empty screen, where a hit test has to look at everything.
        uint32_t seed = 12345;
        for (int i = 0; i < 1024; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const float x = static_cast<float>(seed >> 8 & 0xffff) / 65535.0f * 1280.0f;
            seed = seed * 1664525u + 1013904223u;
            const float y = static_cast<float>(seed >> 8 & 0xffff) / 65535.0f * 720.0f;
            points.push_back({x, y});
        }
        engine.Step(1.0f / 60.0f);
        UISystem::Of(engine).RefreshLayout();
    }
};

void BM_UIHitTest(benchmark::State& state) {
    Screenful screen;
    UISystem& ui = UISystem::Of(screen.engine);
    size_t i = 0;
    int hits = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        Graphic* g = ui.Raycast(screen.points[i++ & 1023]);
        hits += g != nullptr;
        benchmark::DoNotOptimize(g);
    }
    const uint64_t allocs = bench::AllocationCount() - before;
    state.counters["elements"] = static_cast<double>(ui.graphicCount());
    state.counters["allocs_per_touch"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kNanosecond);

// A whole tap as the input delivers it: down, then up at the same place, with the clicks.
void BM_UITapRouting(benchmark::State& state) {
    Screenful screen;
    UISystem& ui = UISystem::Of(screen.engine);
    size_t i = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        const Vector2 p = screen.points[i++ & 1023];
        ui.PointerDown(0, p);
        ui.PointerUp(0, p);
    }
    const uint64_t allocs = bench::AllocationCount() - before;
    benchmark::DoNotOptimize(screen.clicks);
    state.counters["allocs_per_tap"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UITapRouting)->Unit(benchmark::kNanosecond);

// The layout snapshot, taken at most once a frame, at the frame's first hit test.
void BM_UILayoutSnapshot(benchmark::State& state) {
    Screenful screen;
    UISystem& ui = UISystem::Of(screen.engine);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) ui.RefreshLayout();
    const uint64_t allocs = bench::AllocationCount() - before;
    state.counters["allocs_per_snapshot"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UILayoutSnapshot)->Unit(benchmark::kMicrosecond);

// A steady frame of 32 sources with footsteps starting and ending: the audio system's own
// per-frame work on the recording mixer (which keeps its log, bounded, as it would headless).
void BM_AudioFrame(benchmark::State& state) {
    Engine engine;
    AudioSystem& audio = AudioSystem::Of(engine);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        AudioSource* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->clip = AudioClip::Placeholder("loop", 1.0f);
        s->loop = true;
        s->Play();
        sources.push_back(s);
    }
    const AudioClipPtr step = AudioClip::Placeholder("step", 0.25f);
    int frame = 0;
    for (auto _ : state) {
        if (frame % 8 == 0) sources[static_cast<size_t>(frame / 8 % 32)]->PlayOneShot(step, 0.5f);
        engine.Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["voices"] = static_cast<double>(audio.voiceCount());
}
BENCHMARK(BM_AudioFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
