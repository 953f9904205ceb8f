// The player's shots: trigger rules, the ray and what it hits, recoil and the shot kick, and a
// dead player's trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GenericObject.h"
#include "foundation/ObjectPooling.h"
#include "foundation/PoolTags.h"
#include "interaction/DoorMain.h"
#include "interaction/DoorPeek.h"
#include "platform/core/RandomScript.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/Decal.h"
#include "player/ImpactSelector.h"
#include "squad/SwatAI.h"
#include "suspects/BodyCollider.h"
#include "suspects/Hostage.h"
#include "suspects/EnemyAI.h"
#include "support/PlayerRig.h"

namespace {

using namespace player_test;

constexpr int kDoorLayer = 11;
constexpr int kEnemyLayer = 9;
constexpr int kBodyPartLayer = 14;

// Hands clones out and keeps them out, so a test sees every effect a shot asked for.
struct EffectPool {
    Prefab templates[3];
    MyPooler::ObjectPooling* pooler = nullptr;

    EffectPool() {
        const std::string_view tags[3] = {PoolTags::BloodFlow, PoolTags::WoodSmoke, PoolTags::WoodDecal};
        GameObject* object = GameObject::Create("pooler");
        ActivationBatch batch(*Engine::Current());
        pooler = object->AddComponent<MyPooler::ObjectPooling>();
        for (int i = 0; i < 3; ++i) {
            templates[i].name = std::string(tags[i]);
            templates[i].build = [](GameObject&) {};
            pooler->pools.push_back({.tag = std::string(tags[i]), .templateObject = &templates[i], .amount = 4});
        }
    }
    // The clones of a tag that are out, in no particular order.
    std::vector<GameObject*> Out(std::string_view tag) const {
        std::vector<GameObject*> out;
        const auto it = pooler->parents.find(tag);
        if (it == pooler->parents.end() || !it->second) return out;
        Transform& parent = *it->second;
        for (int i = 0; i < parent.childCount(); ++i)
            if (parent.GetChild(i)->gameObject().activeSelf()) out.push_back(&parent.GetChild(i)->gameObject());
        return out;
    }
};

struct Firing : ::testing::Test {
    Rig rig;
    Player& p = *rig.player;
    Gun& gun = *rig.gun;
    Camera* camera = nullptr;
    GameObject* flash = nullptr;
    BoxCollider* volume = nullptr;
    std::unique_ptr<EffectPool> pool;
    Prefab fleshTemplate;
    Prefab woodTemplate;
    Animator* armsAnim = nullptr;
    Animator* gunAnim = nullptr;
    Text* loaded = nullptr;
    Image* magazineBar = nullptr;

    Firing() {
        camera = p.worldCamera->gameObject().AddComponent<Camera>();
        p.cam = camera;
        flash = Child("muzzleFlash", *p.bobPivot);
        flash->SetActive(false);
        GameObject* sound = Child("audioCollider", rig.body->transform());
        sound->layer = 2;
        sound->tag = "audioCollider";
        volume = sound->AddComponent<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {0, 3, 0};
        p.audioCollider = volume;
        p.bulletImpactAudioSource = GameObject::Create("impactAudio")->AddComponent<AudioSource>();
        p.woodImpactSound = AudioClip::Placeholder("impact_wood", 0.2f);
        p.shootableMask = LayerMask::GetMask({"Default", "Door", "Civilian", "Swat", "BodyPart"});
        p.penetrationAmount = 0.15f;
        p.penetrationDistance = 3.0f;
        fleshTemplate.rotation = Quaternion::Euler(0, 0, 20);
        woodTemplate.rotation = Quaternion::Euler(0, 0, 45);
        p.fleshImpactDecal = &fleshTemplate;
        p.woodImpactDecal = &woodTemplate;
        GameObject* label = GameObject::Create("ammoText1");
        loaded = label->AddComponent<Text>();
        p.ammoText1 = loaded;
        magazineBar = GameObject::Create("mag0")->AddComponent<Image>();
        magazineBar->raycastTarget = false;
        p.mags = {magazineBar};

        gun.muzzleFlash = flash;
        gun.gunAudioClip = AudioClip::Placeholder("shot", 0.3f);
        gun.gunShotVolume = 0.8f;
        gun.maxDamage = 40.0f;
        gun.minDamage = 10.0f;
        gun.weaponRangeMin = 10.0f;
        gun.weaponRangeMax = 50.0f;
        gun.weaponRange = 100.0f;
        gun.timeBetweenNextShot = 0.1f;
        gun.timeBetweenShots = 0.05f;
        gun.bulletsPerShot = 1;
        gun.allowdToShoot = false;
        gun.shootAudioSpread = 20.0f;
        gun.recoilX = -2.0f;
        gun.recoilY = 1.0f;
        gun.recoilZ = 0.5f;
        gun.aimRecoilX = -1.0f;
        gun.aimRecoilY = 0.5f;
        gun.aimRecoilZ = 0.25f;
        gun.snappiness = 6.0f;
        gun.returnSpeed = 2.0f;
        gun.shootDuration = 0.05f;
        gun.shootPositionOffset = {0, 0, -0.04f};
        gun.shootRotationOffset = {-3, 0, 0};
        armsAnim = AddAnimator(*Child("arms", rig.primary->transform()), {"shoot"});
        gunAnim = AddAnimator(*Child("model", rig.primary->transform()), {"shoot"});
        gun.armsAnim = armsAnim;
        gun.gunAnim = gunAnim;
        pool = std::make_unique<EffectPool>();
        rig.Step();
    }

