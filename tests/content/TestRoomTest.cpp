// The furnished test room built from the real assets: what it holds, how the player's rig nests,
// and the player standing and walking in it under scripted input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/DoorLayout.h"
#include "content/LevelLayout.h"
#include "content/PlayerPrefab.h"
#include "content/TestRoomScene.h"
#include "content/SceneTable.h"
#include "foundation/StartUpInventory.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/packages/FloatingJoystick.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/Player.h"

namespace {

using platform::Vector3;

constexpr float kDt = 1.0f / 60.0f;

// The test room as the app builds it: input first, so the UI and the joystick read each
// frame's input, then scene 0 from the real assets.
struct Room {
    Room() {
        platform::InputService::Of(engine);
        content::SceneTable::RegisterAll(engine.scenes());
        built = engine.LoadSceneNow(content::SceneTable::kTestRoom, error);
        if (platform::GameObject* root = engine.FindWithTag("Player")) player = root->GetComponent<Player>();
    }
    void Play(const std::string& script) {
        auto source = std::make_unique<platform::ScriptedInputSource>();
        const platform::AssetError problem = source->LoadText(script, "test script");
        ASSERT_TRUE(problem.ok()) << problem.message;
        platform::InputService::Of(engine).AddSource(std::move(source));
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    Vector3 Position() const { return player->transform().position(); }

    platform::Engine engine;
    std::string error;
    bool built = false;
    Player* player = nullptr;
};

class TestRoom : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(room.built) << room.error;
        ASSERT_NE(room.player, nullptr);
        player = room.player;
    }
    void Step(int frames) { room.Step(frames); }
    Vector3 Position() const { return room.Position(); }

    Room room;
    platform::Engine& engine = room.engine;
    Player* player = nullptr;
};

TEST_F(TestRoom, HoldsTheFurnishedLevelDrawnAndSolid) {
    for (const char* name : {"Floor", "WallNorth", "WallSouth", "WallEast", "WallWest", "Ramp", "Ledge", "Step",
                             "CrateA", "CrateB", "CrateC"}) {
        SCOPED_TRACE(name);
        platform::GameObject* object = engine.Find(name);
        ASSERT_NE(object, nullptr);
        const platform::BoxCollider* box = object->GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger);
        EXPECT_EQ(object->layer, 0);  // the ground probe and the shots see only these layers
        const platform::MeshRenderer* renderer = object->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial, nullptr);
    }
    // The colours are the level's own, not the default white.
    EXPECT_NE(engine.Find("Floor")->GetComponent<platform::MeshRenderer>()->sharedMaterial->color,
              platform::Color::white());

    const platform::Light* sun = engine.Find("Directional Light")->GetComponent<platform::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->type, platform::Light::Type::Directional);
    const platform::PostProcessVolume* volume =
        engine.Find("Post-process Volume")->GetComponent<platform::PostProcessVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isGlobal);
    EXPECT_EQ(player->postProcessVolume.get(), volume);
}

