#include "lobby/PlayerLobby.h"

#include <gtest/gtest.h>

#include "platform/input/Cursor.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"
#include "support/PlayerRig.h"

namespace {

using namespace player_test;

constexpr int kStationLayer = 9;

// The lobby walker on a floor, built by hand like the mission player's rig: a camera pivot
// chain, three weapons (two share the chosen item), legs, footsteps, the fade image, two
// stations ahead on their own layer, a wall between on the default layer, and the two buttons.
struct Walker {
    Engine engine;
    Feed& input;
    GameObject* body = nullptr;
    PlayerLobby* walker = nullptr;
    CharacterController* mover = nullptr;
    Animator* legsAnim = nullptr;
    GameObject* m4 = nullptr;
    GameObject* m4Copy = nullptr;
    GameObject* glock = nullptr;
    GameObject* customize = nullptr;
    GameObject* mapSelection = nullptr;
    int customizePresses = 0;
    StartUpInventory loadout;

    explicit Walker(ControlScheme scheme = ControlScheme::Desktop, std::string primary = "M4 Carbine")
        : input(*InputService::Of(engine).AddSource(std::make_unique<Feed>(InputService::Of(engine)))) {
        Random::InitState(3);
        loadout.primaryItem = std::move(primary);
        input.SetControlScheme(scheme);
        content::ActionTable::Install(InputService::Of(engine).actions());
        Cursor::lockState = CursorLockMode::Locked;
        Box("floor", {0, -0.5f, 0}, {60, 1, 60});
        // Straight ahead, then to the right: the two stations, each a box on the stations' layer.
        Box("customizeStation", {0, 1.6f, 3}, {1, 1, 0.2f}, kStationLayer)->tag = "positive";
        Box("mapStation", {3, 1.6f, 0}, {0.2f, 1, 1}, kStationLayer)->tag = "negative";
        Box("sign", {-3, 1.6f, 0}, {0.2f, 1, 1}, kStationLayer)->tag = "Untagged";
        // Behind the player, on the default layer, which the mask leaves out.
        Box("wall", {0, 1.6f, -2}, {4, 4, 0.2f});

        GameObject* stick = GameObject::Create("joystick");
        auto* joystick = stick->AddComponent<FloatingJoystick>();
        content::ActionTable::BindJoystick(*joystick);
        customize = Button("customizeButton", [this] { ++customizePresses; });
        mapSelection = Button("mapSelectionButton", [] {});

        body = GameObject::Create("walker");
        ActivationBatch batch(engine);
        mover = body->AddComponent<CharacterController>();
        mover->height = 1.8f;
        mover->radius = 0.4f;
        mover->center = {0, 0.8f, 0};
        walker = body->AddComponent<PlayerLobby>();
        PlayerLobby& w = *walker;
        w.joyStick = joystick;
        w.startUpInventory = &loadout;
        GameObject* viewRoot = Child("viewRoot", body->transform(), {0, 1.6f, 0});
        GameObject* holder = Child("cameraHolder", viewRoot->transform());
        GameObject* camera = Child("camera", holder->transform());
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        GameObject* bob = Child("bobPivot", holder->transform());
        w.viewRoot = &viewRoot->transform();
        w.cameraHolder = &holder->transform();
        w.bobPivot = &bob->transform();
        m4 = Weapon("m4", "M4 Carbine", bob->transform());
        glock = Weapon("glock", "Glock", bob->transform());
        m4Copy = Weapon("m4b", "M4 Carbine", bob->transform());
        w.allWeapons = {m4, glock, m4Copy};
        GameObject* legs = Child("legs", body->transform());
        legsAnim = AddAnimator(*legs, {"walk", "run", "kick", "jump"}, {"hInput", "vInput"});
        w.legsAnim = legsAnim;
        w.footStepAudioSource = Child("feet", body->transform())->AddComponent<AudioSource>();
        w.footStepClips = {AudioClip::Placeholder("step1", 0.2f), AudioClip::Placeholder("step2", 0.2f)};
        w.timeBetweenWalkSound = 0.5f;
        w.walkSound = 0.4f;
        w.xClamp = 80.0f;
        w.xClampNegative = 70.0f;
        w.sensitivity = 1.0f;
        w.interactionDistance = 5.0f;
        w.mask = 1u << kStationLayer;
        w.customizeButton = customize;
        w.mapSelectionButton = mapSelection;
        w.image = GameObject::Create("fade")->AddComponent<Image>();
    }
    ~Walker() { Cursor::lockState = CursorLockMode::None; }