    Vector3 Eye() const { return p.worldCamera->position(); }
    // A solid box straight ahead of the view, its near face at distance along +z.
    GameObject* Ahead(const std::string& name, float distance, const std::string& tag = "Untagged", int layer = 0,
                      Vector3 size = {2, 2, 0.2f}) {
        GameObject* o = Box(name, Eye() + Vector3(0, 0, distance + size.z * 0.5f), size, layer);
        o->tag = tag;
        Physics::SyncTransforms();
        return o;
    }
    EnemyAI* Suspect(GameObject& at) {
        EnemyAI* ai = at.AddComponent<EnemyAI>();
        ai->SetEnabled(false);   // its behaviour is not under test, only the hits it takes
        return ai;
    }
    BodyCollider* MarkBody(GameObject& o) { return o.AddComponent<BodyCollider>(); }
    int Shots() { return rig.mixer().Count("shot"); }
    void Magazine(int rounds) { gun.mags[static_cast<size_t>(gun.index)] = rounds; }
};

// --- damage by distance

TEST(FiringDamage, FallsOffAlongTheLineScaledDownByTheCurve) {
    Gun g;
    g.maxDamage = 40.0f;
    g.minDamage = 10.0f;
    g.weaponRangeMin = 10.0f;
    g.weaponRangeMax = 50.0f;
    struct Case {
        float distance;
        bool shotgun;
        float curveAtOne;  // the curve rises linearly from 0 at t = 0 to this at t = 1
        float expected;
    };
    const Case cases[] = {
        {2.0f, false, 0.0f, 40.0f},    // closer than the minimum range
        {10.0f, false, 0.0f, 40.0f},   // at the minimum range
        {30.0f, false, 0.0f, 25.0f},   // halfway, flat curve: the mean
        {20.0f, false, 0.0f, 32.5f},   // a quarter of the way
        {30.0f, false, 0.5f, 18.75f},  // halfway, curve 0.25 there: 25 x 0.75
        {50.0f, false, 0.0f, 10.0f},   // at the maximum range
        {80.0f, false, 0.0f, 10.0f},   // beyond it
        {50.0f, true, 0.0f, 0.0f},     // a shotgun deals nothing there
        {80.0f, true, 0.0f, 0.0f},
        {30.0f, true, 0.0f, 25.0f},    // between the ranges a shotgun falls off alike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        g.isShotgun = c.shotgun;
        g.distanceCurve = AnimationCurve::Linear(0, 0, 1, c.curveAtOne);
        EXPECT_NEAR(Player::DamageAtDistance(g, c.distance), c.expected, 1e-4f);
    }
}

// --- the trigger

TEST_F(Firing, ASinglePullFiresOneRoundAndTheTriggerWaitsForTheNextShot) {
    p.ShootMobile();
    EXPECT_EQ(gun.mags[0], 29);
    EXPECT_FALSE(p.canShoot);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_FLOAT_EQ(magazineBar->fillAmount(), 29.0f / 30.0f);
    p.ShootMobile();  // the trigger is not ready yet
    EXPECT_EQ(gun.mags[0], 29);
    rig.Step(7);      // 0.1 s for the flash and the trigger
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_TRUE(p.canShoot);
    EXPECT_EQ(Shots(), 1);
    p.ShootMobile();
    EXPECT_EQ(gun.mags[0], 28);
}

TEST_F(Firing, TheTriggerHonoursReloadHolsterAndAnEmptyMagazine) {
    struct Case {
        const char* what;
        bool reloading, holster;
        int rounds;
    };
    for (const Case c : {Case{"reloading", true, false, 30}, Case{"holstered", false, true, 30},
                         Case{"empty", false, false, 0}}) {
        SCOPED_TRACE(c.what);
        p.reloading = c.reloading;
        p.holster = c.holster;
        Magazine(c.rounds);
        p.ShootMobile();
        EXPECT_EQ(gun.mags[0], c.rounds);
        EXPECT_TRUE(p.canShoot);
    }
}

TEST_F(Firing, ABurstFiresItsRoundsSpacedAndStopsWhenTheMagazineRunsDry) {
    gun.bulletsPerShot = 3;
    gun.burstMode = true;
    p.ShootMobile();
    EXPECT_EQ(gun.mags[0], 29);
    rig.Step(4);  // past 0.05 s
    EXPECT_EQ(gun.mags[0], 28);
    rig.Step(4);
    EXPECT_EQ(gun.mags[0], 27);
    rig.Step(20);
    EXPECT_EQ(gun.mags[0], 27);
    EXPECT_EQ(Shots(), 3);

    Magazine(2);
    p.ShootMobile();
    rig.Step(30);
    EXPECT_EQ(gun.mags[0], 0);
    EXPECT_EQ(Shots(), 5);
    EXPECT_EQ(p.bulletsShot, 1);  // the round the magazine did not have
}

TEST_F(Firing, AutomaticFireTakesOneRoundPerDriverStepWhileTheTriggerIsReady) {
    gun.allowdToShoot = true;
    gun.timeBetweenNextShot = 0.05f;  // due on the fourth frame after each round
    p.ShootMobile();
    EXPECT_TRUE(p.shoot);
    EXPECT_EQ(gun.mags[0], 30);  // the press only holds the trigger
    std::vector<int> rounds;
    for (int i = 0; i < 9; ++i) {
        rig.Step();
        rounds.push_back(30 - gun.mags[0]);
    }
    // Fired in the driver of frame 1; the reset lands in frame 4's delayed calls, after the driver.
    EXPECT_EQ(rounds, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(p.bulletsShot, -3);  // automatic fire never sets it
    p.StopShoot();
    rig.Step(20);
    EXPECT_EQ(gun.mags[0], 27);

    p.ShootMobile();
    p.reloading = true;  // the button still holds the trigger, the driver fires nothing
    rig.Step(10);
    EXPECT_EQ(gun.mags[0], 27);
    p.reloading = false;
    p.holster = true;
    rig.Step(10);
    EXPECT_EQ(gun.mags[0], 27);
    p.holster = false;
    Magazine(1);
    rig.Step(20);
    EXPECT_EQ(gun.mags[0], 0);  // and stops at an empty magazine
}

TEST_F(Firing, AShellFedPullSpendsOneShellForAllItsPelletsAndRunsThePump) {
    gun.realisticReload = false;
    gun.bulletsPerShot = 4;
    gun.shotgunMode = true;
    gun.spread = 0.01f;
    gun.shotGunHoldAmmo = 1;
    gun.hasPump = true;
    p.ShootMobile();
    EXPECT_FALSE(p.canReload);
    EXPECT_EQ(gun.shotGunHoldAmmo, 0);
    EXPECT_EQ(loaded->text, "0");
    rig.Step(30);
    EXPECT_EQ(Shots(), 4);  // each pellet is a whole round
    EXPECT_EQ(gun.mags[0], 30);  // no cartridge spent
    EXPECT_TRUE(armsAnim->GetBool("shoot"));
    EXPECT_TRUE(gunAnim->GetBool("shoot"));
    EXPECT_FALSE(p.canReload);  // until the pump's end
    p.ShootMobile();
    rig.Step(30);
    EXPECT_EQ(Shots(), 4);
    p.StartReloadEnd();
    EXPECT_FALSE(armsAnim->GetBool("shoot"));
    EXPECT_FALSE(gunAnim->GetBool("shoot"));
    EXPECT_TRUE(p.canReload);

    // Without a pump the gun is ready to reload 0.1 s after the pull.
    gun.hasPump = false;
    gun.shotGunHoldAmmo = 2;
    p.ShootMobile();
    EXPECT_FALSE(p.canReload);
    rig.Step(7);
    EXPECT_TRUE(p.canReload);
    EXPECT_FALSE(armsAnim->GetBool("shoot"));
    EXPECT_EQ(gun.shotGunHoldAmmo, 1);
}

TEST_F(Firing, TheGunshotVolumeIsFullSizeForAnInstantAfterEveryRound) {
    gun.bulletsPerShot = 2;
    gun.realisticReload = false;
    gun.shotGunHoldAmmo = 1;
    gun.timeBetweenShots = 0.1f;
    p.ShootMobile();
    ExpectNear(volume->size, {20, 3, 20}, 1e-6f);
    rig.Step(2);  // 0.033 s
    ExpectNear(volume->size, {0, 3, 0}, 1e-6f);
    rig.Step(5);  // the second pellet
    ExpectNear(volume->size, {20, 3, 20}, 1e-6f);
    rig.Step(2);
    ExpectNear(volume->size, {0, 3, 0}, 1e-6f);
}

// --- the ray

TEST_F(Firing, BodyPartsScaleTheDamageAndTheirFlagsNameWhoTakesIt) {
    struct Case {
        const char* tag;
        bool swat, hostile, hostage;
        float officerLoss, suspectLoss;
    };
    // Close range: the round deals maxDamage (40) before the part's multiplier.
    const Case cases[] = {
        {"lDamage", false, true, false, 0, 20},  {"mDamage", false, true, false, 0, 40},
        {"hDamage", false, true, false, 0, 400}, {"mDamage", true, true, false, 40, 0},   // swat wins
        {"hDamage", true, false, false, 400, 0}, {"lDamage", false, true, true, 0, 20},   // hostile wins
        {"mDamage", false, false, false, 0, 0},                                         // nobody's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.swat ? " swat" : "") + (c.hostile ? " hostile" : "") +
                     (c.hostage ? " hostage" : ""));
        GameObject* part = Ahead("part", 3.0f, c.tag, kBodyPartLayer);
        BodyCollider* body = MarkBody(*part);
        body->swat = c.swat;
        body->hostile = c.hostile;
        body->hostage = c.hostage;
        SwatAI* officer = GameObject::Create("officer")->AddComponent<SwatAI>();
        officer->health = 1000.0f;
        GameObject* suspectObject = GameObject::Create("suspect");
        EnemyAI* suspect = Suspect(*suspectObject);
        suspect->health = 1000.0f;
        body->ai = officer;
        body->eAi = suspect;
        const size_t blood = pool->Out(PoolTags::BloodFlow).size();

        p.bulletsShot = 1;
        p.Shoot();
        EXPECT_FLOAT_EQ(1000.0f - officer->health, c.officerLoss);
        EXPECT_FLOAT_EQ(1000.0f - suspect->health, c.suspectLoss);
        EXPECT_EQ(pool->Out(PoolTags::BloodFlow).size(), blood + 1);  // every part bleeds
        Destroy(part);
        Destroy(&officer->gameObject());
        Destroy(suspectObject);
        rig.Step(10);
    }
}

// A civilian's part passes the round to its Hostage with the gun's rubber-bullet flag: a
// rubber round costs a quarter of its damage.
TEST_F(Firing, ACivilianHitTakesTheGunsRubberBulletFlag) {
    for (const bool rubber : {false, true}) {
        SCOPED_TRACE(rubber);
        GameObject* part = Ahead("part", 3.0f, "mDamage", kBodyPartLayer);
        BodyCollider* body = MarkBody(*part);
        body->hostile = false;
        body->hostage = true;
        GameObject* civilianObject = GameObject::Create("civilian");
        Hostage* civilian = civilianObject->AddComponent<Hostage>();
        civilian->SetEnabled(false);  // its behaviour is not under test, only the hit it takes
        civilian->health = 1000.0f;
        body->hAi = civilian;
        gun.isRubberBullet = rubber;
        p.bulletsShot = 1;
        p.Shoot();
        EXPECT_FLOAT_EQ(1000.0f - civilian->health, rubber ? 10.0f : 40.0f);
        Destroy(part);
        Destroy(civilianObject);
        rig.Step(10);
    }
}

TEST_F(Firing, TheFalloffIsMeasuredFromTheMuzzle) {
    // A part 30 m from the muzzle, 29 m from the eye: the falloff of 30 m, not of 29.
    flash->transform().SetPosition(Eye() + Vector3(0, 0, -1.0f));
    GameObject* part = Ahead("part", 29.0f, "mDamage", kBodyPartLayer);
    GameObject* suspectObject = GameObject::Create("suspect");
    EnemyAI* suspect = Suspect(*suspectObject);
    suspect->health = 1000.0f;
    MarkBody(*part)->eAi = suspect;
    p.bulletsShot = 1;
    p.Shoot();
    EXPECT_NEAR(1000.0f - suspect->health, 25.0f, 0.05f);
}

TEST_F(Firing, ADoorPassesTheRoundToASuspectCloseBehindIt) {
    struct Case {
        const char* what;
        float behind;          // metres from the door's far side to the suspect's capsule; < 0: none
        float suspectLoss;
    };
    for (const Case c : {Case{"suspect behind", 1.0f, 40.0f}, Case{"nothing behind", -1.0f, 0.0f},
                         Case{"too far behind", 3.5f, 0.0f}}) {
        SCOPED_TRACE(c.what);
        // 40 m out: the falloff would deal far less, but through a door it is always maxDamage.
        GameObject* door = Ahead("door", 40.0f, "door", kDoorLayer, {2, 3, 0.05f});
        GameObject* capsule = nullptr;
        EnemyAI* suspect = nullptr;
        if (c.behind >= 0.0f) {
            capsule = Ahead("suspect", 40.05f + c.behind, "enemy", kEnemyLayer, {0.8f, 2, 0.8f});
            capsule->GetComponent<BoxCollider>()->isTrigger = true;
            suspect = Suspect(*capsule);
            Physics::SyncTransforms();
        }
        p.bulletsShot = 1;
        p.Shoot();
        ExpectNear(p.impactPoint, Vector3(p.impactPoint.x, p.impactPoint.y, Eye().z + 40.0f), 0.01f);
        if (suspect) {
            EXPECT_FLOAT_EQ(100.0f - suspect->health, c.suspectLoss);
        }
        EXPECT_EQ(pool->Out(PoolTags::BloodFlow).size(), c.suspectLoss > 0.0f ? 1u : 0u);
        EXPECT_TRUE(pool->Out(PoolTags::WoodDecal).empty());  // the door itself shows nothing
        for (GameObject* clone : pool->Out(PoolTags::BloodFlow)) clone->SetActive(false);
        Destroy(door);
        if (capsule) Destroy(capsule);
        rig.Step(10);
    }
}

// The suspect's "enemy" capsule encloses its body; the shot ray does not see its layer.
TEST_F(Firing, ADirectShotPassesTheSuspectsCapsuleToTheBodyPartInside) {
    GameObject* capsule = Ahead("suspect", 3.0f, "enemy", kEnemyLayer, {1, 2, 1});
    capsule->GetComponent<BoxCollider>()->isTrigger = true;
    EnemyAI* suspect = Suspect(*capsule);
    GameObject* part = Ahead("torso", 3.4f, "mDamage", kBodyPartLayer, {0.4f, 0.6f, 0.2f});
    MarkBody(*part)->eAi = suspect;
    p.bulletsShot = 1;
    p.Shoot();
    EXPECT_FLOAT_EQ(suspect->health, 60.0f);
}

TEST_F(Firing, WoodSoundsAndLeavesAPuffAndAHoleOtherSurfacesNothing) {
    struct Case {
        const char* what;
        bool selector, wood;
    };
    for (const Case c : {Case{"wood", true, true}, Case{"concrete", true, false}, Case{"no selector", false, false}}) {
        SCOPED_TRACE(c.what);
        rig.mixer().Clear();
        GameObject* wall = Ahead("wall", 5.0f);
        if (c.selector) {
            ImpactSelector* surface = wall->AddComponent<ImpactSelector>();
            surface->wood = c.wood;
            surface->concrete = !c.wood;
        }
        p.bulletsShot = 1;
        p.Shoot();
        rig.Step();
        const std::vector<GameObject*> puffs = pool->Out(PoolTags::WoodSmoke);
        const std::vector<GameObject*> holes = pool->Out(PoolTags::WoodDecal);
        ASSERT_EQ(puffs.size(), c.wood ? 1u : 0u);
        ASSERT_EQ(holes.size(), c.wood ? 1u : 0u);
        EXPECT_EQ(rig.mixer().Played("impact_wood"), c.wood);
        if (c.wood) {
            const Quaternion facing = Quaternion::LookRotation({0, 0, -1}, Vector3::up());
            const Vector3 at = puffs[0]->transform().position();
            EXPECT_NEAR(at.z, wall->transform().position().z - 0.1f - 1e-4f, 1e-5f);
            ExpectNear(holes[0]->transform().position(), at, 1e-6f);
            ExpectNear(puffs[0]->transform().rotation() * Vector3::up(), facing * Vector3::up(), 1e-5f);
            ExpectNear(holes[0]->transform().rotation() * Vector3::up(), facing * (woodTemplate.rotation * Vector3::up()),
                       1e-5f);
            ExpectNear(rig.mixer().Last("impact_wood")->position, Vector3(at.x, at.y, at.z + 1e-4f), 1e-3f);
            for (GameObject* clone : puffs) clone->SetActive(false);
            for (GameObject* clone : holes) clone->SetActive(false);
        }
        Destroy(wall);
        rig.Step(10);
    }
}

TEST_F(Firing, BloodTurnsByTheFleshTemplateOnTopOfTheSurfacesFacing) {
    GameObject* part = Ahead("part", 3.0f, "mDamage", kBodyPartLayer);
    MarkBody(*part);
    p.bulletsShot = 1;
    p.Shoot();
    const std::vector<GameObject*> blood = pool->Out(PoolTags::BloodFlow);
    ASSERT_EQ(blood.size(), 1u);
    const Quaternion expected = Quaternion::LookRotation({0, 0, -1}, Vector3::up()) * fleshTemplate.rotation;
    ExpectNear(blood[0]->transform().rotation() * Vector3::up(), expected * Vector3::up(), 1e-5f);
    ExpectNear(blood[0]->transform().rotation() * Vector3::forward(), expected * Vector3::forward(), 1e-5f);
}

TEST_F(Firing, AScatteringRoundDrawsItsAimThenThePitchThenTheRecoil) {
    Ahead("wall", 10.0f, "Untagged", 0, {20, 20, 0.2f});
    gun.shotgunMode = true;
    gun.spread = 0.09f;
    for (bool aimingNow : {false, true}) {
        SCOPED_TRACE(aimingNow ? "aiming" : "from the hip");
        p.aiming = aimingNow;
        const double s = aimingNow ? 0.03 : 0.09;  // a third of the spread while aiming
        const double y = aimingNow ? gun.aimRecoilY : gun.recoilY;
        const double z = aimingNow ? gun.aimRecoilZ : gun.recoilZ;
        RandomScript script({0.02, -0.01, 1.0, 0.5, -0.25});
        p.bulletsShot = 1;
        p.Shoot();
        const double bounds[5][2] = {{-s, s}, {-s, s}, {0.9, 1.4}, {-y, y}, {-z, z}};
        ASSERT_EQ(script.draws().size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(script.draws()[i].a, bounds[i][0], 1e-6) << i;
            EXPECT_NEAR(script.draws()[i].b, bounds[i][1], 1e-6) << i;
        }
        EXPECT_NEAR(p.shotgunSpread, s, 1e-6);
        rig.Step(10);
    }
}

TEST_F(Firing, AScatteredRoundLandsWhereItsViewportPointLooks) {
    GameObject* wall = Ahead("wall", 10.0f, "Untagged", 0, {20, 20, 0.2f});
    wall->AddComponent<ImpactSelector>()->wood = true;
    gun.shotgunMode = true;
    gun.spread = 0.09f;
    RandomScript script({0.05, -0.03, 1.0, 0.0, 0.0});
    p.bulletsShot = 1;
    p.Shoot();
    const std::vector<GameObject*> puffs = pool->Out(PoolTags::WoodSmoke);
    ASSERT_EQ(puffs.size(), 1u);
    RaycastHit expected;
    ASSERT_TRUE(Physics::Raycast(camera->ViewportPointToRay(Vector2(0.55f, 0.47f)), expected));
    ExpectNear(puffs[0]->transform().position(), expected.point + expected.normal * 1e-4f, 1e-4f);
    EXPECT_GT(puffs[0]->transform().position().x, Eye().x + 0.3f);  // well off the centre
}

TEST_F(Firing, TheBreachingShotgunBlowsOpenOnlyAClosedDoorAndTheHitGoesOn) {
    struct Case {
        const char* what;
        bool breaching;
        bool closed, half, open;
        bool blown;
    };
    for (const Case c : {Case{"closed", true, true, false, false, true}, Case{"half open", true, false, true, false, false},
                         Case{"open", true, false, false, true, false}, Case{"not a breacher", false, true, false, false, false}}) {
        SCOPED_TRACE(c.what);
        GameObject* doorObject = GameObject::Create("door");
        DoorMain* door = nullptr;
        GameObject* hinge = Child("hinge", doorObject->transform());
        {
            ActivationBatch batch(rig.engine);
            door = doorObject->AddComponent<DoorMain>();
            door->door = &hinge->transform();
            door->closed = c.closed;
            door->halfOpened = c.half;
            door->opened = c.open;
            door->shotGunOpenDuration = 0.1f;
        }
        GameObject* peekObject = Ahead("peek", 4.0f, "peekDoor", kDoorLayer);
        peekObject->GetComponent<BoxCollider>()->isTrigger = true;
        peekObject->AddComponent<DoorPeek>()->door = door;
        // Only to show that the hit is still resolved after the breach.
        peekObject->AddComponent<ImpactSelector>()->wood = true;
        gun.breachingShotgun = c.breaching;
        p.bulletsShot = 1;
        p.Shoot();
        rig.Step(20);
        EXPECT_EQ(door->halfOpened, c.blown || c.half);
        EXPECT_EQ(door->closed, c.closed && !c.blown);
        if (c.blown) {
            EXPECT_NE(door->LeafYaw(), 0.0f);
        }
        EXPECT_EQ(pool->Out(PoolTags::WoodSmoke).size(), 1u);
        for (GameObject* clone : pool->Out(PoolTags::WoodSmoke)) clone->SetActive(false);
        for (GameObject* clone : pool->Out(PoolTags::WoodDecal)) clone->SetActive(false);
        Destroy(peekObject);
        Destroy(doorObject);
        rig.Step(10);
    }
}

// --- recoil and the kick

TEST_F(Firing, RecoilIsHeldThroughABurstAndReturnsAfter) {
    gun.bulletsPerShot = 3;
    gun.burstMode = true;
    gun.timeBetweenShots = 0.05f;
    // Each round draws its pitch, then y', then z'.
    RandomScript script({1.0, 0.5, -0.25, 1.0, -1.0, 0.5, 1.0, 0.0, 0.0});
    const Vector3 kicks[3] = {{-2.0f, 0.5f, -0.25f}, {-2.0f, -1.0f, 0.5f}, {-2.0f, 0.0f, 0.0f}};
    p.ShootMobile();
    EXPECT_FLOAT_EQ(p.currentRecoilX, -2.0f);
    // Held for 3 x 0.05 s after the first round: the target only adds the rounds' kicks.
    int frames = 0;
    while (!p.canRecoilSet && frames < 60) {
        const int fired = 30 - gun.mags[0];
        Vector3 sum;
        for (int i = 0; i < fired; ++i) sum = sum + kicks[i];
        ExpectNear(p.targetRecoilRotation, sum, 1e-5f);
        rig.Step();
        ++frames;
    }
    EXPECT_EQ(30 - gun.mags[0], 3);
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 10);
    // Then the target heads back to rest, and the view with it.
    const float held = p.targetRecoilRotation.magnitude();
    rig.Step(60);
    EXPECT_LT(p.targetRecoilRotation.magnitude(), held * 0.4f);
    EXPECT_LT(p.currentRecoilRotation.magnitude(), held * 0.5f);
}