// The looks of the level and of the doors' file alike: every solid in a material of the library
// and in named rooms, every window pane in an opening of a standing wall (not in one the doors'
// walls replaced), each room lit by a lamp of its own, and the door leaves in wood.
TEST_F(TestRoom, EveryPieceIsDressedAndEachRoomHasItsOwnLamp) {
    content::LevelLayout level;
    content::DoorLayout doors;
    ASSERT_TRUE(content::LevelLayout::Load(content::TestRoomScene::kLevel, level).ok());
    ASSERT_TRUE(content::DoorLayout::Load(content::TestRoomScene::kDoors, level, doors).ok());
    doors.ApplyTo(level);
    for (const content::LevelLayout::Solid& s : level.solids) {
        SCOPED_TRACE(s.name);
        EXPECT_NE(s.roomMask, ~0u);
        const platform::MeshRenderer* renderer = engine.Find(s.name)->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->roomMask, s.roomMask);
        ASSERT_NE(level.library.Find(s.material), nullptr);
        ASSERT_NE(renderer->sharedMaterial, nullptr);
        EXPECT_EQ(renderer->sharedMaterial->name, s.material);
    }
    for (const content::LevelLayout::Decor& d : level.decor) {
        if (d.material != "glass") continue;
        SCOPED_TRACE(d.name);
        const auto holds = [&](const content::LevelLayout::Solid& s) {
            const bool alongX = s.size.x >= s.size.z;
            const float along = alongX ? d.position.x - s.position.x : d.position.z - s.position.z;
            const float across = alongX ? d.position.z - s.position.z : d.position.x - s.position.x;
            if (std::abs(across) > (alongX ? s.size.z : s.size.x) * 0.5f) return false;
            return std::any_of(s.openings.begin(), s.openings.end(), [&](const auto& o) {
                return std::abs(along - o.along) < 0.01f && std::abs(d.position.y - s.position.y - o.up) < 0.01f;
            });
        };
        EXPECT_TRUE(std::any_of(level.solids.begin(), level.solids.end(), holds));
    }
    for (size_t room = 0; room < level.rooms.size(); ++room) {
        SCOPED_TRACE(level.rooms[room]);
        const uint32_t bit = 1u << (room + 1);
        EXPECT_TRUE(std::any_of(level.lamps.begin(), level.lamps.end(),
                                [&](const content::LevelLayout::Lamp& l) { return l.roomMask == bit; }));
    }
    for (const auto& placement : doors.doors) {
        SCOPED_TRACE(placement.name);
        const platform::Transform* leaf = engine.Find(placement.name)->transform().Find("frame/hinge/leaf");
        ASSERT_NE(leaf, nullptr);
        const platform::MaterialPtr& material = leaf->gameObject().GetComponent<platform::MeshRenderer>()->sharedMaterial;
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->name, "oak");
    }
}

TEST_F(TestRoom, PlayerPrefabIsWiredToItsParts) {
    platform::GameObject& root = player->gameObject();
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer, platform::LayerMask::NameToLayer("Player"));
    EXPECT_EQ(player->characterController.get(), root.GetComponent<platform::CharacterController>());

    Step(1);  // Start: the camera, the inventory
    ASSERT_NE(platform::Camera::main(), nullptr);
    EXPECT_EQ(&platform::Camera::main()->transform(), player->worldCamera.get());
    EXPECT_NE(player->worldCamera->gameObject().GetComponent<platform::AudioListener>(), nullptr);

    // The legs play a controller with the parameters the movement drives.
    ASSERT_TRUE(player->legsAnim && player->legsAnim->controller());
    for (const char* bool_ : {"walk", "run", "kick", "jump"})
        EXPECT_GE(player->legsAnim->controller()->FindParameter(bool_), 0) << bool_;
    for (const char* float_ : {"hInput", "vInput"})
        EXPECT_GE(player->legsAnim->controller()->FindParameter(float_), 0) << float_;

    for (const auto* source : {&player->gunAudioSource, &player->footStepAudioSource,
                               &player->bulletImpactAudioSource, &player->warnAudioSource}) {
        ASSERT_TRUE(*source);
        EXPECT_FALSE((*source)->playOnAwake);
    }
    // The shot writes the impact sound's local position as a world point.
    EXPECT_EQ(player->bulletImpactAudioSource->transform().parent(), nullptr);

    // Sound volumes: triggers of zero width until a shot or a shout widens them.
    struct Volume {
        platform::BoxCollider* box;
        const char* tag;
    };
    for (const Volume v : {Volume{player->audioCollider.get(), "audioCollider"},
                           Volume{player->warnAudioCollider.get(), "warnAudioCollider"}}) {
        ASSERT_NE(v.box, nullptr);
        EXPECT_TRUE(v.box->isTrigger);
        EXPECT_EQ(v.box->gameObject().tag, v.tag);
        EXPECT_EQ(v.box->size.x, 0.0f);
        EXPECT_EQ(v.box->size.z, 0.0f);
        EXPECT_GT(v.box->size.y, 0.0f);
    }

    ASSERT_TRUE(player->head);
    EXPECT_TRUE(player->head->isKinematic);
    EXPECT_FALSE(player->head->gameObject().activeSelf());

    // Clips keep the lengths the asset gives them, and the pick lists are never empty.
    ASSERT_FALSE(player->footStepClips.empty());
    ASSERT_FALSE(player->landingClips.empty());
    ASSERT_FALSE(player->warnClips.empty());
    EXPECT_FLOAT_EQ(player->warnClips[0]->length(), 1.4f);

    // The primary weapon of the default loadout is in hand.
    ASSERT_TRUE(player->currentGun);
    ASSERT_TRUE(player->currentGun->weapon);
    EXPECT_EQ(player->currentGun->weapon->itemName, StartUpInventory{}.primaryItem);
    EXPECT_TRUE(player->currentWeapon->activeSelf());
    EXPECT_EQ(player->currentGun->mags, (std::vector<int>{30, 30, 30, 30}));
    EXPECT_TRUE(player->currentGun->bobX.looping());
    EXPECT_TRUE(player->currentGun->armsAnim && player->currentGun->gunAnim && player->currentGun->weaponPivot);
}

