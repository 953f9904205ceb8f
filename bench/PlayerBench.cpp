// The mission player's whole frame in the furnished test room: the per-frame driver with touch
// look and the joystick, the mover sliding through the room, the stance and footstep sequences
// it starts, the sway and both bobs. Once running it must not touch the heap.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/PlayerPrefab.h"
#include "content/SceneTable.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "suspects/MyExplosion.h"
#include "support/TestRoomMission.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;

using bench::Allocations;
using bench::Hands;
using bench::SilentMixer;

// The desktop player: W held with Shift now and then, the mouse sweeping, and the crouch, peek,
// aim and jump keys tapped, all read through the game's action bindings. The shout (V) is left
// out: its volume growing to full size allocates in the physics step, which is not the input's
// cost.
class Keys final : public InputSource {
public:
    void Poll(InputService& input) override {
        ++frame_;
        const float s = static_cast<float>(frame_);
        if (frame_ == 1) input.SetKey(KeyCode::W, true);
        input.SetKey(KeyCode::LeftShift, frame_ % 240 < 60);
        input.AddMouseMotion({40.0f * std::sin(s * 0.02f), 0.0f});
        Tap(input, KeyCode::C, 400, 100);
        Tap(input, KeyCode::Q, 300, 150);
        Tap(input, KeyCode::Space, 700, 350);
        input.SetMouseButton(1, frame_ % 500 == 250);
    }

private:
    void Tap(InputService& input, KeyCode key, uint64_t period, uint64_t at) const {
        if (frame_ % period == at) input.SetKey(key, true);
        if (frame_ % period == at + 1) input.SetKey(key, false);
    }
    uint64_t frame_ = 0;
};

struct Mission {
    Engine engine;
    Player* player = nullptr;
    uint64_t frame = 0;
    bool desktop = false;
    std::string error;

    explicit Mission(ControlScheme scheme = ControlScheme::Touch, bool alone = false)
        : desktop(scheme == ControlScheme::Desktop) {
        Random::InitState(3);
        content::SceneTable::RegisterAll(engine.scenes());
        InputService& input = InputService::Of(engine);
        input.SetControlScheme(scheme);
        if (desktop) input.AddSource(std::make_unique<Keys>());
        else input.AddSource(std::make_unique<Hands>());
        AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
        if (!engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) return;
        if (GameObject* body = GameObject::FindWithTag("Player")) player = body->GetComponent<Player>();
        if (alone) {
            // The room with its doors and no one else: the suspects leave before the first frame.
            std::vector<GameObject*> suspects;
            GameObject::FindGameObjectsWithTag("enemy", suspects);
            for (GameObject* suspect : suspects) Destroy(suspect);
        }
    }

    // One frame, with the player's buttons pressed now and then as a player would.
    void Frame() {
        ++frame;
        if (desktop) {
            engine.Step(kDt);
            return;
        }
        if (frame % 240 == 0) player->RunningTrue();
        if (frame % 400 == 100) player->CrouchMobile();
        if (frame % 300 == 150) player->PeekLeftMobile();
        if (frame % 500 == 250) player->AimMobile();
        if (frame % 700 == 350) player->JumpMobile();
        engine.Step(kDt);
    }
};

void RunPlayerFrames(benchmark::State& state, ControlScheme scheme, bool alone = false) {
    Mission mission(scheme, alone);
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
        const uint64_t before = Allocations();
        mission.Frame();
        allocs += Allocations() - before;
        ++frames;
    }
    const Vector3 end = mission.player->transform().position();
    if (frames > 600 && Vector3::Distance(start, end) < 0.01f) state.SkipWithError("the player did not move");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
}
void BM_PlayerFrame(benchmark::State& state) { RunPlayerFrames(state, ControlScheme::Touch); }
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the suspects gone: what the player and the room cost by themselves.
void BM_PlayerFrameAlone(benchmark::State& state) { RunPlayerFrames(state, ControlScheme::Touch, true); }
BENCHMARK(BM_PlayerFrameAlone)->Unit(benchmark::kMicrosecond);

void BM_PlayerDesktopFrame(benchmark::State& state) { RunPlayerFrames(state, ControlScheme::Desktop); }
BENCHMARK(BM_PlayerDesktopFrame)->Unit(benchmark::kMicrosecond);

// The same frame while the kit cycles: rounds spent, a switch reload, a drop reload, a switch to
// the shell-fed shotgun and its shell reload, a switch to a grenade and a throw, a chemical light,
// and back to the rifle, each reload booked by the arms' clip events. The rounds are spent by
// hand, as the trigger would, and the counts refilled at the start of each cycle. A thrown
// grenade is taken away two seconds after it left the hand, as a real one goes off and is gone.
struct ArmedCycle {
    static constexpr uint64_t kPeriod = 1200;
    bool throws = true;   // /0 leaves the grenade in the hand: the kit's own cost, without a body in flight