TEST_F(Firing, TheRecoilStepFollowsTheTargetFrameByFrame) {
    RandomScript script({1.0, 0.5, -0.25});
    p.bulletsShot = 1;
    p.Shoot();  // between frames, as a button press arrives
    Vector3 target = {-2.0f, 0.5f, -0.25f};
    Vector3 current;
    for (int frame = 1; frame <= 12; ++frame) {
        SCOPED_TRACE(frame);
        const bool returning = p.canRecoilSet;
        rig.Step();
        if (returning) target = target + (Vector3::zero() - target) * (gun.returnSpeed * kDt);
        current = Vector3::Slerp(current, target, gun.snappiness * kDt);
        ExpectNear(p.targetRecoilRotation, target, 1e-5f);
        ExpectNear(p.currentRecoilRotation, current, 1e-5f);
        ExpectNear(p.recoilPivot->localRotation * Vector3::forward(), Quaternion::Euler(current) * Vector3::forward(),
                   1e-5f);
        // Held until ResetRecoil, timeBetweenNextShot (0.1 s) after the round.
        EXPECT_EQ(p.canRecoilSet, frame >= 6);
    }
}

TEST_F(Firing, TheKickGoesOutAndBackAndOverlappingKicksEndWithTheFirst) {
    gun.shootDuration = 2.5f * kDt;
    p.bulletsShot = 1;
    p.Shoot();
    EXPECT_TRUE(p.shooting);
    ExpectNear(p.shootPivot->localPosition, Vector3::zero(), 1e-6f);  // the first step shows progress 0
    std::vector<float> z;
    std::vector<bool> kicking;
    for (int i = 0; i < 8; ++i) {
        rig.Step();
        z.push_back(p.shootPivot->localPosition.z);
        kicking.push_back(p.shooting);
    }
    // Out at 0.4 and 0.8 of the offset, back from the whole offset, then the rest pose.
    const float o = gun.shootPositionOffset.z;
    const std::vector<float> expected = {0.4f * o, 0.8f * o, o, 0.6f * o, 0.2f * o, 0, 0, 0};
    for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(kicking, (std::vector<bool>{true, true, true, true, true, false, false, false}));
    ExpectNear(p.shootPivot->localRotation * Vector3::forward(), Vector3::forward(), 1e-6f);

    // A second kick a frame after the first: the first to end clears shooting while the
    // second still moves the pivot.
    p.Shoot();
    rig.Step();
    p.Shoot();
    rig.Step(5);
    EXPECT_FALSE(p.shooting);
    EXPECT_NEAR(p.shootPivot->localPosition.z, 0.2f * o, 1e-5f);
    rig.Step();
    ExpectNear(p.shootPivot->localPosition, Vector3::zero(), 1e-6f);
}