TEST_F(TestRoom, HudShowsVitalsFadesAndBindsTheTouchButtons) {
    ASSERT_TRUE(player->playerImage && player->playerStaminaImage);
    EXPECT_EQ(player->playerImage->type, platform::Image::Type::Filled);
    EXPECT_FLOAT_EQ(player->playerImage->fillAmount(), 1.0f);
    ASSERT_TRUE(player->healthText && player->staminaText);
    ASSERT_TRUE(player->image);
    EXPECT_EQ(player->image->color.a, 1.0f);      // the mission starts black and fades in
    EXPECT_FALSE(player->image->raycastTarget);    // and lets touches through meanwhile
    ASSERT_TRUE(player->joyStick);
    ASSERT_TRUE(player->playButtons);
    Step(1);

    // Each on-screen button runs its operation on this player.
    struct Binding {
        const char* button;
        bool Player::*flag;
        bool after;
    };
    const Binding bindings[] = {
        {"RunButton", &Player::running, true},
        {"CrouchButton", &Player::isCrouching, true},
        {"PeekLeftButton", &Player::peekingLeft, true},
        {"AimButton", &Player::aiming, true},
    };
    // The buttons show in the touch scheme only.
    EXPECT_EQ(engine.Find("RunButton"), nullptr);
    platform::InputService::Of(engine).SetControlScheme(platform::ControlScheme::Touch);
    room.Step(1);
    for (const Binding& b : bindings) {
        SCOPED_TRACE(b.button);
        platform::GameObject* object = engine.Find(b.button);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->transform().IsChildOf(player->playButtons->transform()));
        object->GetComponent<platform::Button>()->onClick.Invoke();
        EXPECT_EQ(player->*b.flag, b.after);
    }
    ASSERT_NE(engine.Find("PeekRightButton"), nullptr);
    engine.Find("JumpButton")->GetComponent<platform::Button>()->onClick.Invoke();
    // Crouched, a jump is refused; standing, it is requested.
    EXPECT_FALSE(player->jumpButtonPressed);
}

// Walks up from a node to the player's root, collecting names.
std::vector<std::string> Chain(const platform::Transform* node, const platform::Transform& root) {
    std::vector<std::string> names;
    for (; node && node != &root; node = node->parent()) names.insert(names.begin(), node->gameObject().name);
    return names;
}

