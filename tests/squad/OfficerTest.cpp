#include <gtest/gtest.h>

#include "SquadRig.h"
#include "platform/physics/CapsuleCollider.h"

using namespace squad_test;

namespace {

// A suspect stand-in: its capsule tagged "enemy" on the Enemy layer, and its EnemyAI.
EnemyAI* Suspect(Vector3 at, bool armed) {
    ActivationBatch batch(*Engine::Current());
    GameObject* o = At("suspect", at);
    o->tag = std::string(Tags::Enemy);
    o->layer = LayerMask::NameToLayer("Enemy");
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->center = {0.0f, 0.9f, 0.0f};
    capsule->height = 1.8f;
    capsule->radius = 0.3f;
    auto* ai = o->AddComponent<EnemyAI>();
    ai->equipped = armed;
    ai->attackPoint = &Child("attack", o->transform(), {0.0f, 1.4f, 0.0f})->transform();
    return ai;
}

}  // namespace

// Two hits of 60 in one frame leave -20; the officer falls in his next frame: the ragdoll takes
// his pose under the holder and his object goes.
TEST(Officer, HitsTakeHealthAndDeathFollowsInHisNextFrame) {
    SquadWorld w;
    w.Frames(2);
    const Ref<GameObject> body(w.officers[0].root);
    w.ai(0)->TakeDamage(60.0f);
    w.ai(0)->TakeDamage(60.0f);
    EXPECT_FLOAT_EQ(w.ai(0)->health, -20.0f);
    EXPECT_TRUE(w.ai(0)->isAlive);
    w.Frames(1);
    EXPECT_FALSE(body);
    EXPECT_TRUE(w.officers[0].ragdoll->activeSelf());
    EXPECT_EQ(w.officers[0].ragdoll->transform().parent(), &w.weaponHolder->transform());
    EXPECT_NEAR(w.officers[0].ragdoll->transform().Find("ragdoll spine")->position().y, 1.0f, 0.06f) << "the spine's pose";
}

// Facing an unarmed suspect he turns to him and keeps the aim layer at 0 and does not fire; once
// the suspect holds a gun the layer rises and he stays in Shoot for good.
TEST(Officer, AnUnarmedTargetIsFacedNotFiredOnAndADrawnGunRaisesTheAimLayer) {
    SquadWorld w;
    w.Frames(2);
    Officer& o = w.officers[0];
    EnemyAI* suspect = Suspect({4.0f, 0.0f, 8.0f}, false);
    Target(o, suspect->gameObject());
    const float before = Vector3::Angle(o.root->transform().forward(), Vector3{0.0f, 0.0f, 1.0f});
    w.Frames(32);
    EXPECT_LT(Vector3::Angle(o.root->transform().forward(), Vector3{0.0f, 0.0f, 1.0f}), before + 1.0f);
    EXPECT_LT(Vector3::Angle(o.root->transform().forward(), Vector3{0.0f, 0.0f, 1.0f}), 5.0f);
    EXPECT_EQ(o.anim->GetLayerWeight(SwatAI::kAimLayer), 0.0f);
    EXPECT_EQ(o.ai->swatState, SwatState::aiming);
    EXPECT_FLOAT_EQ(suspect->health, 100.0f);
    suspect->equipped = true;
    w.Frames(1);
    EXPECT_EQ(o.ai->swatState, SwatState::Shoot);
    EXPECT_GT(o.anim->GetLayerWeight(SwatAI::kAimLayer), 0.0f);
    EXPECT_LT(o.anim->GetLayerWeight(SwatAI::kAimLayer), 1.0f) << "it rises over timeToSwitch";
    suspect->equipped = false;
    w.Frames(4);
    EXPECT_EQ(o.ai->swatState, SwatState::Shoot) << "nothing leads out of Shoot";
}

// The scatter is added in world units to the unnormalised direction: along z it turns the shot
// aside by an angle that shrinks with distance, along x it only lengthens the direction.
TEST(Officer, TheScatterIsInWorldUnitsOnTheUnnormalisedDirection) {
    struct Row {
        Vector3 offset;
        float rx;
        bool hits;
    };
    const Row rows[] = {
        {{10.0f, 0.0f, 0.0f}, 0.5f, true},   // along x: straight at him
        {{0.0f, 0.0f, 10.0f}, 0.5f, false},  // along z: 0.5 m aside at 10 m, past his 0.3 m
        {{0.0f, 0.0f, 10.0f}, 0.2f, true},
    };
    for (const Row& row : rows) {
        SquadWorld w;
        w.Frames(2);
        Officer& o = w.officers[0];
        o.ai->spreadX = 0.5f;
        o.ai->suspectMask = 1u << LayerMask::NameToLayer("Enemy");
        o.ai->damage = 30.0f;
        const Vector3 muzzle = o.ai->bulletTransform->position();
        EnemyAI* suspect = Suspect(Vector3{muzzle.x, 0.0f, muzzle.z} + row.offset, true);
        w.Frames(1);
        Target(o, suspect->gameObject());
        o.ai->bulletTransform->SetPosition(muzzle);
        RandomScript script{row.rx, 0.0};
        o.ai->Shoot();
        EXPECT_EQ(suspect->health < 100.0f, row.hits) << row.offset.x << " " << row.rx;
        ASSERT_EQ(script.draws().size(), 2u);
        EXPECT_EQ(script.draws()[0].a, -0.5);
    }
}