// --- a dead player

TEST_F(Firing, ADeadPlayerFiresNothingMoreNotEvenTheRestOfABurst) {
    gun.bulletsPerShot = 3;
    gun.burstMode = true;
    p.ShootMobile();
    EXPECT_EQ(gun.mags[0], 29);
    p.TakeDamage(500.0f);
    rig.Step();  // the frame's health check ends the player
    ASSERT_FALSE(p.isAlive);
    rig.Step(30);
    EXPECT_EQ(gun.mags[0], 29);  // the burst's delayed rounds do nothing

    p.canShoot = true;
    p.ShootMobile();
    p.Shoot();
    gun.allowdToShoot = true;
    p.ShootMobile();
    rig.Step(30);
    EXPECT_EQ(gun.mags[0], 29);
    EXPECT_EQ(Shots(), 1);
    EXPECT_FALSE(p.shoot);
}

// --- the desktop's left button

TEST(FiringDesktop, ThePressFiresOneRoundAndTheHeldButtonFiresAutomatically) {
    Rig rig({.scheme = ControlScheme::Desktop});
    Gun& gun = *rig.gun;
    gun.allowdToShoot = true;
    gun.bulletsPerShot = 1;
    gun.timeBetweenNextShot = 0.05f;
    gun.timeBetweenShots = 0.05f;
    gun.gunAudioClip = AudioClip::Placeholder("shot", 0.3f);
    rig.input.SetMouseButton(0, true);
    rig.Step();
    EXPECT_EQ(gun.mags[0], 29);  // the press's own round, automatic gun or not
    rig.Step(4);
    EXPECT_EQ(gun.mags[0], 28);  // held: the trigger's next round
    rig.input.SetMouseButton(0, false);
    rig.Step(20);
    EXPECT_EQ(gun.mags[0], 28);

    gun.allowdToShoot = false;
    rig.input.SetMouseButton(0, true);
    rig.Step(20);
    EXPECT_EQ(gun.mags[0], 27);  // a gun that is not automatic fires once per press
    EXPECT_FALSE(rig.player->shoot);
}

