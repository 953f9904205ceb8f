// The test room's civilians, reports, grenades and the bomb room, built from the real assets:
// what the prefabs put on each, what the look finds at each moment of an arrest, a grenade
// thrown among them, and a bomb mission that ends only once the bomb is defused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/GrenadePrefab.h"
#include "content/SceneTable.h"
#include "foundation/Tags.h"
#include "interaction/C4.h"
#include "interaction/HandleInteraction.h"
#include "interaction/HostageInteraction.h"
#include "interaction/HostileInteraction.h"
#include "interaction/Report.h"
#include "mission/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/InputService.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "player/Player.h"
#include "suspects/BodyCollider.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"
#include "suspects/MyExplosion.h"
#include "suspects/RagdollBones.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Vector3;

// Frame counts below are sixtieths of a second: Step(90) is 1.5 s, Step(3 * 60) is 3 s.
constexpr float kDt = 1.0f / 60.0f;

// Each test gets its own engine and must call Load first: player stays null until then, and Stand,
// Aim and Looked all dereference it.
struct PeopleRoom : ::testing::Test {
    platform::Engine engine;
    std::string error;
    Player* player = nullptr;

    // The random seed and the control scheme are set before the scene loads, so whatever draws or
    // reads them while loading sees fixed values. False means either that the scene failed to
    // load, with the reason in error, or that no object tagged Player carries a Player.
    bool Load(int scene) {
        platform::Random::InitState(7);
        platform::InputService::Of(engine).SetControlScheme(platform::ControlScheme::Desktop);
        content::SceneTable::RegisterAll(engine.scenes());
        if (!engine.LoadSceneNow(scene, error)) return false;
        if (GameObject* root = engine.FindWithTag("Player")) player = root->GetComponent<Player>();
        Step(2);
        return player != nullptr;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // The name must belong to a loaded object that carries a Hostage, since both lookups are
    // dereferenced at once.
    Hostage& Civilian(const char* name) { return *engine.Find(name)->GetComponent<Hostage>(); }
    // Yaw is in degrees, with 0 facing +z and 90 facing +x. Standing at +x of a target therefore
    // takes -90 to face it. The feet go in 0.1 m above the given point, and the pitch is levelled
    // so that an earlier Aim does not carry over.
    void Stand(Vector3 feet, float yaw) {
        player->transform().SetPositionAndRotation(feet + Vector3(0, 0.1f, 0), platform::Quaternion::Euler(0, yaw, 0));
        player->xRotation = 0.0f;
        Step(2);
    }
    // Splits the direction from the eye into a yaw for the body and a pitch for xRotation, where
    // negative looks up. A point 1 m along +x and 1 m above the eye gives d = (1, 1, 0), flat = 1,
    // yaw 90 and xRotation -45. The angles hold for where the player stands now, so Stand comes
    // first.
    void Aim(Vector3 point) {
        const Vector3 eye = player->worldCamera->position();
        const Vector3 d = point - eye;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        player->transform().SetRotation(platform::Quaternion::Euler(0, std::atan2(d.x, d.z) * platform::Mathf::Rad2Deg, 0));
        player->xRotation = -std::atan2(d.y, flat) * platform::Mathf::Rad2Deg;
        Step(1);
    }
    // Reads what the look held after the last step, so it is only current after Aim or Step.
    Interactable* Looked() { return player->handleInteraction->interactable1.get(); }
};


}  // namespace