// A new speed comes only after more than 1.5 s of walking faster than 0.2; footsteps only
// while the locomotion layer weighs more than 0.2.
TEST(Officer, SpeedVariesAfterWalkingAndFootstepsFollowTheLocomotionLayer) {
    SquadWorld w;
    w.Frames(2);
    Officer& o = w.officers[0];
    o.ai->PlayFootStepSound();
    EXPECT_EQ(w.mixer().CountFrom(*o.root), 0) << "standing: silent";
    o.agent->SetDestination({9.0f, 0.0f, 1.0f});
    RandomScript script;
    int firstChange = -1;
    for (int i = 0; i < 32 * 3 && firstChange < 0; ++i) {
        w.Frames(1);
        for (const RandomScript::Draw& d : script.draws())
            if (d.kind == RandomScript::Kind::RangeFloat && d.a == 1.5) firstChange = i;
    }
    ASSERT_GT(firstChange, 0);
    EXPECT_GE(o.agent->speed, 1.5f);
    EXPECT_LE(o.agent->speed, 2.2f);
    EXPECT_GT(static_cast<float>(firstChange + 1) * kDt, 1.5f);
    EXPECT_GT(o.anim->GetLayerWeight(SwatAI::kLocomotionLayer), 0.2f);
    EXPECT_GT(w.mixer().CountFrom(*o.root), 0) << "the walk cycle's steps";
}

// The throw takes one flashbang; the last greys the order button, and the clone flies forward.
TEST(Officer, TheThrowCountsDownAndGreysTheButtonAtTheLast) {
    SquadWorld w;
    w.Frames(2);
    w.manager->noOfBangs = 1;
    Officer& o = w.officers[1];
    o.root->transform().SetRotation(Quaternion::identity());
    o.ai->ThrowGrenade();
    EXPECT_EQ(w.manager->noOfBangs, 0);
    EXPECT_FALSE(w.bangButton->interactable);
    GameObject* grenade = GameObject::Find("flashbang");
    ASSERT_NE(grenade, nullptr);
    const Vector3 from = grenade->transform().position();
    w.Frames(4);
    EXPECT_GT(grenade->transform().position().z, from.z);
}

// The swap clips' events: put away, draw the other weapon, and back.
TEST(Officer, TheSwapEventsTradeTheWeaponsInHandAndOnTheBack) {
    SquadWorld w;
    w.Frames(2);
    SwatAI& ai = *w.ai(0);
    ai.UnEquipTrue();
    ai.WeaponDeActivate();
    EXPECT_FALSE(ai.Ar->activeSelf());
    ai.WeaponActivate();
    ai.EquipTrue();
    EXPECT_FALSE(ai.arEquipped);
    EXPECT_TRUE(ai.shotGun->activeSelf());
    EXPECT_TRUE(ai.arBack->activeSelf());
    EXPECT_FALSE(ai.shotgunBack->activeSelf());
    EXPECT_TRUE(ai.unEquipStart && ai.equipped && !ai.unEquipped);
    ai.SetDefaultBools();
    ai.WeaponDeActivate();
    ai.WeaponActivate();
    EXPECT_TRUE(ai.arEquipped);
    EXPECT_FALSE(ai.shotGun->activeSelf());
    EXPECT_TRUE(ai.Ar->activeSelf());
    EXPECT_TRUE(ai.shotgunBack->activeSelf());
    EXPECT_FALSE(ai.arBack->activeSelf());
}

// The side triggers set the officer's flag; the shout box (tagged otherwise) leaves it.
TEST(Officer, TheDoorSideTriggersSetHisSide) {
    SquadWorld w;
    w.Frames(2);
    SwatAI& ai = *w.ai(0);
    const std::pair<const char*, bool> rows[] = {{"positive", true}, {"warnAudioCollider", true}, {"negative", false}};
    for (const auto& [tag, expected] : rows) {
        GameObject* o = At("trigger", {});
        o->tag = tag;
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        ai.OnTriggerEnter(*box);
        EXPECT_EQ(ai.positive, expected) << tag;
    }
}