    static GameObject* Button(const std::string& name, std::function<void()> onClick) {
        GameObject* o = GameObject::Create(name);
        o->SetActive(false);
        o->AddComponent<RectTransform>();
        o->AddComponent<platform::Button>()->onClick.AddListener(std::move(onClick));
        return o;
    }
    static GameObject* Weapon(const std::string& asset, const std::string& itemName, Transform& parent) {
        GameObject* o = Child(asset, parent);
        o->SetActive(false);
        Gun* g = o->AddComponent<Gun>();
        g->weapon = WeaponRecord(asset, itemName);
        g->swayAmount = 2.0f;
        g->swayClampX = 4.0f;
        g->swayClampY = 6.0f;
        g->walkBobSpeed = 10.0f;
        g->walkIntensity = 0.02f;
        g->bobX = AnimationCurve::Linear(0, 0, 1, 1);
        g->bobY = AnimationCurve::Linear(0, 0, 1, 1);
        return o;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    void Turn(float yaw) {
        body->transform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        Step();
    }
    int Footsteps() { return static_cast<int>(AudioSystem::Of(engine).recording()->plays().size()); }
};

TEST(PlayerLobby, HoldsTheWeaponWhoseItemNameIsTheChosenPrimaryOrNone) {
    Walker scene;
    scene.Step();
    // Matched by the item's display name, not the asset's: both copies come out, the last in hand.
    EXPECT_TRUE(scene.m4->activeSelf());
    EXPECT_TRUE(scene.m4Copy->activeSelf());
    EXPECT_FALSE(scene.glock->activeSelf());
    EXPECT_EQ(scene.walker->currentWeapon.get(), scene.m4Copy);
    EXPECT_EQ(scene.walker->currentGun.get(), scene.m4Copy->GetComponent<Gun>());
    EXPECT_EQ(scene.walker->halfScreenWidth, 640.0f);

    // The asset's own name is no primary: nothing is held, and the frames run without a weapon.
    Walker bare(ControlScheme::Desktop, "m4");
    bare.input.SetKey(KeyCode::W, true);
    bare.Step(30);
    EXPECT_FALSE(bare.walker->currentWeapon);
    EXPECT_FALSE(bare.walker->currentGun);
    EXPECT_FALSE(bare.m4->activeSelf());
    EXPECT_GT(bare.body->transform().position().z, 0.1f);
}

TEST(PlayerLobby, WalksOnlyAtWalkingSpeedAndNeverRunsJumpsOrLands) {
    Walker scene;
    scene.Step(20);
    EXPECT_EQ(scene.walker->movementStatus, PlayerMoveStatus::NotMoving);
    // Run held and forward: the legs show the run, the body still walks; "walk" is never set.
    scene.input.SetKey(KeyCode::W, true);
    scene.input.SetKey(KeyCode::LeftShift, true);
    scene.Step(30);
    EXPECT_EQ(scene.walker->movementStatus, PlayerMoveStatus::Walking);
    EXPECT_EQ(scene.walker->speed, scene.walker->walkSpeed);
    EXPECT_TRUE(scene.legsAnim->GetBool("run"));
    EXPECT_FLOAT_EQ(scene.legsAnim->GetFloat("vInput"), 1.0f);
    EXPECT_FALSE(scene.legsAnim->GetBool("walk"));
    const float z = scene.body->transform().position().z;
    scene.Step(60);
    // walkSpeed 2 x speedMultiplier 0.5 = 1 m/s.
    EXPECT_NEAR(scene.body->transform().position().z - z, 1.0f, 0.05f);

    // 0.2 m/s is a walk here (squared 0.04 is past 0.01), where the mission player stands still.
    scene.walker->walkSpeed = 0.4f;
    scene.Step(10);
    EXPECT_EQ(scene.walker->movementStatus, PlayerMoveStatus::Walking);

    // Off the ground it counts air time, and keeps it after landing.
    scene.input.SetKey(KeyCode::W, false);
    scene.input.SetKey(KeyCode::LeftShift, false);
    scene.body->transform().SetPosition(scene.body->transform().position() + Vector3(0, 1.0f, 0));
    scene.Step(2);
    EXPECT_EQ(scene.walker->movementStatus, PlayerMoveStatus::NotGrounded);
    scene.Step(60);
    EXPECT_EQ(scene.walker->movementStatus, PlayerMoveStatus::NotMoving);
    EXPECT_GT(scene.walker->fallingTimer, 1.0f);
}

TEST(PlayerLobby, FootstepsStartAtRestButSoundOnlyWhileWalkingOncePerDelay) {
    Walker scene;
    scene.Step(20);
    // At rest the sequence is running (the flag is down) yet plays nothing.
    EXPECT_FALSE(scene.walker->canPlayFootStepAudio);
    scene.Step(60);
    EXPECT_EQ(scene.Footsteps(), 0);
    scene.input.SetKey(KeyCode::W, true);
    scene.Step(180);   // three seconds at a step every half second
    EXPECT_GE(scene.Footsteps(), 5);
    EXPECT_LE(scene.Footsteps(), 6);
    EXPECT_FLOAT_EQ(AudioSystem::Of(scene.engine).recording()->plays().back().volume, 0.4f);
}

TEST(PlayerLobby, StationsRevealTheirButtonsAndOnlyLookingAtNothingHidesThem) {
    Walker scene;
    scene.Step(20);
    struct Case {
        float yaw;
        bool customize;
        bool mapSelection;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, true, false, "the positive station reveals the customisation button"},
        {90.0f, true, true, "the negative one adds the map selection's; the first stays"},
        {-90.0f, true, true, "another tag on the stations' layer changes nothing"},
        {180.0f, false, false, "the wall is off the mask: a miss hides both"},
        {90.0f, false, true, "the negative station alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Turn(c.yaw);
        EXPECT_EQ(scene.customize->activeSelf(), c.customize);
        EXPECT_EQ(scene.mapSelection->activeSelf(), c.mapSelection);
    }
}

TEST(PlayerLobby, OnTheDesktopTheCapturedMouseLooksAndClicksAndAFreeCursorStopsTheBody) {
    Walker scene;
    scene.Step(20);
    scene.Turn(0.0f);
    scene.input.SetMouseButton(0, true);
    scene.Step();
    scene.input.SetMouseButton(0, false);
    scene.Step();
    EXPECT_EQ(scene.customizePresses, 1);
    scene.input.Tap(KeyCode::F);   // the interact action does what the click does
    scene.Step(2);
    EXPECT_EQ(scene.customizePresses, 2);

    scene.input.AddMouseMotion({40.0f, 0.0f});
    scene.Step();
    const float yaw = scene.body->transform().eulerAngles().y;
    EXPECT_GT(yaw, 0.1f);

    // A panel freed the cursor: no look, no walk, no click.
    Cursor::lockState = CursorLockMode::None;
    const Vector3 at = scene.body->transform().position();
    scene.Turn(0.0f);
    scene.input.SetKey(KeyCode::W, true);
    scene.input.AddMouseMotion({40.0f, 20.0f});
    scene.input.SetMouseButton(0, true);
    scene.Step(30);
    EXPECT_NEAR(scene.body->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NEAR((scene.body->transform().position() - at).magnitude(), 0.0f, 0.01f);
    EXPECT_EQ(scene.customizePresses, 2);
}

TEST(PlayerLobby, ATouchFromTheLeftHalfNeverSteersTheLook) {
    Walker scene(ControlScheme::Touch);
    scene.Step(20);
    scene.input.TouchDown(1, {200, 300});
    scene.Step();
    scene.input.TouchMove(1, {900, 300});
    scene.Step();
    EXPECT_EQ(scene.walker->rightFingerId, -1);
    scene.input.TouchDown(2, {1000, 300});
    scene.Step();
    scene.input.TouchMove(2, {1040, 260});
    scene.Step();
    EXPECT_EQ(scene.walker->rightFingerId, 2);
    EXPECT_GT(scene.walker->xRotation, 0.0f);
}

}  // namespace