// --- the self-hiding effect

TEST(FiringDecal, AnEffectHidesItselfAfterItsLifeAndAPooledOneGoesBackToItsPool) {
    Engine engine;
    GameObject* loose = GameObject::Create("loose");
    loose->SetActive(false);
    loose->AddComponent<Decal>()->lifeTime = 0.5f;
    loose->SetActive(true);
    for (int i = 0; i < 29; ++i) engine.Step(kDt);
    EXPECT_TRUE(loose->activeSelf());
    engine.Step(kDt);
    EXPECT_FALSE(loose->activeSelf());

    // A pooled effect whose Decal runs out before the pool's own timer still goes back.
    Prefab effect;
    effect.name = "WoodSmoke";
    effect.build = [](GameObject& root) {
        auto* pooled = root.AddComponent<MyPooler::GenericObject>();
        pooled->defTimerToDestroy = 5.0f;
        pooled->poolTag = "WoodSmoke";
        root.AddComponent<Decal>()->lifeTime = 0.2f;
    };
    MyPooler::ObjectPooling* pooler = nullptr;
    {
        ActivationBatch batch(engine);
        pooler = GameObject::Create("pooler")->AddComponent<MyPooler::ObjectPooling>();
        pooler->pools.push_back({.tag = "WoodSmoke", .templateObject = &effect, .amount = 1, .shouldExpandPool = false});
    }
    engine.Step(kDt);
    GameObject* first = pooler->GetFromPool("WoodSmoke", {}, Quaternion::identity());
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 14; ++i) engine.Step(kDt);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pooler->GetFromPool("WoodSmoke", {}, Quaternion::identity()), first);  // back in the queue

    // Taken back early by the pool, a clone's pending call does not cut its next life short.
    first->GetComponent<MyPooler::GenericObject>()->DiscardToPool();
    for (int i = 0; i < 6; ++i) engine.Step(kDt);
    GameObject* again = pooler->GetFromPool("WoodSmoke", {}, Quaternion::identity());
    ASSERT_EQ(again, first);
    for (int i = 0; i < 8; ++i) engine.Step(kDt);
    EXPECT_TRUE(again->activeSelf());
}

}  // namespace