TEST_F(TestRoom, RigPivotsNestSoThatTheirMotionsAddUp) {
    const platform::Transform& root = player->transform();
    const std::vector<std::string> camera = {"viewRoot", "cameraRoot", "peekPivot", "cameraHolder",
                                             "fallPivot", "recoilPivot", "zRotPivot", "worldCamera"};
    EXPECT_EQ(Chain(player->worldCamera.get(), root), camera);
    std::vector<std::string> weapon = camera;
    for (const char* name : {"kickPivot", "runPivot", "aimPivot", "shootPivot", "bobPivot", "Weapons", "M4"})
        weapon.push_back(name);
    ASSERT_FALSE(player->allWeapons.empty());
    EXPECT_EQ(Chain(&player->allWeapons[0]->transform(), root), weapon);

    // Each Ref names the node of its own name.
    const std::pair<const platform::Ref<platform::Transform>*, const char*> named[] = {
        {&player->viewRoot, "viewRoot"},       {&player->cameraRoot, "cameraRoot"},
        {&player->peekPivot, "peekPivot"},     {&player->cameraHolder, "cameraHolder"},
        {&player->fallPivot, "fallPivot"},     {&player->recoilPivot, "recoilPivot"},
        {&player->zRotPivot, "zRotPivot"},     {&player->kickPivot, "kickPivot"},
        {&player->runPivot, "runPivot"},       {&player->aimPivot, "aimPivot"},
        {&player->shootPivot, "shootPivot"},   {&player->bobPivot, "bobPivot"}};
    for (const auto& [ref, name] : named) EXPECT_EQ((*ref)->gameObject().name, name);

    // The eye starts at standing height, and every pivot but the view root rests at zero.
    EXPECT_EQ(player->viewRoot->localPosition, Vector3(0.0f, content::PlayerPrefab::kEyeHeight, 0.0f));

    // Poses set on different pivots combine: pitch on the view root, a peek's side-step and
    // roll, a landing dip and a recoil kick all reach the camera together.
    player->viewRoot->SetLocalEulerAngles({20.0f, 0.0f, 0.0f});
    player->cameraRoot->localPosition = {-0.4f, 0.0f, 0.0f};
    player->peekPivot->SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
    player->fallPivot->localPosition = {0.0f, -0.6f, 0.0f};
    player->recoilPivot->SetLocalEulerAngles({-3.0f, 0.0f, 0.0f});
    const platform::Quaternion view = root.rotation() * platform::Quaternion::Euler(20.0f, 0.0f, 0.0f);
    const platform::Quaternion rolled = view * platform::Quaternion::Euler(0.0f, 0.0f, 15.0f);
    const Vector3 eye = root.position() + root.rotation() * Vector3(0.0f, content::PlayerPrefab::kEyeHeight, 0.0f);
    const Vector3 expected = eye + view * Vector3(-0.4f, 0.0f, 0.0f) + rolled * Vector3(0.0f, -0.6f, 0.0f);
    const Vector3 actual = player->worldCamera->position();
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    const platform::Quaternion turned = rolled * platform::Quaternion::Euler(-3.0f, 0.0f, 0.0f);
    EXPECT_NEAR(std::fabs(platform::Quaternion::Dot(player->worldCamera->rotation(), turned)), 1.0f, 1e-5f);
}

TEST_F(TestRoom, PlayerStandsOnTheFloorAtTheStartPoint) {
    Step(30);
    ASSERT_TRUE(player->characterController->isGrounded);
    const platform::CharacterController& mover = *player->characterController;
    const float feet = Position().y + mover.center.y - mover.height * 0.5f;
    EXPECT_NEAR(feet, 0.0f, mover.skinWidth + 0.02f);  // the floor's top is y = 0
    EXPECT_NEAR(Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Position().z, -4.0f, 1e-3f);
    EXPECT_EQ(player->movementStatus, PlayerMoveStatus::NotMoving);
}

TEST(TestRoomWalk, ScriptedWalkCoversTheDistanceOfItsSpeed) {
    // Keys held from frame 10 through 200; the distance is measured over the 120 frames in
    // between, on the open floor ahead of the start point. Speeds at the game's defaults.
    struct Case {
        const char* name;
        const char* script;
        float metresPerSecond;
    };
    const Case cases[] = {
        {"walk", R"({"events": [{"frames": [10, 200], "key": "W"}]})", 1.0f},
        {"sprint", R"({"events": [{"frames": [10, 200], "key": "W"}, {"frames": [10, 200], "key": "LeftShift"}]})",
         2.25f},
        {"crouched", R"({"events": [{"frame": 5, "key": "C", "down": true}, {"frame": 6, "key": "C", "down": false},
                                    {"frames": [10, 200], "key": "W"}]})",
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room room;
        ASSERT_TRUE(room.built) << room.error;
        room.Play(c.script);
        room.Step(60);
        const Vector3 from = room.Position();
        room.Step(120);
        const Vector3 to = room.Position();
        EXPECT_NEAR(to.z - from.z, c.metresPerSecond * 2.0f, 0.03f * c.metresPerSecond * 2.0f);
        EXPECT_NEAR(to.x - from.x, 0.0f, 1e-3f);
        EXPECT_TRUE(room.player->characterController->isGrounded);
    }
}

