// The mission player's whole frame in the furnished test room: the per-frame driver with touch
// look and the joystick, the mover sliding through the room, the stance and footstep sequences
// it starts, the sway and both bobs. Once running it must not touch the heap.
#include <benchmark/benchmark.h>

#include "support/TestRoomMission.h"

using namespace platform;

namespace {

void BM_PlayerFrame(benchmark::State& state) {
    bench::TestRoomMission mission;
    if (!mission.player) {
        state.SkipWithError(mission.error.empty() ? "no player in scene 0" : mission.error.c_str());
        return;
    }
    // Warm up: every sequence kind has run, the free lists and buffers have their size.
    for (int i = 0; i < 6000; ++i) mission.Frame();
    const Vector3 start = mission.player->transform().position();

    // Counted around each frame alone, so the benchmark library's own bookkeeping is left out.
    uint64_t allocs = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        mission.Frame();
        allocs += bench::Allocations() - before;
        ++frames;
    }
    const Vector3 end = mission.player->transform().position();
    if (frames > 600 && Vector3::Distance(start, end) < 0.01f) state.SkipWithError("the player did not move");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
