// Doors built from the shipped prefab, swinging in a running scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "content/DoorPrefab.h"
#include "interaction/DoorMain.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"

namespace {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;

// Plays nothing and keeps no log of its plays, so that only the frame's own work is counted.
class SilentMixer final : public AudioMixer {
public:
    void StartVoice(const VoiceStart&) override {}
    void StopVoice(uint32_t, bool) override {}
};

// A dozen doors opening and shutting over and over, with rests between the swings (the kick's
// wait, the frame between one motion's end and the next one's start): the leaves and their
// triggers come to rest and move again, and nothing of it touches the heap once running.
TEST(DoorPrefab, DoorsSwingingAndRestingAllocateNothingOnceRunning) {
    Engine engine;
    PhysicsWorld::Of(engine);
    AudioSystem::Of(engine).SetMixer(std::make_unique<SilentMixer>());
    content::DoorPrefab prefab;
    const AssetError problem = content::DoorPrefab::Load("prefabs/door.json", prefab);
    ASSERT_FALSE(problem.failed()) << problem.message;
    GameObject* body = GameObject::Create("player");
    body->SetActive(false);
    Player* player = body->AddComponent<Player>();
    std::vector<DoorMain*> doors;
    for (int i = 0; i < 12; ++i) {
        content::DoorPrefab::Placement p;
        p.name = "Door" + std::to_string(i);
        p.position = {6.0f * static_cast<float>(i % 4), 0.0f, 6.0f * static_cast<float>(i / 4)};
        p.doorAxis = i % 2 ? DoorAxis::x : DoorAxis::z;
        doors.push_back(prefab.Build(p, *player, nullptr));
    }
    int swings = 0;
    auto frame = [&] {
        for (size_t i = 0; i < doors.size(); ++i) {
            DoorMain& d = *doors[i];
            if (!d.canInteractDoor) continue;
            ++swings;
            if (!d.closed) d.StartSequence(d.DoorCloseMotion());
            else if (i % 3 == 0) d.StartSequence(d.PlayerBreachDoor(i % 2 == 0));
            else d.StartSequence(d.AIOpenDoor(i % 2 == 0));
        }
        engine.Step(kDt);
    };
    for (int i = 0; i < 600; ++i) frame();
    const int swungBefore = swings;
    const uint64_t before = content_test::AllocationCount();
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_EQ(content_test::AllocationCount() - before, 0u);
    EXPECT_GT(swings - swungBefore, 60) << "every door swung several times while counted";
}

}  // namespace
