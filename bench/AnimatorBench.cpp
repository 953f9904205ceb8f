// The animation step: 100 animators with two layers, looping clips with events sent by name,
// and parameters that game code changes every frame. The step must not touch the heap.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/assets/AssetReader.h"
#include "platform/core/Engine.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

// Times the animation step alone for a crowd of animators and checks that it really dispatches
// events. Each object pairs an Animator with a Receiver, and all animators share one controller
// parsed from the JSON text. Setup and one full engine step come first; then the counters are
// zeroed and the allocation count is read, so the figures cover only the loop. Each iteration sets
// parameters as game code would, then calls OnAnimation directly.
constexpr int kAnimators = 100;
constexpr float kDt = 1.0f / 60.0f;

// The kind of receiver clip events reach: a footstep counter and a sound by index.
class Receiver : public Component {
public:
    PLATFORM_MESSAGES
    int steps = 0;
    // A sum of the indexes received, not a number of calls: one Idle event adds 2, one Lowered
    // event adds 1.
    int sounds = 0;
    void PlayFootStepSound() { ++steps; }
    void ReloadSound(int index) { sounds += index; }
};

const MessageTable& Receiver::Messages() {
    // Built once, on the first call, and returned by reference afterwards. The names must match
    // the "call" strings in kController.
    static const MessageTable table = MessageTable()
                                          .Add("PlayFootStepSound", &Receiver::PlayFootStepSound)
                                          .Add("ReloadSound", &Receiver::ReloadSound);
    return table;
}

// Fire does not loop and leaves at exit time 1.0. Even at the slowest speed, 0.8, its 0.25 s take
// about 0.31 s, so it is over before the next shot a second later.
const char* const kController = R"({
  "parameters": {
    "walk": {"type": "bool"},
    "speed": {"type": "float"},
    "shoot": {"type": "trigger"}
  },
  "layers": [
    {"name": "Base", "states": {
      "Idle": {"length": 1.0, "loop": true, "events": [
        {"time": 0.2, "call": "PlayFootStepSound"}, {"time": 0.7, "call": "ReloadSound", "int": 2}]},
      "Walk": {"length": 0.5, "loop": true, "events": [
        {"time": 0.1, "call": "PlayFootStepSound"}, {"time": 0.35, "call": "PlayFootStepSound"}]}
    }, "transitions": [
      {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "walk", "mode": "true"}]},
      {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "walk", "mode": "false"}]}
    ]},
    {"name": "Aim", "weight": 0.5, "states": {
      "Lowered": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "call": "ReloadSound", "int": 1}]},
      "Fire": {"length": 0.25, "events": [{"time": 0.05, "call": "PlayFootStepSound"}]}
    }, "transitions": [
      {"from": "any", "to": "Fire", "conditions": [{"parameter": "shoot", "mode": "trigger"}]},
      {"from": "Fire", "to": "Lowered", "exitTime": 1.0}
    ]}
  ]
})";

void BM_AnimatorUpdate(benchmark::State& state) {
    Engine engine;
    auto controller = std::make_shared<AnimatorController>();
    if (AnimatorController::Read(AssetReader::FromString(kController, "bench.json"), *controller).failed()) {
        state.SkipWithError("bad benchmark controller");
        return;
    }
    std::vector<Animator*> animators;
    std::vector<Receiver*> receivers;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject* o = GameObject::Create("character");
        receivers.push_back(o->AddComponent<Receiver>());
        Animator* a = o->AddComponent<Animator>();
        a->SetController(controller);
        // Runs from 0.8 for the first animator to 1.196 for the last.
        a->speed = 0.8f + 0.004f * static_cast<float>(i);  // spread the events over frames
        animators.push_back(a);
    }
    Animation& animation = Animation::Of(engine);
    engine.Step(kDt);
    for (Receiver* r : receivers) r->steps = r->sounds = 0;

    uint64_t frame = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // Game code's part of a frame: walk toggles every half second, a shot every second.
        ++frame;
        // Frames 1 to 29 give false, 30 to 59 true, 60 to 89 false again.
        const bool walk = (frame / 30) % 2 == 1;
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i];
            a->SetBool("walk", walk);
            a->SetLayerWeight(1, walk ? 1.0f : 0.5f);
            // Adding i staggers the shots: animator 0 fires on frame 60, animator 1 on frame 59.
            // With 100 animators over 60 slots, one or two fire each frame.
            if ((frame + i) % 60 == 0) a->SetTrigger("shoot");
        }
        animation.OnAnimation(kDt);
    }
    const uint64_t allocations = bench::AllocationCount() - before;
    // Rate and invert together give seconds per animator: a 50 us iteration over 100 animators
    // reads as 500n.
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(kAnimators), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    // Proof that events were sent: footsteps received per frame over all animators.
    double steps = 0;
    for (const Receiver* r : receivers) steps += r->steps;
    state.counters["events_per_frame"] =
        steps / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_AnimatorUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
