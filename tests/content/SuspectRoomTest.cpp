// The test room's suspects built from the real assets: what the prefab puts on each, what the
// mission around them holds, sight on one floor, the draw, fire and footsteps their clips drive,
// the tester's kill key, and the end panel once both are dealt with.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/MissionSetup.h"
#include "content/SceneTable.h"
#include "foundation/CheckPoints.h"
#include "foundation/GenericObject.h"
#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "interaction/HandleInteraction.h"
#include "interaction/HostileInteraction.h"
#include "interaction/PickUpGun.h"
#include "interaction/Report.h"
#include "mission/GameManager.h"
#include "perception/SuspectAISensor.h"
#include "perception/SuspectAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "squad/AIManager.h"
#include "suspects/BodyCollider.h"
#include "suspects/DebugKill.h"
#include "suspects/EnemyAI.h"
#include "suspects/RagdollBones.h"

namespace {

using platform::GameObject;
using platform::Vector3;

constexpr float kDt = 1.0f / 60.0f;

struct SuspectRoom : ::testing::Test {
    platform::Engine engine;
    std::string error;
    bool built = false;
    Player* player = nullptr;

    SuspectRoom() {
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
    void Stand(Vector3 feet, float yaw) {
        player->transform().SetPositionAndRotation(feet + Vector3(0, 0.1f, 0), platform::Quaternion::Euler(0, yaw, 0));
        player->xRotation = 0.0f;
        Step(2);
    }
    // Turns the player's view onto a point.
    void Aim(Vector3 point) {
        const Vector3 eye = player->worldCamera->position();
        const Vector3 d = point - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        player->transform().SetRotation(
            platform::Quaternion::Euler(0, std::atan2(d.x, d.z) * platform::Mathf::Rad2Deg, 0));
        player->xRotation = -std::atan2(d.y, flat) * platform::Mathf::Rad2Deg;
        Step(1);
    }
    platform::RecordingMixer& mixer() { return *platform::AudioSystem::Of(engine).recording(); }
    int Footsteps() { return mixer().Count("suspect_step_1") + mixer().Count("suspect_step_2"); }
};

TEST_F(SuspectRoom, EachSuspectIsBuiltAsTheRulesOfPlayNeed) {
    const int partLayer = platform::LayerMask::NameToLayer("BodyPart");
    const int interactLayer = platform::LayerMask::NameToLayer("Interactable");
    std::set<EnemyType> temperaments;
    for (const char* name : {"SuspectWest", "SuspectEast"}) {
        SCOPED_TRACE(name);
        EnemyAI& ai = Suspect(name);
        GameObject& root = ai.gameObject();
        temperaments.insert(ai.enemyType);
        EXPECT_EQ(root.tag, Tags::Enemy);
        EXPECT_EQ(root.layer, platform::LayerMask::NameToLayer("Enemy"));
        // The capsule is the only collider of the root, a trigger; nothing forwards the parts' pairs.
        std::vector<platform::Collider*> colliders;
        root.GetComponents(colliders);
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_TRUE(root.GetComponent<platform::CapsuleCollider>()->isTrigger);
        EXPECT_EQ(root.GetComponent<platform::Rigidbody>(), nullptr);
        EXPECT_NE(root.GetComponent<platform::NavMeshAgent>(), nullptr);
        std::vector<platform::AudioSource*> sources;
        root.GetComponents(sources);
        EXPECT_EQ(sources.size(), 2u);
        EXPECT_EQ(ai.aITargetingSystem->layerName, "Player");
        EXPECT_EQ(ai.aiSensor->aiManager.get(), AIManager::instance.get());
        EXPECT_EQ(ai.doors.size(), 2u);

        ASSERT_EQ(ai.bones.size(), 11u);
        int heads = 0;
        for (const auto& bone : ai.bones) {
            GameObject& part = bone->gameObject();
            EXPECT_EQ(part.layer, partLayer) << part.name;
            EXPECT_TRUE(part.tag == Tags::HDamage || part.tag == Tags::MDamage || part.tag == Tags::LDamage) << part.name;
            heads += part.tag == Tags::HDamage;
            const BodyCollider* owner = part.GetComponent<BodyCollider>();
            ASSERT_NE(owner, nullptr) << part.name;
            EXPECT_EQ(owner->eAi.get(), &ai);
            EXPECT_TRUE(owner->hostile);
            EXPECT_EQ(part.GetComponentInParent<platform::Rigidbody>(), nullptr) << part.name;
            ASSERT_NE(part.GetComponent<platform::Collider>(), nullptr);
            EXPECT_FALSE(part.GetComponent<platform::Collider>()->isTrigger);
        }
        EXPECT_EQ(heads, 1);

        ASSERT_TRUE(ai.ragdollBones);
        EXPECT_FALSE(ai.ragdoll->activeSelf());
        ASSERT_EQ(ai.ragdollBones->ragdollBones.size(), ai.bones.size());
        int joints = 0;
        for (const auto& bone : ai.ragdollBones->ragdollBones) {
            EXPECT_EQ(bone->parent(), &ai.ragdoll->transform()) << "ragdoll bones are siblings";
            EXPECT_EQ(bone->gameObject().tag, "Untagged");
            EXPECT_NE(bone->gameObject().GetComponent<platform::Rigidbody>(), nullptr);
            joints += bone->gameObject().GetComponent<platform::CharacterJoint>() != nullptr;
        }
        EXPECT_EQ(joints, 10) << "every bone but the first hangs from its parent";

        EXPECT_EQ(ai.gun.get(), ai.weapon.get());
        GameObject& gun = ai.weapon->gameObject();
        EXPECT_EQ(gun.layer, interactLayer);
        EXPECT_TRUE(ai.gunRigidbody->isKinematic);
        EXPECT_TRUE(ai.gunCollider->enabled());
        EXPECT_FALSE(gun.GetComponent<PickUpGun>()->canInteract);
        EXPECT_FALSE(ai.hostileInteraction->canInteract);
        EXPECT_FALSE(ai.report->canInteract);
        EXPECT_EQ(ai.hostileInteraction->gameObject().layer, interactLayer);
        EXPECT_EQ(ai.hostileInteraction->interactionMessage, "Arrest");
    }
    EXPECT_EQ(temperaments.size(), 2u) << "one of each temperament";

    // The player's look reaches the Interactable layer, which nothing else reads; its check points.
    EXPECT_NE(player->handleInteraction->mask & platform::LayerMask::Bit(interactLayer), 0u);
    const CheckPoints* points = player->GetComponent<CheckPoints>();
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->points.size(), 3u);
    EXPECT_EQ(points->points[2]->parent(), player->viewRoot.get());

    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(GameManager::instance->noOfAgents, 2);
    EXPECT_FALSE(GameManager::instance->EndMissionPanel->activeSelf());
    EXPECT_FALSE(GameManager::instance->gameOverPanel->activeSelf());
    // Each effect goes back to its own pool when its time is up, so a long fight never grows one.
    MyPooler::ObjectPooling* pooler = MyPooler::ObjectPooling::Instance();
    for (const std::string_view tag : {PoolTags::BloodFlow, PoolTags::WoodSmoke, PoolTags::WoodDecal}) {
        SCOPED_TRACE(tag);
        GameObject* effect = pooler->GetFromPool(tag, {}, platform::Quaternion::identity());
        ASSERT_NE(effect, nullptr);
        const MyPooler::GenericObject* pooled = effect->GetComponent<MyPooler::GenericObject>();
        ASSERT_NE(pooled, nullptr);
        EXPECT_EQ(pooled->poolTag, tag);
        Step(static_cast<int>(pooled->defTimerToDestroy * 60.0f) + 2);
        EXPECT_FALSE(effect->activeSelf()) << "returned to its pool";
    }
    const int grown = pooler->extensionSize;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < content::MissionSetup::kWoodPool; ++i)
            ASSERT_NE(pooler->GetFromPool(PoolTags::WoodDecal, {}, platform::Quaternion::identity()), nullptr);
        Step(11 * 60);
    }
    EXPECT_EQ(pooler->extensionSize, grown);
}