TEST_F(PeopleRoom, EachCivilianIsBuiltAsTheRulesOfPlayNeed) {
    ASSERT_TRUE(Load(content::SceneTable::kTestRoom)) << error;
    // The layers the look can hit. The root, the body parts and the ragdoll's bones are each
    // checked to lie outside it, so none of them can hide an arrest box or a report from the
    // player.
    const uint32_t look = player->handleInteraction->mask;
    for (const char* name : {"CivilianWest", "CivilianEast"}) {
        SCOPED_TRACE(name);
        Hostage& h = Civilian(name);
        GameObject& root = h.gameObject();
        std::vector<platform::Collider*> colliders;
        root.GetComponents(colliders);
        ASSERT_EQ(colliders.size(), 1u) << "one collider on the root: the shout trigger";
        EXPECT_TRUE(colliders[0]->isTrigger);
        const uint32_t rootBit = platform::LayerMask::Bit(root.layer);
        EXPECT_EQ(rootBit & player->shootableMask, 0u) << "shots reach the parts inside the trigger";
        EXPECT_EQ(rootBit & look, 0u);
        EXPECT_GE(h.a, 2);
        EXPECT_LE(h.a, 6);
        EXPECT_GT(h.health, 0.0f);
        ASSERT_FALSE(h.bones.empty());
        // Each part must point back to this very Hostage, not just to some civilian, or a hit
        // would be charged to the wrong one. The parts lie on a layer that shots meet and the look
        // does not, while the root lies on neither.
        for (const auto& bone : h.bones) {
            GameObject& part = bone->gameObject();
            EXPECT_TRUE(part.tag == Tags::HDamage || part.tag == Tags::MDamage || part.tag == Tags::LDamage);
            const BodyCollider* owner = part.GetComponent<BodyCollider>();
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->hAi.get(), &h);
            EXPECT_TRUE(owner->hostage);
            EXPECT_FALSE(owner->hostile);
            EXPECT_EQ(platform::LayerMask::Bit(part.layer) & look, 0u);
            EXPECT_NE(platform::LayerMask::Bit(part.layer) & player->shootableMask, 0u);
        }
        ASSERT_TRUE(h.hostageInteraction);
        // Both the arrest box and the report start switched off; the surrender turns on the first
        // and the finished arrest the second.
        EXPECT_FALSE(h.hostageInteraction->canInteract);
        EXPECT_EQ(h.hostageInteraction->interactionMessage, "Arrest");
        EXPECT_EQ(h.hostageInteraction->player.get(), player);
        ASSERT_TRUE(h.report);
        // Two separate objects, so the look can find one without the other.
        EXPECT_NE(&h.report->gameObject(), &h.hostageInteraction->gameObject());
        EXPECT_FALSE(h.report->canInteract);
        EXPECT_TRUE(h.report->hostage);
        EXPECT_TRUE(h.report->isAlive);
        EXPECT_EQ(h.report->interactionMessage, "Report");
        ASSERT_TRUE(h.report->audioSource);
        EXPECT_EQ(h.report->audioSource->spatialBlend, 0.0f) << "reports sound on the radio, wherever the player is";
        EXPECT_EQ(h.report->audioSource->gameObject().name, "Radio");
        ASSERT_TRUE(h.ragdollBones);
        EXPECT_FALSE(h.ragdoll->activeSelf());
        for (const auto& bone : h.ragdollBones->ragdollBones) {
            EXPECT_EQ(bone->gameObject().tag, "Untagged");
            EXPECT_EQ(bone->gameObject().GetComponent<BodyCollider>(), nullptr);
            EXPECT_EQ(platform::LayerMask::Bit(bone->gameObject().layer) & look, 0u);
        }
        // The ragdoll is still inactive here, so the search has to include inactive children.
        // Unlike the civilian's own report, this one is switched on from the start: it can only be
        // reached once the ragdoll is shown.
        const Report* killed = h.ragdollBones->ragdollBones[0]->gameObject().GetComponentInChildren<Report>(true);
        ASSERT_NE(killed, nullptr);
        EXPECT_TRUE(killed->canInteract);
        EXPECT_FALSE(killed->isAlive);
        EXPECT_TRUE(killed->hostage);
    }
    for (const char* name : {"SuspectWest", "SuspectEast"}) {
        const EnemyAI& ai = *engine.Find(name)->GetComponent<EnemyAI>();
        const Report* killed = ai.ragdollBones->ragdollBones[0]->gameObject().GetComponentInChildren<Report>(true);
        ASSERT_NE(killed, nullptr) << name;
        EXPECT_TRUE(killed->canInteract);
        EXPECT_FALSE(killed->isAlive);
        EXPECT_FALSE(killed->hostage);
        EXPECT_EQ(ai.report->audioSource->gameObject().name, "Radio");
    }
}

