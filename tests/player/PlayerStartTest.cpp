/*
 * Covers what has to be in place before play: the inventory built from the loadout, the ammunition
 * a gun fills at its first activation, and the black image that fades away. With settle off, a
 * test can change the loadout or add items before the first step builds the inventory; otherwise
 * start-up is over once the rig exists. The item in slot 0 is activated, and activation is what
 * fills a gun or starts the syringe animation. The tests on a bare gun therefore create it
 * inactive, set its fields and only then switch it on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/PlayerRig.h"

using namespace player_test;

TEST(PlayerStart, HoldsThePrimaryWeaponAndStandsOnTheFloor) {
    Rig rig;
    Player& p = *rig.player;
    ASSERT_EQ(p.gunsInInventory.size(), 2u);
    EXPECT_EQ(p.gunsInInventory[0].get(), rig.primary) << "the primary goes first, matched by itemName";
    EXPECT_EQ(p.gunsInInventory[1].get(), rig.secondary) << "the secondary is matched by the asset's own name";
    EXPECT_EQ(p.currentWeapon.get(), rig.primary);
    EXPECT_EQ(p.currentGun.get(), rig.gun);
    EXPECT_TRUE(rig.primary->activeSelf());
    EXPECT_FALSE(rig.secondary->activeSelf());
    EXPECT_EQ(p.currentIndex, 0);
    EXPECT_EQ(p.lastIndex, 0);
    EXPECT_FLOAT_EQ(p.controllerHeight, 1.8f);
    EXPECT_FLOAT_EQ(p.halfScreenWidth, 640.0f);
    EXPECT_FLOAT_EQ(p.currentHealth, 100.0f);
    EXPECT_TRUE(rig.mover->isGrounded);
    EXPECT_EQ(p.movementStatus, PlayerMoveStatus::NotMoving);
    // The addresses are compared: the player points at the vignette inside the volume's own
    // profile, not at a copy, so what it writes shows on screen.
    EXPECT_EQ(p.vignette, &rig.volume->profile->vignette);
}

TEST(PlayerStart, InventoryOrderWithEveryKindOfItem) {
    Rig rig({.settle = false});
    Player& p = *rig.player;
    // Built again by hand: breaching shotgun, two grenades and the syringe after the two guns.
    p.gunsInInventory.clear();
    GameObject* breacher = rig.MakeGun("breacher", "Breacher", rig.body->transform());
    GameObject* g1 = rig.MakeGun("flash", "Flash", rig.body->transform());
    GameObject* g2 = rig.MakeGun("smoke", "Smoke", rig.body->transform());
    GameObject* syringe = rig.MakeGun("syringe", "Syringe", rig.body->transform());
    p.breachingShotgun = breacher;
    p.grenades = {g1, g2};
    p.syringe = syringe;
    // The step builds the inventory, so the extra items have to be assigned before it. The order
    // is fixed: primary, secondary, breaching shotgun, grenades in list order, syringe.
    rig.Step();
    ASSERT_EQ(p.gunsInInventory.size(), 6u);
    const GameObject* expected[] = {rig.primary, rig.secondary, breacher, g1, g2, syringe};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(p.gunsInInventory[i].get(), expected[i]) << "slot " << i;
    EXPECT_FALSE(breacher->activeSelf());
}

TEST(PlayerStart, SecondaryMatchedOnlyByAssetName) {
    struct Case {
        const char* primary;
        const char* secondary;
        size_t count;
        const char* first;
    };
    // The comparison is exact, including upper and lower case: in the last row "m4" misses the
    // item name "M4" and "Glock" misses the asset name "glock", which leaves the inventory empty.
    const Case cases[] = {
        {"M4", "glock", 2, "m4"},
        {"M4", "Glock Pistol", 1, "m4"},     // the itemName does not find the secondary
        {"Nothing", "glock", 1, "glock"},    // no primary: the secondary takes slot 0
        {"m4", "Glock", 0, ""},              // the primary is not matched by asset name
    };
    for (const Case& c : cases) {
        Rig rig({.settle = false});
        rig.loadout.primaryItem = c.primary;
        rig.loadout.secondaryItem = c.secondary;
        rig.Step();
        Player& p = *rig.player;
        ASSERT_EQ(p.gunsInInventory.size(), c.count) << c.primary << "/" << c.secondary;
        // With an empty inventory there is no current weapon to look at, so only the count is
        // checked.
        if (c.count > 0) {
            EXPECT_EQ(p.currentWeapon->name, c.first);
            EXPECT_TRUE(p.currentWeapon->activeSelf());
        }
    }
}

TEST(Gun, FillsItsMagazinesAtFirstActivationOnly) {
    Rig rig;
    EXPECT_EQ(rig.gun->mags, (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(rig.gun->index, 0);
    EXPECT_EQ(rig.gun->shotGunHoldAmmo, 30);
    // Capacity times the number of magazines, 30 x 3 = 90. The shell counters are filled for a gun
    // with magazines too.
    EXPECT_EQ(rig.gun->shotGunTotalAmmo, 90);
    Gun* never = rig.secondary->GetComponent<Gun>();
    EXPECT_TRUE(never->mags.empty()) << "a weapon never drawn never fills its magazines";
    // An odd count makes a second filling visible, since it would put the slot back to 30.
    rig.gun->mags[0] = 12;
    rig.primary->SetActive(false);
    rig.primary->SetActive(true);
    rig.Step();
    EXPECT_EQ(rig.gun->mags, (std::vector<int>{12, 30, 30})) << "drawn again: the rounds are kept";
}

TEST(Gun, ShellFedProfileStartsLoadedWithItsReserve) {
    Engine engine;
    GameObject* o = GameObject::Create("shotgun");
    // Switched off before the component is added, so the sizes below are set before the first
    // activation reads them.
    o->SetActive(false);
    Gun* g = o->AddComponent<Gun>();
    g->realisticReload = false;
    g->magazineSize = 8;
    g->noOfmags = 4;
    o->transform().SetLocalEulerAngles({0, -10, 0});
    EXPECT_TRUE(g->allowdToShoot);
    EXPECT_TRUE(g->hasPump);
    o->SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(g->shotGunHoldAmmo, 8);
    // The reserve is 8 x 4 = 32 in full; the 8 shells already in the gun are not taken out of it.
    EXPECT_EQ(g->shotGunTotalAmmo, 32);
    EXPECT_FLOAT_EQ(g->newWeaponRotation.y, 350.0f) << "the rest rotation is read in [0, 360)";
}

TEST(Gun, DrawingTheSyringeStartsItsAnimationEveryTime) {
    Engine engine;
    GameObject* o = GameObject::Create("syringe");
    o->SetActive(false);
    Animator* arms = AddAnimator(*GameObject::Create("arms"), {"use"});
    Animator* model = AddAnimator(*GameObject::Create("model"), {"use"});
    Gun* g = o->AddComponent<Gun>();
    g->weaponType = WeaponType::healing;
    g->armsAnim = arms;
    g->gunAnim = model;
    for (int draw = 0; draw < 2; ++draw) {
        // Cleared before each draw, so a parameter left up from the first draw cannot pass for the
        // second one.
        arms->SetBool("use", false);
        model->SetBool("use", false);
        o->SetActive(true);
        EXPECT_TRUE(arms->GetBool("use")) << "draw " << draw;
        EXPECT_TRUE(model->GetBool("use")) << "draw " << draw;
        engine.Step(kDt);
        EXPECT_TRUE(arms->GetBool("use")) << "draw " << draw;
        o->SetActive(false);
    }
}

TEST(PlayerFade, WaitsTwoSecondsThenClearsFasterAndFaster) {
    Rig rig({.settle = false});
    Image& fade = *rig.fade;
    // 119 steps are 1.98 s, just inside the pause; the two that follow pass it, so the alpha must
    // have begun to fall.
    rig.Step(119);
    EXPECT_FLOAT_EQ(fade.color.a, 1.0f) << "still black within the 2 s pause";
    rig.Step(2);
    const float first = 1.0f - fade.color.a;
    EXPECT_GT(first, 0.0f);
    // The fade speed is sampled as the alpha lost in a single step, at two moments 31 steps apart.
    rig.Step(30);
    float previous = fade.color.a;
    rig.Step();
    const float early = previous - fade.color.a;
    rig.Step(30);
    previous = fade.color.a;
    rig.Step();
    const float later = previous - fade.color.a;
    EXPECT_GT(later, early) << "the fade accelerates";
    rig.StepUntil([&] { return !fade.enabled(); }, 600);
    EXPECT_FLOAT_EQ(fade.color.a, 0.0f);
    EXPECT_FALSE(fade.enabled()) << "the image is switched off once clear";
}

TEST(PlayerFade, AlphaStepReachesTheTargetExactly) {
    struct Case {
        float alpha, target, delta, expected;
    };
    // The step is cut off at the target: 0.1 less 0.25 would be -0.15 but gives 0. It also works
    // upwards, and stays put when the target is already reached.
    const Case cases[] = {{1.0f, 0.0f, 0.25f, 0.75f}, {0.1f, 0.0f, 0.25f, 0.0f}, {0.0f, 1.0f, 0.3f, 0.3f},
                          {0.5f, 0.5f, 0.1f, 0.5f},   {0.2f, 0.0f, 0.2f, 0.0f}};
    for (const Case& c : cases) {
        const Color out = Player::MoveTowardsAlpha(Color(0.2f, 0.3f, 0.4f, c.alpha), c.target, c.delta);
        EXPECT_FLOAT_EQ(out.a, c.expected) << c.alpha << " -> " << c.target;
        EXPECT_FLOAT_EQ(out.r, 0.2f);
        EXPECT_FLOAT_EQ(out.b, 0.4f);
    }
}

TEST(Gun, SyringeAnimationStartsWithItsControllersOnChildObjects) {
    // As the player prefab nests them: the item, and under it the arms and the item's model.
    Engine engine;
    GameObject* o = GameObject::Create("syringe");
    o->SetActive(false);
    Gun* g = o->AddComponent<Gun>();
    g->weaponType = WeaponType::healing;
    GameObject* arms = Child("arms", o->transform());
    GameObject* model = Child("model", o->transform());
    g->armsAnim = AddAnimator(*arms, {"use"});
    g->gunAnim = AddAnimator(*model, {"use"});
    for (int draw = 0; draw < 2; ++draw) {
        o->SetActive(true);
        // The animators are switched on and off together with the item above them. Checking after
        // a whole step shows that the parameter survives their waking up.
        engine.Step(kDt);
        EXPECT_TRUE(g->armsAnim->GetBool("use")) << "draw " << draw;
        EXPECT_TRUE(g->gunAnim->GetBool("use")) << "draw " << draw;
        // Lowered while the item is still active, so the second draw has to raise the parameter
        // again by itself.
        g->armsAnim->SetBool("use", false);
        o->SetActive(false);
        engine.Step(kDt);
    }
}

// The fade waits its pause, then moves the alpha by frame time x fade speed x a factor that
// starts at 1 and grows by the frame time each step, and switches the image off once clear.
TEST(PlayerFade, AcceleratesAndSwitchesTheImageOff) {
    Rig rig;
    Player& p = *rig.player;
    // Both fades write the same image, so the first must have run out before another is started.
    rig.StepUntil([&] { return !rig.fade->enabled(); });   // the mission's own fade-in
    ASSERT_FALSE(rig.fade->enabled());
    rig.fade->SetEnabled(true);
    rig.fade->color.a = 1.0f;
    p.m_FadeSpeed = 0.5f;
    p.StartSequence(p.C_FadeScreen(0.0f, 0.5f));
    EXPECT_FLOAT_EQ(p.m_CurrentFadeSpeed, 1.0f);
    const int waited = rig.StepUntil([&] { return rig.fade->color.a < 1.0f; });
    // Half a second is 30 steps; one more is allowed because the timer adds up rounded frame
    // times.
    EXPECT_GE(waited, 30);
    EXPECT_LE(waited, 31);
    float alpha = 1.0f - kDt * 0.5f;   // the first fade step runs at factor 1
    float factor = 1.0f + kDt;
    EXPECT_NEAR(rig.fade->color.a, alpha, 1e-6f);
    int steps = 1;
    while (rig.fade->color.a > 0.0f && steps < 1000) {
        rig.Step();
        ++steps;
        // The alpha moves before the factor grows. The first step takes 0.00833 off, the second
        // 0.00833 x 1.0167 = 0.00847. The cut at 0 matters for the last step, which would
        // overshoot.
        alpha = std::fmax(0.0f, alpha - kDt * 0.5f * factor);
        factor += kDt;
        ASSERT_NEAR(rig.fade->color.a, alpha, 1e-4f) << "fade step " << steps;
    }
    EXPECT_FLOAT_EQ(rig.fade->color.a, 0.0f);
    EXPECT_TRUE(rig.fade->enabled()) << "switched off at the next step";
    rig.Step();
    EXPECT_FALSE(rig.fade->enabled());
    // Accelerating: a constant rate of 0.5 per second would take 2 s (120 steps).
    EXPECT_LT(steps, 100);
    EXPECT_EQ(rig.fade->color.r, 0.0f) << "the colour stays";
}

// The component sits on an inactive object, so nothing has been filled. This is the state of a
// weapon that is carried but has not been drawn.
TEST(Gun, RunTimeDefaultsBeforeTheFirstDraw) {
    Engine engine;
    GameObject* o = GameObject::Create("gun");
    o->SetActive(false);
    const Gun& g = *o->AddComponent<Gun>();
    EXPECT_TRUE(g.mags.empty());
    EXPECT_EQ(g.index, 0);
    EXPECT_TRUE(g.allowdToShoot);
    EXPECT_TRUE(g.hasPump);
    EXPECT_EQ(g.weaponType, WeaponType::gun);
    EXPECT_EQ(g.shotGunHoldAmmo, 0);
    EXPECT_EQ(g.shotGunTotalAmmo, 0);
}

TEST(PlayerStart, OneWeaponMatchingBothNamesFillsTwoSlots) {
    // The two searches are independent: a weapon whose item name and asset name are the two
    // loadout strings is listed twice, and only slot 0 is drawn.
    Rig rig({.settle = false});
    rig.loadout.primaryItem = "Glock Pistol";
    rig.loadout.secondaryItem = "glock";
    rig.Step();
    Player& p = *rig.player;
    ASSERT_EQ(p.gunsInInventory.size(), 2u);
    EXPECT_EQ(p.gunsInInventory[0].get(), rig.secondary);
    EXPECT_EQ(p.gunsInInventory[1].get(), rig.secondary);
    EXPECT_EQ(p.currentGun.get(), rig.secondary->GetComponent<Gun>());
    // The primary weapon matches neither string, so it gets no slot and stays switched off.
    EXPECT_FALSE(rig.primary->activeSelf());
    EXPECT_EQ(p.currentIndex, 0);
    EXPECT_EQ(p.lastIndex, 0);
}
