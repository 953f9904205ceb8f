#pragma once

// The furnished test room with the mission player driven by touch, as the player and cast
// benchmarks run it, and an allocation count that includes Bullet's own allocator.
#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/SceneTable.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "player/Player.h"
#include "support/AllocCounter.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60.0f;

// Bullet allocates through its own hook, not operator new: count those too.
inline std::atomic<uint64_t> g_bulletAllocations{0};
inline void* CountedBulletAlloc(size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void CountedBulletFree(void* p) { std::free(p); }
// Set before main, ahead of any Bullet allocation (one freed by the other allocator would crash).
inline const struct BulletAllocationHook {
    BulletAllocationHook() { btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree); }
} g_bulletAllocationHook;

inline uint64_t Allocations() { return AllocationCount() + g_bulletAllocations.load(std::memory_order_relaxed); }

// Plays nothing and remembers nothing: the recording mixer of headless runs keeps a log of
// every play, which is not the player's cost.
class SilentMixer final : public platform::AudioMixer {
public:
    void StartVoice(const platform::VoiceStart&) override {}
    void StopVoice(uint32_t, bool) override {}
};

// A thumb on the stick pushing forward and a little sideways, and a finger on the right half
// sweeping back and forth: the player walks in wide curves round the room, hitting the walls
// and the furniture.
class Hands final : public platform::InputSource {
public:
    void Poll(platform::InputService& input) override {
        ++frame_;
        const float s = static_cast<float>(frame_);
        if (frame_ == 1) {
            input.TouchDown(0, {220, 200});
            input.TouchDown(1, {900, 420});
            return;
        }
        input.TouchMove(0, {220.0f + 40.0f * std::sin(s * 0.01f), 280.0f});
        // Mostly moving, now and then still, so both look phases are exercised.
        if (frame_ % 90 < 80) input.TouchMove(1, {900.0f + 120.0f * std::sin(s * 0.05f), 420.0f});
    }

private:
    uint64_t frame_ = 0;
};

struct TestRoomMission {
    platform::Engine engine;
    Player* player = nullptr;
    uint64_t frame = 0;
    std::string error;

    TestRoomMission() {
        platform::Random::InitState(3);
        content::SceneTable::RegisterAll(engine.scenes());
        platform::InputService& input = platform::InputService::Of(engine);
        input.SetControlScheme(platform::ControlScheme::Touch);
        input.AddSource(std::make_unique<Hands>());
        platform::AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
        if (!engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) return;
        if (platform::GameObject* body = platform::GameObject::FindWithTag("Player"))
            player = body->GetComponent<Player>();
    }

    // One frame, with the player's buttons pressed now and then as a player would.
    void Frame() {
        ++frame;
        if (frame % 240 == 0) player->RunningTrue();
        if (frame % 400 == 100) player->CrouchMobile();
        if (frame % 300 == 150) player->PeekLeftMobile();
        if (frame % 500 == 250) player->AimMobile();
        if (frame % 700 == 350) player->JumpMobile();
        engine.Step(kFrame);
    }
};

}  // namespace bench