// From a standing eye the chest of a standing civilian shows the arrest box and, once it is
// arrested, the hips show the report; shouts make it give up, the press arrests it, and the
// report plays on the radio and pays.
TEST_F(PeopleRoom, ACivilianGivesUpIsArrestedAndReportedThroughTheLook) {
    ASSERT_TRUE(Load(content::SceneTable::kTestRoom)) << error;
    // The annex's suspect would fight; this is about the civilian.
    for (const char* name : {"SuspectWest", "SuspectEast"})
        engine.Find(name)->GetComponent<EnemyAI>()->TakeDamage(500.0f, nullptr, false);
    Hostage& h = Civilian("CivilianWest");
    const Vector3 at = h.transform().position();
    Stand(at + Vector3(1.3f, 0, 0), -90.0f);
    // How many shouts it takes is not fixed, so up to six are given, 1.5 s apart, stopping as soon
    // as the civilian leaves idle. The assertion after the loop fails if all six pass without a
    // surrender.
    for (int i = 0; i < 6 && h.hostageState == HostageState::idle; ++i) {
        player->Warn();
        Step(90);
    }
    ASSERT_EQ(h.hostageState, HostageState::surrender);
    Step(90);
    ASSERT_TRUE(h.hostageInteraction->canInteract) << "the surrender clip's event";
    Aim(at + Vector3(0, 1.4f, 0));
    EXPECT_EQ(Looked(), h.hostageInteraction.get());
    // The press acts on whatever the look holds, so it must follow the Aim and the check above.
    player->handleInteraction->WarnMobile();
    EXPECT_TRUE(player->arresting);
    // The arrest takes time: arresting is true right after the press and must have dropped again
    // within these 3 s.
    Step(3 * 60);
    EXPECT_EQ(h.currentState, HostageState::arrested);
    EXPECT_FALSE(player->arresting);
    Aim(at + Vector3(0, 0.45f, 0));
    ASSERT_EQ(Looked(), h.report.get());
    EXPECT_TRUE(h.report->canInteract);
    // Taken just before the press, so the 20 points measured are the report's alone.
    const int before = GameManager::instance->score;
    player->handleInteraction->WarnMobile();
    EXPECT_EQ(GameManager::instance->score, before + 20);
    Step(2);
    EXPECT_NE(Looked(), h.report.get()) << "its box went off";
}

// The player's round passes the civilian's capsule and its arrest box to the part inside;
// a killing one leaves the ragdoll and its kill report, and counts against the player once.
TEST_F(PeopleRoom, ShotsReachACivilianThroughItsCapsule) {
    ASSERT_TRUE(Load(content::SceneTable::kTestRoom)) << error;
    for (const char* name : {"SuspectWest", "SuspectEast"})
        engine.Find(name)->GetComponent<EnemyAI>()->TakeDamage(500.0f, nullptr, false);
    Hostage& h = Civilian("CivilianWest");
    const Vector3 at = h.transform().position();
    Stand(at + Vector3(2.0f, 0, 0), -90.0f);
    Aim(at + Vector3(0, 1.25f, 0));
    const float before = h.health;
    // Shoot is called directly rather than through input, so the test sets the round count itself.
    player->bulletsShot = 1;
    player->Shoot();
    EXPECT_LT(h.health, before) << "the torso took the round";
    EXPECT_EQ(h.b, 1) << "a hit that does not kill presses an idle civilian";
    // Held in a Ref of its own before the kill, so the checks afterwards do not have to go through
    // the civilian.
    Ref<GameObject> ragdoll = h.ragdoll.get();
    h.TakeDamage(1000.0f, false);
    Step(2);
    // Exactly one, although the civilian was first wounded and then killed: the two together count
    // once.
    EXPECT_EQ(GameManager::instance->unAuthorizedForce, 1);
    ASSERT_TRUE(ragdoll);
    EXPECT_TRUE(ragdoll->activeInHierarchy());
}

