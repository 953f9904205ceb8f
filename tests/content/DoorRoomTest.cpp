// The test room's doors built from the real assets: what the look and shot rays meet on each
// door from both sides, the rooms joined by the doorways' links, and the door actions and the
// under-door view played by scripted input.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/SceneTable.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "platform/audio/AudioSource.h"
#include "interaction/HandleInteraction.h"
#include "interaction/Interactable.h"
#include "interaction/UDC.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/PositionHolder.h"

namespace {

using platform::GameObject;
using platform::Vector3;

constexpr float kDt = 1.0f / 60.0f;
const char* const kDoors[] = {"DoorPlain", "DoorLocked", "DoorTurned"};

struct DoorRoom : ::testing::Test {
    DoorRoom() {
        platform::InputService::Of(engine).SetControlScheme(platform::ControlScheme::Desktop);
        content::SceneTable::RegisterAll(engine.scenes());
        built = engine.LoadSceneNow(content::SceneTable::kTestRoom, error);
        if (GameObject* root = engine.FindWithTag("Player")) player = root->GetComponent<Player>();
    }
    void SetUp() override {
        ASSERT_TRUE(built) << error;
        ASSERT_NE(player, nullptr);
        Step(2);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    void Play(const std::string& script) {
        auto source = std::make_unique<platform::ScriptedInputSource>();
        const platform::AssetError problem = source->LoadText(script, "test script");
        ASSERT_TRUE(problem.ok()) << problem.message;
        platform::InputService::Of(engine).AddSource(std::move(source));
    }
    // Holds the interaction key for a number of frames, then waits a few.
    void Interact(int frames) {
        Play(R"({"events": [{"frames": [1, )" + std::to_string(frames) + R"(], "key": "F"}]})");
        Step(frames + 2);
    }
    // Stands the player's feet at a point, facing a yaw, looking down by a pitch.
    void Stand(Vector3 feet, float yaw, float pitch) {
        player->transform().SetPositionAndRotation(feet + Vector3(0, 0.1f, 0), platform::Quaternion::Euler(0, yaw, 0));
        player->xRotation = pitch;
        Step(3);
    }
    DoorMain& Door(const char* name) { return *engine.Find(name)->GetComponent<DoorMain>(); }
    // A trigger of a door by its name under the hinge.
    GameObject& Piece(const char* door, const char* part) {
        return engine.Find(door)->transform().Find(std::string("frame/hinge/") + part)->gameObject();
    }
    std::string Prompt() const {
        const HandleInteraction& h = *player->handleInteraction;
        return h.interactionText->activeSelf() ? h.text->text : std::string();
    }

    platform::Engine engine;
    std::string error;
    bool built = false;
    Player* player = nullptr;
};

// From 1.5 m out on either side, the look ray meets each interaction trigger, not the side
// volumes around it or the entrance box; shots meet "peekDoor" over the lock and "door" elsewhere.
TEST_F(DoorRoom, RaysMeetEveryTriggerFromBothSidesAndShotsReadTheDoorsTags) {
    const uint32_t look = player->handleInteraction->mask;
    const uint32_t shot = player->shootableMask;
    for (const char* name : kDoors) {
        const Vector3 through = engine.Find(name)->transform().Find("frame")->forward();
        for (const char* part : {"peek", "open", "kick", "udc"}) {
            const GameObject& trigger = Piece(name, part);
            ASSERT_NE(trigger.GetComponent<Interactable>(), nullptr) << name << " " << part;
            const Vector3 centre = trigger.transform().position();
            for (float side : {1.0f, -1.0f}) {
                SCOPED_TRACE(std::string(name) + " " + part + (side > 0 ? " +" : " -"));
                const Vector3 origin = centre + through * (1.5f * side);
                platform::RaycastHit hit;
                ASSERT_TRUE(platform::Physics::Raycast(origin, through * -side, hit, 3.0f, look));
                EXPECT_EQ(&hit.collider->gameObject(), &trigger);
                ASSERT_TRUE(platform::Physics::Raycast(origin, through * -side, hit, 3.0f, shot));
                EXPECT_EQ(hit.hitObject()->tag, std::string(part) == "peek" ? Tags::PeekDoor : Tags::Door);
            }
        }
    }
}

// Each door's pieces are wired: the entrance knows its door and its two stack-up sets (the
// second the positive side's), the sets know each other, the side volumes stay out of rays.
TEST_F(DoorRoom, EachDoorCarriesItsSideVolumesEntranceAndStackUpSets) {
    for (const char* name : kDoors) {
        SCOPED_TRACE(name);
        GameObject& root = *engine.Find(name);
        DoorMain& door = Door(name);
        EXPECT_EQ(door.isLocked, std::string(name) == "DoorLocked");
        EXPECT_GE(door.clips.size(), 4u);
        EXPECT_TRUE(door.audioSource);
        const EntryController* entry = root.transform().Find("frame/entrance")->gameObject().GetComponent<EntryController>();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->gameObject().tag, Tags::Entrance);
        EXPECT_EQ(entry->door.get(), &root);
        ASSERT_TRUE(entry->positionHolder1 && entry->positionHolder2);
        EXPECT_EQ(entry->positionHolder1->Neighbour.get(), entry->positionHolder2.get());
        EXPECT_EQ(entry->positionHolder2->Neighbour.get(), entry->positionHolder1.get());
        EXPECT_TRUE(door.plane.GetSide(entry->positionHolder2->aPosition->position()));
        EXPECT_FALSE(door.plane.GetSide(entry->positionHolder1->aPosition->position()));
        for (const char* volume : {"frame/positive", "frame/negative", "frame/entrance"}) {
            const GameObject& v = root.transform().Find(volume)->gameObject();
            EXPECT_EQ((player->handleInteraction->mask >> v.layer) & 1u, 0u) << volume;
            EXPECT_EQ((player->shootableMask >> v.layer) & 1u, 0u) << volume;
            // The entrance has a layer of its own that the squad's command ray sees; the side
            // volumes stay out of every ray.
            const bool entrance = std::string_view(volume) == "frame/entrance";
            EXPECT_EQ((platform::Physics::kDefaultRaycastLayers >> v.layer) & 1u, entrance ? 1u : 0u) << volume;
            EXPECT_EQ((AIManager::instance->mask >> v.layer) & 1u, entrance ? 1u : 0u) << volume;
        }
        // The flag's volumes lie opposite the side test's sides, so that the AI's motions (by
        // the flag) and the player's (by the side test) swing the leaf the same way from a spot.
        EXPECT_FALSE(door.plane.GetSide(root.transform().Find("frame/positive")->position()));
        EXPECT_TRUE(door.plane.GetSide(root.transform().Find("frame/negative")->position()));
    }
}

// An agent walks from one room to the next over each doorway's link.
TEST_F(DoorRoom, APathCrossesEachDoorwaysLink) {
    ASSERT_TRUE(platform::Navigation::Of(engine).isBaked());
    for (const char* name : kDoors) {
        SCOPED_TRACE(name);
        const platform::Transform& frame = *engine.Find(name)->transform().Find("frame");
        GameObject* walker = GameObject::Create("walker");
        walker->transform().SetPosition(frame.TransformPoint({0, 0, -2.0f}));
        platform::NavMeshAgent* agent = walker->AddComponent<platform::NavMeshAgent>();
        const Vector3 goal = frame.TransformPoint({0, 0, 2.0f});
        Step();
        ASSERT_TRUE(agent->SetDestination(goal));
        bool crossed = false;
        for (int frame = 0; frame < 900 && (walker->transform().position() - goal).magnitude() > 0.2f; ++frame) {
            Step();
            crossed = crossed || agent->isOnOffMeshLink();
        }
        EXPECT_TRUE(crossed);
        EXPECT_LT((walker->transform().position() - goal).magnitude(), 0.2f);
        platform::Destroy(walker);
        Step();
    }
}

// The HUD's prompt pieces take no touches, and the touch scheme's ACT button holds and lets go
// through the handler.
TEST_F(DoorRoom, TheHudsPromptLetsTouchesThroughAndTheActButtonHolds) {
    const HandleInteraction& handler = *player->handleInteraction;
    const platform::Graphic* pieces[] = {handler.interactionText->GetComponent<platform::Image>(), handler.text.get(),
                                         handler.indicator.get(),
                                         engine.Find("CentreDot")->GetComponent<platform::Image>()};
    for (const platform::Graphic* g : pieces) {
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->raycastTarget) << g->gameObject().name;
    }
    EXPECT_EQ(handler.indicator->type, platform::Image::Type::Filled);
    Stand({-3.76f, 0, 4.6f}, 0, 0);  // at the plain door's open trigger: the press opens it
    // Under TouchControls, which the desktop scheme hides.
    platform::Button* act = engine.Find("HUD")
                                ->transform()
                                .Find("TouchControls/PlayButtons/InteractButton")
                                ->gameObject()
                                .GetComponent<platform::Button>();
    ASSERT_NE(act, nullptr);
    act->onPointerDown.Invoke();
    Step(90);
    EXPECT_TRUE(Door("DoorPlain").opened);
    player->handleInteraction->holdInteraction = true;  // as a press on a Hold object leaves it
    act->onPointerUp.Invoke();
    EXPECT_FALSE(handler.holdInteraction);
}

