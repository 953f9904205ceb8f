// The player's shots in the test room built from the real assets: the rifle kills a suspect in
// the open and one behind a closed door, the breaching shotgun blows a door open, and the
// wooden furniture takes the wood effects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "interaction/DoorMain.h"
#include "mission/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "player/Decal.h"
#include "player/Gun.h"
#include "player/ImpactSelector.h"
#include "player/Player.h"
#include "suspects/EnemyAI.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// Time is counted in frames of one sixtieth of a second, so the 30 frames given to the shotgun are
// half a second and the 300-frame limit on held fire is five seconds.
constexpr float kDt = 1.0f / 60.0f;

// Fixture that gives each test its own engine with the test room loaded. The constructor only
// records whether the load worked and who the player is, because a fatal gtest assertion cannot be
// used in a constructor; SetUp then checks both, so a test body may use player without a null
// check.
struct ShotsRoom : ::testing::Test {
    platform::Engine engine;
    std::string error;
    bool built = false;
    Player* player = nullptr;

    // The seed and the control scheme are set before the scene is loaded, so that whatever the
    // load draws from the random generator or reads from the scheme is the same on every run.
    ShotsRoom() {
        platform::Random::InitState(7);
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
    EnemyAI& Suspect(const char* name) { return *engine.Find(name)->GetComponent<EnemyAI>(); }
    // Puts the player a tenth of a unit above the given floor point and lets two frames pass. It
    // resets both yaw and pitch, so Aim has to come after it, never before.
    void Stand(Vector3 feet, float yaw) {
        player->transform().SetPositionAndRotation(feet + Vector3(0, 0.1f, 0), platform::Quaternion::Euler(0, yaw, 0));
        player->xRotation = 0.0f;
        Step(2);
    }
    // Turns the body for yaw and sets xRotation for pitch, both worked out from where the camera
    // is at the call. Yaw is 0 along +z and grows towards +x, so an offset of (1, 0, 1) gives 45
    // degrees. The pitch is negated because looking up is a negative xRotation.
    void Aim(Vector3 point) {
        const Vector3 d = point - player->worldCamera->position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        player->transform().SetRotation(platform::Quaternion::Euler(0, std::atan2(d.x, d.z) * platform::Mathf::Rad2Deg, 0));
        player->xRotation = -std::atan2(d.y, flat) * platform::Mathf::Rad2Deg;
        Step(1);
    }
    // The torso's middle.
    Vector3 Torso(EnemyAI& suspect) { return suspect.bones[1]->TransformPoint({0, 0.25f, 0}); }
    // Holds the fire button until the suspect is dead (or a few seconds pass); the frames it took.
    int FireUntilDead(EnemyAI& suspect) {
        // The suspect's object may be destroyed while the loop runs. The Ref then tests false,
        // which counts as dead, whereas reading through the plain reference would no longer be
        // valid.
        const platform::Ref<EnemyAI> target(&suspect);
        player->ShootMobile();
        int frames = 0;
        while (target && !target->isDead && frames < 300) {
            Step();
            ++frames;
        }
        player->StopShoot();
        return frames;
    }
    // Counts the objects of one pool that are in use: the active children under the pool's parent
    // for that tag. Pooled objects waiting for use are inactive and add nothing, and a tag without
    // a parent gives 0.
    size_t Out(std::string_view tag) {
        MyPooler::ObjectPooling* pool = MyPooler::ObjectPooling::Instance();
        const auto it = pool->parents.find(tag);
        if (it == pool->parents.end() || !it->second) return 0;
        size_t n = 0;
        for (int i = 0; i < it->second->childCount(); ++i) n += it->second->GetChild(i)->gameObject().activeSelf();
        return n;
    }
    platform::RecordingMixer& mixer() { return *platform::AudioSystem::Of(engine).recording(); }
    DoorMain& Door(const char* name) { return *engine.Find(name)->GetComponent<DoorMain>(); }
};

TEST_F(ShotsRoom, TheRifleKillsASuspectInTheOpen) {
    EnemyAI& suspect = Suspect("SuspectWest");
    // The suspect stands five units straight ahead of the player, from z -2 to z 3 on the same x,
    // so yaw 0 already faces him.
    ASSERT_TRUE(suspect.agent->Warp({-2.0f, 0.0f, 3.0f}));
    Stand({-2.0f, 0.0f, -2.0f}, 0.0f);
    Aim(Torso(suspect));
    Gun& gun = *player->currentGun;
    const int before = gun.mags[0];
    const platform::Ref<EnemyAI> target(&suspect);
    const int frames = FireUntilDead(suspect);
    EXPECT_TRUE(!target || target->isDead);
    EXPECT_LT(frames, 60);
    EXPECT_EQ(GameManager::instance->noOfAgents, 1);
    EXPECT_LT(gun.mags[0], before);
    EXPECT_GE(Out(PoolTags::BloodFlow), 1u);
    Step();
    EXPECT_TRUE(mixer().Played("m4_shot"));
    EXPECT_TRUE(player->isAlive);
}

TEST_F(ShotsRoom, TheRifleKillsASuspectBehindAClosedDoor) {
    DoorMain& door = Door("DoorPlain");
    ASSERT_TRUE(door.closed);
    Stand({-4.0f, 0.0f, 3.5f}, 0.0f);
    // Through the kick panel, left of the lock; the suspect stands where the round comes out.
    const Vector3 panel(-4.24f, 1.25f, 6.1f);
    Aim(panel);
    const Vector3 eye = player->worldCamera->position();
    const Vector3 direction = (panel - eye).normalized();
    // Follows the line of fire past the door to the plane z = 7.1, one unit behind the panel. With
    // an eye at x -4 and z 3.5, the line drifts 0.24 to the left over the 2.6 units to the panel,
    // so over 3.6 units it drifts about 0.33 and the suspect is put near x -4.33.
    const Vector3 beyond = eye + direction * ((7.1f - eye.z) / direction.z);
    EnemyAI& suspect = Suspect("SuspectWest");
    ASSERT_TRUE(suspect.agent->Warp({beyond.x, 0.0f, beyond.z}));
    Step(2);
    Aim(panel);
    const platform::Ref<EnemyAI> target(&suspect);
    FireUntilDead(suspect);
    EXPECT_TRUE(!target || target->isDead);
    EXPECT_EQ(GameManager::instance->noOfAgents, 1);
    EXPECT_TRUE(door.closed);
    // The recorded impact lies on the door's plane, between z 5.95 and 6.25, and not on the
    // suspect at 7.1. With the door still closed, this shows that the round passed through the
    // leaf to reach him.
    EXPECT_NEAR(player->impactPoint.z, 6.1f, 0.15f);
    EXPECT_EQ(Out(PoolTags::WoodDecal), 0u);  // the door itself shows nothing
    EXPECT_GE(Out(PoolTags::BloodFlow), 1u);
}

TEST_F(ShotsRoom, TheBreachingShotgunBlowsADoorOpen) {
    ASSERT_TRUE(player->breachingShotgun);
    // Draw the breaching shotgun in place of the rifle.
    player->currentWeapon->SetActive(false);
    player->breachingShotgun->SetActive(true);
    // The drawn object and its Gun are held in two separate fields, so both have to change
    // together or the player would carry one weapon and fire another.
    player->currentWeapon = player->breachingShotgun;
    player->currentGun = player->breachingShotgun->GetComponent<Gun>();
    Step(2);
    Gun& shotgun = *player->currentGun;
    ASSERT_TRUE(shotgun.breachingShotgun);
    DoorMain& door = Door("DoorPlain");
    Stand({-4.0f, 0.0f, 4.5f}, 0.0f);
    Aim({-3.76f, 1.05f, 6.1f});  // the peek panel, by the lock
    const int shells = shotgun.shotGunHoldAmmo;
    player->ShootMobile();
    Step(30);
    EXPECT_EQ(shotgun.shotGunHoldAmmo, shells - 1);
    EXPECT_FALSE(door.closed);
    EXPECT_TRUE(door.halfOpened);
    EXPECT_NE(door.LeafYaw(), 0.0f);
    // The shot sound is expected once for each bullet in the shell, not once for each shell: a
    // shell of 8 bullets would count 8 here.
    EXPECT_EQ(mixer().Count("breacher_shot"), shotgun.bulletsPerShot);
}

TEST_F(ShotsRoom, WoodenFurnitureTakesAHoleAPuffAndTheWoodSound) {
    GameObject* table = engine.Find("Table");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetComponent<ImpactSelector>(), nullptr);
    EXPECT_TRUE(table->GetComponent<ImpactSelector>()->wood);
    // The wall is the counterexample: it carries no ImpactSelector, so the wood effects below come
    // from the table's own component.
    EXPECT_EQ(engine.Find("WallSouth")->GetComponent<ImpactSelector>(), nullptr);
    Stand({2.5f, 0.0f, 2.0f}, 0.0f);
    Aim({2.5f, 0.6f, 4.05f});
    player->bulletsShot = 1;
    // Shoot is called directly instead of holding the fire button, so a single round leaves and
    // the counts of holes and puffs can be exact.
    player->Shoot();
    Step();
    EXPECT_EQ(Out(PoolTags::WoodDecal), 1u);
    EXPECT_EQ(Out(PoolTags::WoodSmoke), 1u);
    EXPECT_TRUE(mixer().Played("impact_wood"));
}

}  // namespace