    void Act(Engine& engine, Player& p, uint64_t frame) {
        if (frame % kPeriod == 1100)
            for (const auto& object : engine.objects())
                if (object->name.ends_with("(thrown)") || object->GetComponent<MyExplosion>()) Destroy(object.get());
        Gun* gun = p.currentGun.get();
        if (!gun) return;
        switch (frame % kPeriod) {
        case 0:
            for (int& rounds : gun->mags) rounds = gun->magazineSize;
            gun->mags.resize(std::min<size_t>(gun->mags.size(), 4));
            while (gun->mags.size() < 4) gun->mags.push_back(gun->magazineSize);  // within its capacity
            gun->index = 0;
            gun->mags[0] -= 7;
            p.MagSwitch();
            break;
        case 200:
            if (!gun->mags.empty()) gun->mags[static_cast<size_t>(gun->index)] -= 5;
            p.MagDrop();
            break;
        case 400: p.ChangeWeapon(2); break;
        case 480:
            gun->shotGunHoldAmmo = std::max(0, gun->shotGunHoldAmmo - 2);
            gun->shotGunTotalAmmo = gun->magazineSize * gun->noOfmags;
            p.MagSwitch();
            break;
        case 700: p.ChangeWeapon(3); break;
        case 780:
            gun->grenadeCount = 3;
            if (throws) p.GrenadeThrowStart();
            break;
        case 900:
            p.ChemLightDrop();
            break;
        case 1000: p.ChangeWeapon(0); break;
        default: break;
        }
    }
};

void BM_PlayerFrameArmed(benchmark::State& state) {
    Mission mission;
    if (!mission.player) {
        state.SkipWithError(mission.error.empty() ? "no player in scene 0" : mission.error.c_str());
        return;
    }
    ArmedCycle cycle;
    cycle.throws = state.range(0) != 0;
    const auto frame = [&] {
        cycle.Act(mission.engine, *mission.player, mission.frame);
        mission.Frame();
    };
    for (int i = 0; i < 6000; ++i) frame();
    uint64_t allocs = 0;
    uint64_t cloneAllocs = 0;
    uint64_t frames = 0;
    int reloadsBooked = 0;
    for (auto _ : state) {
        const bool wasReloading = mission.player->reloading;
        const size_t objects = mission.engine.objectCount();
        const uint64_t before = Allocations();
        frame();
        const uint64_t made = Allocations() - before;
        // A frame that clones a template (the grenade leaving the hand, a chemical light) makes a
        // new object tree: its allocations are counted apart.
        if (mission.engine.objectCount() > objects)
            cloneAllocs += made;
        else
            allocs += made;
        if (wasReloading && !mission.player->reloading) ++reloadsBooked;
        ++frames;
    }
    if (frames > 2 * ArmedCycle::kPeriod && reloadsBooked == 0) state.SkipWithError("no reload was booked");
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
    state.counters["clone_allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(cloneAllocs) / static_cast<double>(frames) : 0.0);
}
BENCHMARK(BM_PlayerFrameArmed)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The read-outs of a scene's HUD following vitals that change every frame (a sprint draining
// stamina, bleeding), as the player's LateUpdate refreshes them.
void BM_HudReadOutRefresh(benchmark::State& state) {
    Mission mission;
    if (!mission.player || !mission.player->staminaText || !mission.player->healthText) {
        state.SkipWithError("no HUD read-outs in scene 0");
        return;
    }
    Player& player = *mission.player;
    uint64_t allocs = 0;
    uint64_t refreshes = 0;
    for (auto _ : state) {
        player.stamina = static_cast<float>(refreshes % 101);
        player.health = 100.0f - static_cast<float>(refreshes % 97);
        const uint64_t before = Allocations();
        player.UpdateUi();
        allocs += Allocations() - before;
        ++refreshes;
        benchmark::DoNotOptimize(player.staminaText->text.data());
    }
    if (player.staminaText->text != std::to_string(static_cast<int>(player.stamina)))
        state.SkipWithError("the stamina label does not show its value");
    state.counters["allocs_per_refresh"] =
        benchmark::Counter(refreshes ? static_cast<double>(allocs) / static_cast<double>(refreshes) : 0.0);
}
BENCHMARK(BM_HudReadOutRefresh)->Unit(benchmark::kNanosecond);

// Reading and checking the player prefab with its weapon and controllers, then writing its
// values into a player: the load-time cost of the editor values (never paid in a frame).
void BM_LoadPlayerPrefab(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        content::PlayerPrefab prefab;
        const AssetError error = content::PlayerPrefab::Load("prefabs/player.json", prefab);
        if (error.failed()) {
            state.SkipWithError(error.message.c_str());
            return;
        }
        Player player;
        prefab.ApplyTo(player);
        benchmark::DoNotOptimize(player.walkSpeed);
    }
}
BENCHMARK(BM_LoadPlayerPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