// Played by keys: peek and close again, open, walk through, kick the locked door, look under
// the turned one and come back out.
TEST_F(DoorRoom, PeekOpenWalkThroughKickAndLookUnder) {
    DoorMain& plain = Door("DoorPlain");
    Stand({-3.76f, 0, 4.6f}, 0, 20);
    EXPECT_EQ(Prompt(), "Peek");
    Interact(1);
    Step(60);
    EXPECT_TRUE(plain.halfOpened);
    EXPECT_EQ(Prompt(), "Close");
    Interact(1);
    Step(40);
    EXPECT_TRUE(plain.closed);

    Stand({-3.76f, 0, 4.6f}, 0, 0);
    EXPECT_EQ(Prompt(), "Open");
    Interact(1);
    Step(90);
    EXPECT_TRUE(plain.opened);
    EXPECT_FLOAT_EQ(plain.door->localEulerAngles().y, 90.0f) << "from the negative side";
    Stand({-4.0f, 0, 4.6f}, 0, 0);
    EXPECT_TRUE(player->positive) << "the \"positive\" volume lies where the side test fails";
    Play(R"({"events": [{"frames": [1, 200], "key": "W"}]})");
    Step(210);
    EXPECT_GT(player->transform().position().z, 7.0f) << "through the doorway";
    EXPECT_FALSE(player->positive);

    DoorMain& locked = Door("DoorLocked");
    Stand({3.76f, 0, 4.6f}, 0, 0);
    EXPECT_EQ(Prompt(), "Kick");
    Interact(1);
    EXPECT_TRUE(player->kicking);
    Step(60);
    EXPECT_TRUE(locked.opened);
    EXPECT_FALSE(locked.isLocked);
    Step(60);
    EXPECT_FALSE(player->kicking);

    DoorMain& turned = Door("DoorTurned");
    UDC& udc = *Piece("DoorTurned", "udc").GetComponent<UDC>();
    // Down at the floor gap just proud of the leaf, from the eye's own height.
    Stand({1.5f, 0, 8.7f}, 270, 0);
    const float eye = platform::Camera::main()->transform().position().y;
    Stand({1.5f, 0, 8.7f}, 270, std::atan2(eye - 0.12f, 1.5f - 0.125f) * 57.29578f);
    EXPECT_FALSE(player->positive) << "in the \"negative\" volume, on the side test's side";
    EXPECT_EQ(Prompt(), udc.interactionMessage);
    Interact(70);
    EXPECT_TRUE(player->usingUDC);
    EXPECT_TRUE(player->udcCameraObject->activeSelf());
    EXPECT_EQ(Prompt(), "");
    const platform::Transform& rig = *udc.udcCamera;
    EXPECT_NEAR(rig.position().x, turned.transform().position().x - 0.06f, 1e-3f) << "just through the gap";
    EXPECT_FLOAT_EQ(rig.localEulerAngles().y, 270.0f) << "looking into the room beyond";
    Interact(70);
    EXPECT_FALSE(player->usingUDC);
    Step();
    EXPECT_FALSE(player->udcCameraObject->activeSelf());
    EXPECT_TRUE(turned.closed);
}

}  // namespace