// On the navmesh a suspect stands on the player's floor and sees them through an open door:
// it draws with its clip's events, fires on its fire layer and hits the player.
TEST_F(SuspectRoom, ASuspectSeesThePlayerOnItsFloorDrawsAndFires) {
    EnemyAI& ai = Suspect("SuspectWest");
    Stand({-4.6f, 0.0f, 7.6f}, 180.0f);
    int seenAfter = -1;
    for (int i = 0; i < 60 && seenAfter < 0; ++i) {
        Step(1);
        if (ai.aITargetingSystem->HasTarget()) seenAfter = i;
    }
    ASSERT_GE(seenAfter, 0) << "the player's origin lies above the sensor's on one floor";
    EXPECT_EQ(ai.aITargetingSystem->Target(), &player->gameObject());
    Step(90);
    EXPECT_TRUE(ai.equipped);
    EXPECT_TRUE(ai.canShoot);
    EXPECT_EQ(ai.gun->parent(), ai.hand.get());
    const float before = player->health;
    Step(180);
    EXPECT_LT(ai.noOfBullets, ai.currentBullets);
    EXPECT_LT(player->health, before);
}

// The fire clip's Shoot wants its layer weighted in and the walk's footsteps want theirs: a
// surrendered suspect in full view never fires, and one standing makes no footstep.
TEST_F(SuspectRoom, MinimumWeightsKeepASurrenderedSuspectSilentAndAStandingOneStill) {
    EnemyAI& ai = Suspect("SuspectWest");
    ai.enemyState = EnenmyState::surrender;
    Step(2);
    Stand({-4.6f, 0.0f, 7.6f}, 180.0f);
    Step(300);
    EXPECT_TRUE(ai.aITargetingSystem->HasTarget());
    EXPECT_EQ(ai.noOfBullets, ai.currentBullets);
    EXPECT_FLOAT_EQ(player->health, 100.0f);
    EXPECT_EQ(Footsteps(), 0);
    EXPECT_TRUE(ai.hostileInteraction->canInteract) << "the hands-up clip offers the arrest";

    // Walking raises the walk layer and its footsteps.
    EnemyAI& east = Suspect("SuspectEast");
    east.heardPosition = east.transform().position() + Vector3(-1.5f, 0.0f, -1.5f);
    east.enemyState = EnenmyState::walk;
    Step(90);
    EXPECT_GT(Footsteps(), 0);
}