TEST(TestRoomWalk, RampStepAndLedgeCarryThePlayerUpAndDown) {
    // Routes across the furniture, each from its own start facing +z with W held. The feet's
    // height is watched every frame: the highest point reached, and where the walk ends.
    struct Route {
        const char* name;
        Vector3 start;
        int frames;
        float highest;   // feet height at the top of the route
        float endZ;      // the walk ends beyond this
        float endFeet;   // feet height at the end
    };
    const Route routes[] = {
        // Up the ramp (1.2 m over 4 m) onto the ledge, and stop on it.
        {"ramp to ledge", {-6.0f, 0.0f, -5.5f}, 6 * 60, 1.2f, 0.1f, 1.2f},
        // On along the ledge and off its far edge (z = 4) down to the floor.
        {"off the ledge", {-6.0f, 0.0f, -5.5f}, 11 * 60, 1.2f, 4.3f, 0.0f},
        // Over the 0.2 m step, which is below the mover's step offset.
        {"over the step", {4.0f, 0.0f, -3.0f}, 210, 0.2f, 0.0f, 0.0f},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        Room room;
        ASSERT_TRUE(room.built) << room.error;
        const platform::CharacterController& mover = *room.player->characterController;
        const float footOffset = mover.center.y - mover.height * 0.5f;
        room.player->transform().SetPosition(r.start + Vector3(0.0f, -footOffset + mover.skinWidth, 0.0f));
        room.Play(R"({"events": [{"frames": [1, )" + std::to_string(r.frames) + R"(], "key": "W"}]})");
        float highest = -100.0f;
        for (int i = 0; i < r.frames + 30; ++i) {
            room.Step(1);
            highest = std::max(highest, room.Position().y + footOffset);
        }
        const float feet = room.Position().y + footOffset;
        EXPECT_NEAR(highest, r.highest, 0.1f);
        EXPECT_GT(room.Position().z, r.endZ);
        EXPECT_NEAR(feet, r.endFeet, 0.1f);
        EXPECT_TRUE(mover.isGrounded);
    }
}

TEST(TestRoomTouch, TouchesReachTheButtonsTheJoystickAndTheLook) {
    Room room;
    ASSERT_TRUE(room.built) << room.error;
    platform::InputService::Of(room.engine).SetControlScheme(platform::ControlScheme::Touch);
    room.Step(1);
    const platform::Vector2 run =
        room.engine.Find("RunButton")->GetComponent<platform::RectTransform>()->ScreenCenter();
    const auto at = [](platform::Vector2 p) {
        return std::to_string(static_cast<int>(p.x)) + ", \"y\": " + std::to_string(static_cast<int>(p.y));
    };
    // Frames count from the first frame the script plays (the next one).
    room.Play(std::string(R"({"events": [)") +
              // a tap on the run button
              R"({"frame": 1, "touch": {"id": 0, "phase": "began", "x": )" + at(run) + "}}," +
              R"({"frame": 2, "touch": {"id": 0, "phase": "ended"}},)" +
              // a finger on the left half pushed up: the joystick walks the player forward
              R"({"frame": 10, "touch": {"id": 1, "phase": "began", "x": 300, "y": 300}},)" +
              R"({"frame": 11, "touch": {"id": 1, "phase": "moved", "x": 300, "y": 420}},)" +
              R"({"frame": 70, "touch": {"id": 1, "phase": "ended"}},)" +
              // a finger on the right half dragged right: the look turns the body
              R"({"frame": 20, "touch": {"id": 2, "phase": "began", "x": 800, "y": 400}},)" +
              R"({"frame": 21, "touch": {"id": 2, "phase": "moved", "x": 830, "y": 400}},)" +
              R"({"frame": 22, "touch": {"id": 2, "phase": "ended"}}]})");
    const Vector3 start = room.Position();
    room.Step(3);
    EXPECT_TRUE(room.player->running);
    room.Step(80);
    EXPECT_GT(room.player->transform().eulerAngles().y, 1.0f);
    EXPECT_LT(room.player->transform().eulerAngles().y, 90.0f);
    EXPECT_GT(room.Position().z - start.z, 0.5f);
    EXPECT_EQ(room.player->rightFingerId, -1);
}

}  // namespace
