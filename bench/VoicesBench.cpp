// What the spoken lines cost: every line of every set synthesized into an empty cache (a first
// run on a machine), a mission's voices loaded from a warm cache (every later scene load), and
// the frames while captioned lines play and their subtitles show (nothing made, nothing
// allocated).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "content/VoiceLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SpeechSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SubtitleView.h"
#include "support/AllocCounter.h"

namespace {

namespace fs = std::filesystem;
using content::VoiceLibrary;

// A cache directory of the benchmark's own, never the user's.
class ScratchCache {
public:
    ScratchCache() {
        char pattern[] = "/tmp/roomclear-voices-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        dir_ = made ? made : "";
        setenv("ROOMCLEAR_CACHE_DIR", dir_.c_str(), 1);
        platform::SpeechSynth::Instance().SetEnabled(true);
    }
    ~ScratchCache() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void Empty() const {
        std::error_code ignored;
        fs::remove_all(fs::path(dir_) / "voices", ignored);
    }

private:
    std::string dir_;
};

void BM_SpeakEveryLineIntoAnEmptyCache(benchmark::State& state) {
    const ScratchCache cache;
    VoiceLibrary& library = VoiceLibrary::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        cache.Empty();
        library.Reset();
        state.ResumeTiming();
        library.MakeAll();
    }
    state.counters["lines"] = static_cast<double>(library.lines().size());
    state.counters["spoken"] = static_cast<double>(library.synthesized());
    library.Reset();
}
BENCHMARK(BM_SpeakEveryLineIntoAnEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_LoadEveryVoiceFromAWarmCache(benchmark::State& state) {
    const ScratchCache cache;
    VoiceLibrary& library = VoiceLibrary::Instance();
    library.Reset();
    library.MakeAll();
    for (auto _ : state) {
        library.Reset();
        library.MakeAll();
    }
    state.counters["hits"] = static_cast<double>(library.cacheHits());
    state.counters["spoken"] = static_cast<double>(library.synthesized());
    library.Reset();
}
BENCHMARK(BM_LoadEveryVoiceFromAWarmCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// A mixer that hears nothing: the frame's own work is what is measured.
class SilentMixer final : public platform::AudioMixer {
public:
    void StartVoice(const platform::VoiceStart&) override {}
    void StopVoice(uint32_t, bool) override {}
};

void BM_FramesWhileLinesSpeak(benchmark::State& state) {
    const ScratchCache cache;
    VoiceLibrary& library = VoiceLibrary::Instance();
    library.Reset();
    const platform::AudioClipPtr lines[] = {library.Clip("swat_copy"), library.Clip("radio_roger"),
                                            library.Clip("shout_hands_up"), library.Clip("order_follow_me")};
    platform::Engine engine;
    platform::AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
    platform::GameObject* hud = platform::GameObject::Create("HUD");
    hud->AddComponent<platform::Canvas>();
    hud->AddComponent<platform::RectTransform>()->Stretch();
    platform::GameObject* rows = platform::GameObject::Create("Subtitles");
    rows->transform().SetParent(&hud->transform(), false);
    rows->AddComponent<platform::RectTransform>()->Place({0.5f, 0.0f}, {900.0f, 96.0f}, {0.0f, 150.0f});
    rows->AddComponent<platform::SubtitleView>()->BuildRows(900.0f, 32.0f, 20);
    platform::AudioSource* voice = platform::GameObject::Create("Voice")->AddComponent<platform::AudioSource>();
    voice->playOnAwake = false;
    // One round of every line first: the rows have shown each line and the UI its bands.
    for (int i = 0; i < 600; ++i) {
        if (i % 15 == 0) voice->PlayOneShot(lines[(i / 15) % 4], 1.0f);
        engine.Step(1.0f / 60.0f);
    }

    uint64_t frames = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // A new line every quarter second: the rows fill, scroll and empty.
        if (frames % 15 == 0) voice->PlayOneShot(lines[(frames / 15) % 4], 1.0f);
        engine.Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    library.Reset();
}
BENCHMARK(BM_FramesWhileLinesSpeak)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