TEST_F(PeopleRoom, AThrownFlashStunsTheCivilianInItsRoom) {
    ASSERT_TRUE(Load(content::SceneTable::kTestRoom)) << error;
    Hostage& west = Civilian("CivilianWest");
    Hostage& east = Civilian("CivilianEast");
    const Vector3 at = west.transform().position() + Vector3(1.5f, 1.0f, 0.5f);
    GameObject* flash = platform::Instantiate(content::GrenadePrefab::Shared(GrenadeType::flash), at,
                                              platform::Quaternion::identity());
    auto* explosion = flash->GetComponent<MyExplosion>();
    auto* body = flash->GetComponent<platform::Rigidbody>();
    EXPECT_EQ(body->collisionDetectionMode, platform::CollisionDetectionMode::Continuous);
    // The collider starts disabled and must be enabled three frames after the throw, as checked
    // below.
    EXPECT_FALSE(flash->GetComponent<platform::MeshCollider>()->enabled());
    EXPECT_FALSE(explosion->pointLight->enabled());
    EXPECT_FALSE(explosion->particleEffect->activeSelf());
    EXPECT_EQ(explosion->player.get(), player);
    EXPECT_GE(explosion->checkCollider.size(), 12u) << "sized for the room's people";
    body->AddForce({0.4f, 0.5f, 0.0f}, platform::ForceMode::Impulse);
    Step(3);
    EXPECT_TRUE(flash->GetComponent<platform::MeshCollider>()->enabled());
    // Steps until the grenade goes off, which clears doOnce. The cap of 600 frames, or 10 s, turns
    // a fuse that never fires into a failed check instead of an endless loop.
    const int frames = [&] {
        int n = 0;
        while (explosion->doOnce && n < 600) {
            Step();
            ++n;
        }
        return n;
    }();
    EXPECT_LT(frames, 600);
    EXPECT_TRUE(explosion->pointLight->enabled());
    EXPECT_TRUE(explosion->particleEffect->activeSelf());
    EXPECT_EQ(west.hostageState, HostageState::flashed);
    EXPECT_EQ(east.hostageState, HostageState::idle) << "behind walls, out of range";
    // The shipped graph takes the stunned civilian to its surrender clip though "flashed" stays up.
    Step(2);
    // Hands the shout's collider straight to the trigger callback, so the result does not depend
    // on where the player stands.
    west.OnTriggerEnter(*player->warnAudioCollider);
    EXPECT_EQ(west.hostageState, HostageState::surrender);
    Step(75);
    EXPECT_TRUE(west.anim->GetBool("flashed"));
    EXPECT_TRUE(west.hostageInteraction->canInteract) << "CanInteractTrue came";
    // With the steps above, 122 frames have passed since the blast, about 2 s for the body to come
    // to rest.
    Step(45);
    EXPECT_LT(body->velocity().magnitude(), 0.1f) << "it lies where it fell";
    EXPECT_LT(std::abs(flash->transform().position().y), 0.1f);
}

TEST_F(PeopleRoom, TheBombRoomEndsOnlyOnceTheBombIsDefused) {
    ASSERT_TRUE(Load(content::SceneTable::kBombRoom)) << error;
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.bombMode);
    ASSERT_TRUE(gm.c4);
    ASSERT_EQ(gm.bombTransforms.size(), 3u);
    // The positions are compared exactly, so the bomb must stand on one of the three points, not
    // merely near it.
    bool onAPoint = false;
    for (const auto& point : gm.bombTransforms) onAPoint = onAPoint || point->position() == gm.c4->transform().position();
    EXPECT_TRUE(onAPoint);
    C4* c4 = gm.c4->GetComponent<C4>();
    ASSERT_NE(c4, nullptr);
    EXPECT_EQ(c4->interactionMessage, "Defuse");
    EXPECT_GT(c4->timer, 0.0f) << "ticking from the load";
    EXPECT_TRUE(c4->audioSource->isPlaying());
    for (const char* name : {"SuspectWest", "SuspectEast"})
        engine.Find(name)->GetComponent<EnemyAI>()->TakeDamage(500.0f, nullptr, false);
    // With both suspects dead no agents are left, yet the end panel must stay hidden: clearing the
    // room does not finish a bomb mission.
    Step(3);
    EXPECT_EQ(gm.noOfAgents, 0);
    EXPECT_FALSE(gm.EndMissionPanel->activeSelf());
    // Copied while the bomb exists, since gm.c4 is empty after the defusal.
    const Vector3 bomb = gm.c4->transform().position();
    // 1.2 m on the bomb's -z side, where yaw 0 faces it.
    Stand(bomb + Vector3(0, 0, -1.2f), 0.0f);
    Aim(bomb + Vector3(0, 0.15f, 0));
    // An assertion, because the press below would defuse nothing if the look held something else.
    ASSERT_EQ(Looked(), c4);
    player->handleInteraction->WarnMobile();
    Step(2);
    EXPECT_FALSE(gm.c4);
    EXPECT_TRUE(gm.EndMissionPanel->activeSelf());
}