// The player's shout reaches a suspect through its capsule: seen, exposed and nearly beaten,
// it gives up, and its hands-up clip offers the arrest.
TEST_F(SuspectRoom, AShoutReachesASuspectThroughItsCapsuleAndALowMoraleGivesUp) {
    EnemyAI& ai = Suspect("SuspectWest");
    ai.morale = 0.25f;
    // In its view with 2 m clear behind, or the exposure test's line would count the wall there;
    // the suspect behind the player's back, the look on nothing.
    Stand({-3.5f, 0.0f, 8.5f}, 180.0f);
    Step(30);
    ASSERT_TRUE(ai.aITargetingSystem->HasTarget());
    EXPECT_EQ(ai.enemyState, EnenmyState::equip) << "seen above the morale line: it draws";
    player->handleInteraction->WarnMobile();
    Step(3);
    EXPECT_FLOAT_EQ(ai.morale, 0.15f);
    EXPECT_EQ(ai.currentEnemyState, EnenmyState::surrender);
    Step(70);
    EXPECT_TRUE(ai.hostileInteraction->canInteract);
    EXPECT_EQ(ai.noOfBullets, ai.currentBullets);
}

// A suspect walking toward a noise in the main room opens its door on the way and, the door
// open, sees the player waiting there.
TEST_F(SuspectRoom, AWalkingSuspectOpensItsDoorAndMeetsThePlayerBeyond) {
    EnemyAI& ai = Suspect("SuspectWest");
    DoorMain& door = *engine.Find("DoorPlain")->GetComponent<DoorMain>();
    Stand({-4.0f, 0.0f, -3.0f}, 0.0f);
    ai.equipped = true;
    ai.canShoot = true;
    ai.heardPosition = {-4.0f, 0.0f, 3.0f};
    ai.enemyState = EnenmyState::walk;
    bool opened = false;
    for (int i = 0; i < 60 * 12 && !opened; ++i) {
        Step(1);
        opened = door.opened;
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(ai.nearestDoor.get(), &door.gameObject());
    bool met = false;
    for (int i = 0; i < 60 * 5 && !met; ++i) {
        Step(1);
        met = ai.aITargetingSystem->HasTarget() && ai.enemyState == EnenmyState::shoot;
    }
    EXPECT_TRUE(met);
}

// The tester's key fells the suspect under the crosshair: the ragdoll and the gun stay under
// the weapon holder, and the end panel shows once the last suspect is gone, not before.
TEST_F(SuspectRoom, TheKillKeyFellsTheSuspectInViewAndTheLastOneEndsTheMission) {
    DebugKill* kill = player->GetComponent<DebugKill>();
    ASSERT_NE(kill, nullptr);
    Stand({0.0f, 0.0f, -2.0f}, 0.0f);
    EXPECT_FALSE(kill->KillUnderCrosshair()) << "a wall stands between";

    const char* order[] = {"SuspectWest", "SuspectEast"};
    const Vector3 places[] = {{-4.6f, 0.0f, 7.6f}, {4.6f, 0.0f, 7.6f}};
    for (int i = 0; i < 2; ++i) {
        EnemyAI& ai = Suspect(order[i]);
        platform::Ref<GameObject> root = &ai.gameObject();
        platform::Ref<GameObject> ragdoll = ai.ragdoll;
        Stand(places[i], 180.0f);
        Aim(ai.bones[1]->position() + Vector3(0, 0.25f, 0));
        ASSERT_TRUE(kill->KillUnderCrosshair()) << order[i];
        EXPECT_EQ(GameManager::instance->hostilesKilled, i + 1);
        Step(1);
        EXPECT_FALSE(root);
        ASSERT_TRUE(ragdoll);
        EXPECT_TRUE(ragdoll->activeSelf());
        EXPECT_EQ(ragdoll->transform().parent()->gameObject().name, "WeaponHolder");
        EXPECT_EQ(GameManager::instance->EndMissionPanel->activeSelf(), i == 1);
        // The ragdoll falls as one: its bodies simulate and its joints hold.
        platform::Transform& hips = *ragdoll->GetComponent<RagdollBones>()->ragdollBones[0];
        const float hipsAtDeath = hips.position().y;
        Step(60);
        EXPECT_LT(hips.position().y, hipsAtDeath - 0.3f);
        EXPECT_TRUE(ragdoll->GetComponentInChildren<platform::CharacterJoint>()->holding());
    }
    EXPECT_EQ(GameManager::instance->noOfAgents, 0);
}

}  // namespace
