/*
 * Drives a player's item handling from outside: switching, throwing, healing, dropping lights,
 * toggling the panel and playing equip sounds. Each test but the last builds a KitRig, calls the
 * player's methods and then steps simulated time, because a switch is a timed put-away followed by
 * a timed draw, with holster true through both. Where an action depends on an animation event, the
 * test calls the relay component itself, in the order the action needs. Results are read from
 * counters, animator parameters, labels and active objects. The last test uses a bare engine, to
 * show that a relay with no player still accepts its events.
 */
#include <gtest/gtest.h>

#include "KitRig.h"
#include "platform/core/GameObject.h"

using namespace player_test;

namespace {

// Slots of the kit rig: 0 M4, 1 glock, 2 breaching shotgun, 3 flash (2), 4 smoke (1), 5 syringe.
constexpr int kFlash = 3;
constexpr int kSmoke = 4;
constexpr int kSyringe = 5;

// The relay sits on the object of the arms animator, not on the item, so it is reached through the
// item's Gun. Nothing is checked on the way: the item must have a Gun, an arms animator and a
// relay beside that animator.
ReloadFalseScript& RelayOf(GameObject* item) {
    return *item->GetComponent<Gun>()->armsAnim->gameObject().GetComponent<ReloadFalseScript>();
}

// Goes over all objects of the current engine, as a lookup by name returns one object and could
// not show a second drop. An engine must exist when this is called.
int CountLights() {
    int n = 0;
    for (const auto& o : Engine::Current()->objects())
        if (o->name == "chemLight") ++n;
    return n;
}

TEST(PlayerInventory, SwitchHolstersThenDrawsOnTheItemsOwnDurations) {
    KitRig k;
    Player& p = k.p;
    Gun& pistol = k.kit.GunOf(k.rig.secondary);
    p.ChangeWeapon(1);
    EXPECT_TRUE(p.holster);
    EXPECT_TRUE(k.Param(k.gun, "unEquip"));
    EXPECT_EQ(p.lastIndex, 0);
    EXPECT_EQ(p.currentIndex, 1);
    // Put away for the M4's unEquipDuration (0.4 s), then the pistol is drawn for its 0.5 s.
    const int away = k.rig.StepUntil([&] { return k.rig.secondary->activeSelf(); });
    // A timer can end only on a whole step, so the tolerance is one and a half frames. At 1/60 s a
    // step, 0.4 s is 24 steps, and 23 or 25 still pass.
    EXPECT_NEAR(away * kDt, 0.4f, kDt * 1.5f);
    EXPECT_FALSE(k.rig.primary->activeSelf());
    EXPECT_EQ(p.currentGun.get(), &pistol);
    // The pistol is already the current gun here, yet holster stays true until its draw has ended.
    EXPECT_TRUE(p.holster);
    const int drawn = k.rig.StepUntil([&] { return !p.holster; });
    EXPECT_NEAR(drawn * kDt, 0.5f, kDt * 1.5f);
    EXPECT_FALSE(k.EitherParam(pistol, "equip"));
    // The M4 went off with "unEquip" raised; its animators are back at their defaults.
    EXPECT_FALSE(k.EitherParam(k.gun, "unEquip"));
    // The display followed 0.2 s after the draw: three bars for the pistol's magazines.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(k.kit.bars[static_cast<size_t>(i)]->gameObject().activeSelf(), i < 3) << i;
}

TEST(PlayerInventory, RefusedSwitchesChangeNothing) {
    struct Case {
        const char* name;
        int index;
        // The setups capture nothing, so plain function pointers can hold them; each one changes
        // the rig it is handed.
        void (*setup)(KitRig&);
    };
    const Case cases[] = {
        {"the slot in hand", 0, [](KitRig&) {}},
        {"while reloading", 1, [](KitRig& k) { k.p.reloading = true; }},
        {"while an item is being put away or drawn (an arrest holds it)", 1, [](KitRig& k) { k.p.holster = true; }},
        {"a grenade item with none left", kFlash, [](KitRig& k) { k.kit.GunOf(k.kit.flash).grenadeCount = 0; }},
        {"the syringe without bleeding", kSyringe, [](KitRig&) {}},
        {"past the inventory's end", 6, [](KitRig&) {}},
        {"a negative slot", -1, [](KitRig&) {}},
    };
    for (const Case& c : cases) {
        KitRig k;
        c.setup(k);
        // One case raises holster itself, so the check compares with the value before the call
        // instead of expecting false.
        const bool holsterBefore = k.p.holster;
        k.p.ChangeWeapon(c.index);
        // Sixty steps are one second, well past the M4's 0.4 s put-away, so a switch that did
        // start would show in the checks below.
        k.rig.Step(60);
        EXPECT_EQ(k.p.currentIndex, 0) << c.name;
        EXPECT_EQ(k.p.holster, holsterBefore) << c.name;
        EXPECT_TRUE(k.rig.primary->activeSelf()) << c.name;
        EXPECT_FALSE(k.EitherParam(k.gun, "unEquip")) << c.name;
    }
}

TEST(PlayerInventory, CountersSurviveSwitchingAndAShellGunPutAwayMidPumpMayReloadAgain) {
    KitRig k;
    // Three different counts, so that a refill, a swap or a reordering during the switches would
    // show.
    k.gun.mags = {4, 30, 11};
    k.gun.index = 2;
    k.p.ChangeWeapon(2);
    FinishSwitch(k.rig);
    Gun& b = k.kit.GunOf(k.kit.breacher);
    EXPECT_EQ(k.p.currentGun.get(), &b);
    // The display follows the draw by 0.2 s; 20 steps are about 0.33 s, enough for the labels to
    // have changed.
    k.rig.Step(20);
    EXPECT_TRUE(k.kit.ammo1->gameObject().activeSelf()) << "a shell-fed gun shows its two labels";
    EXPECT_FALSE(k.kit.bars[0]->gameObject().activeSelf());
    EXPECT_EQ(k.kit.ammo1->text, "8");
    // Differs from the 8 just read from the label, so the last check cannot pass on a refilled
    // gun.
    b.shotGunHoldAmmo = 5;
    // A pull's pump books the reload's return; putting the gun away cancels it and frees reloads.
    k.p.canReload = false;
    // With so long a delay, canReload coming back after the switch is the work of the switch and
    // not of this timer.
    k.p.Invoke("CanReloadTrue", 5.0f);
    k.p.ChangeWeapon(0);
    FinishSwitch(k.rig);
    EXPECT_TRUE(k.p.canReload);
    EXPECT_FALSE(k.p.IsInvoking("CanReloadTrue"));
    EXPECT_EQ(k.gun.mags, (std::vector<int>{4, 30, 11}));
    EXPECT_EQ(k.gun.index, 2);
    k.rig.Step(20);
    EXPECT_FALSE(k.kit.ammo1->gameObject().activeSelf());
    // A bar shows its own magazine's rounds out of 30: 4 rounds fill about 0.13 of the first bar,
    // 11 fill about 0.37 of the third.
    EXPECT_FLOAT_EQ(k.kit.bars[0]->fillAmount(), 4.0f / 30.0f);
    EXPECT_FLOAT_EQ(k.kit.bars[2]->fillAmount(), 11.0f / 30.0f);
    k.p.ChangeWeapon(2);
    FinishSwitch(k.rig);
    EXPECT_EQ(b.shotGunHoldAmmo, 5);
}

TEST(PlayerInventory, ASwitchTakesTheSightsDown) {
    KitRig k;
    k.p.AimMobile();
    k.rig.Step(30);
    // Asserted, because with the sights never up the final check would pass without testing the
    // switch.
    ASSERT_TRUE(k.p.aiming);
    k.p.ChangeWeapon(1);
    EXPECT_FALSE(k.p.aiming);
}

// A throw leaves the hand towards the point under the centre of the view, or along the view.
TEST(PlayerInventory, ThrowsAimAtTheViewCentreAndTheLastGrenadeSwitchesBack) {
    struct Case {
        const char* name;
        bool wall;
    };
    for (const Case c : {Case{"a wall 2 m ahead", true}, Case{"the open sky", false}}) {
        KitRig k;
        // The wall is centred at z = 2.0 and is 0.2 thick, so its near face lies at 1.9, the z of
        // the expected aim point below.
        if (c.wall) Box("wall", {0, 1.5f, 2.0f}, {4, 3, 0.2f});
        k.p.ChangeWeapon(kSmoke);
        FinishSwitch(k.rig);
        Gun& smoke = k.kit.GunOf(k.kit.smoke);
        ASSERT_EQ(k.p.currentGun.get(), &smoke);
        k.p.GrenadeThrowStart();
        EXPECT_EQ(smoke.grenadeCount, 0) << "spent at the start of the throw";
        EXPECT_TRUE(k.Param(smoke, "throw"));
        // Neither a second press nor a switch takes the grenade on its way out.
        k.p.GrenadeThrowStart();
        k.p.ChangeWeapon(0);
        EXPECT_FALSE(k.p.holster);
        k.rig.Step(7);
        EXPECT_FALSE(k.EitherParam(smoke, "throw")) << "down again 0.1 s later";

        ReloadFalseScript& relay = RelayOf(k.kit.smoke);
        relay.GrenadeFalse();
        EXPECT_FALSE(smoke.currentGrenade->activeSelf());
        // Both positions are taken before the throw and the step after it, so the expectation
        // rests on where the hand and camera were at the release.
        const Vector3 from = smoke.point->position();
        const Vector3 camera = k.p.worldCamera->position();
        relay.Throw();
        GameObject* thrown = GameObject::Find("thrown");
        ASSERT_NE(thrown, nullptr) << c.name;
        ExpectNear(thrown->transform().position(), from, 1e-5f);
        k.rig.Step();
        // The direction runs from the hand to the point the camera looks at, so with a wall it
        // differs slightly from the view's own direction. With nothing ahead it is plain forward.
        const Vector3 aim = c.wall ? (Vector3(camera.x, camera.y, 1.9f) - from).normalized() : Vector3::forward();
        // For the open sky this is 12 / 0.4 = 30 forward and 2 / 0.4 = 5 up.
        const Vector3 expected = (aim * 12.0f + Vector3::up() * 2.0f) / 0.4f;
        const Vector3 v = thrown->GetComponent<Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, expected.x, 0.05f) << c.name;
        EXPECT_NEAR(v.z, expected.z, 0.05f) << c.name;
        EXPECT_NEAR(v.y, expected.y, 0.3f) << c.name << " (a step of gravity)";
        relay.GrenadeTrue();
        EXPECT_TRUE(smoke.currentGrenade->activeSelf());
        // This event, not the throw, starts the switch: it finds the count at 0 and goes back to
        // slot 0, the item held before.
        relay.CheckGrenadeCountParent();
        EXPECT_TRUE(k.p.holster) << "the empty item goes away";
        EXPECT_EQ(k.p.currentIndex, 0);
        FinishSwitch(k.rig);
        EXPECT_EQ(k.p.currentWeapon.get(), k.rig.primary);
        k.p.ChangeWeapon(kSmoke);
        EXPECT_FALSE(k.p.holster) << "an empty grenade item is refused";
    }
}

TEST(PlayerInventory, AGrenadeLeftKeepsTheItemInHand) {
    KitRig k;
    k.p.ChangeWeapon(kFlash);
    FinishSwitch(k.rig);
    Gun& flash = k.kit.GunOf(k.kit.flash);
    // The flash item starts with two. This throw leaves one, so the count check below must not
    // switch away; the second throw takes the last.
    k.p.GrenadeThrowStart();
    RelayOf(k.kit.flash).Throw();
    RelayOf(k.kit.flash).CheckGrenadeCountParent();
    EXPECT_EQ(flash.grenadeCount, 1);
    EXPECT_FALSE(k.p.holster);
    EXPECT_EQ(k.p.currentIndex, kFlash);
    // The hand is free again after the release: the next throw starts.
    k.rig.Step(10);
    k.p.GrenadeThrowStart();
    EXPECT_EQ(flash.grenadeCount, 0);
}

TEST(PlayerInventory, TheSyringeStopsTheBleedingAndGoesBackToThePreviousItem) {
    KitRig k;
    k.p.ChangeWeapon(1);
    FinishSwitch(k.rig);
    // Must come before the switch, since the syringe's slot is refused while the player is not
    // bleeding.
    k.p.bleeding = true;
    k.p.ChangeWeapon(kSyringe);
    EXPECT_EQ(k.p.lastIndex, 1);
    // Stops at the step in which the syringe appears instead of finishing the switch, so that
    // "use" is seen from the start of the draw.
    k.rig.StepUntil([&] { return k.kit.syringe->activeSelf(); });
    Gun& s = k.kit.GunOf(k.kit.syringe);
    // Drawing it is using it: "use" is up from its first step.
    EXPECT_TRUE(k.Param(s, "use"));
    k.rig.Step();
    EXPECT_TRUE(k.Param(s, "use"));
    ReloadFalseScript& relay = RelayOf(k.kit.syringe);
    relay.StopBleeding();
    EXPECT_FALSE(k.p.bleeding);
    relay.SyringrAnimFalseParent();
    EXPECT_FALSE(k.EitherParam(s, "use"));
    // Lets the draw end first, so that holster being true after the next call can come only from
    // the switch back.
    FinishSwitch(k.rig);
    relay.ChangeHealParent();
    EXPECT_TRUE(k.p.holster);
    EXPECT_EQ(k.p.currentIndex, 1);
    EXPECT_EQ(k.p.lastIndex, 1) << "the syringe is no place to come back to";
    EXPECT_FALSE(k.EitherParam(s, "unEquip")) << "no holstering animation";
    FinishSwitch(k.rig);
    EXPECT_EQ(k.p.currentWeapon.get(), k.rig.secondary);
    EXPECT_FALSE(k.kit.syringe->activeSelf());
}

TEST(PlayerInventory, ChemicalLightsDropHalfASecondApartAtTheLeast) {
    KitRig k;
    k.p.ChemLightDrop();
    EXPECT_FALSE(k.p.canDropCamLight);
    // Comes in the same frame as the first call, while dropping is still blocked, so the count
    // below must stay at one.
    k.p.ChemLightDrop();
    k.rig.Step();
    EXPECT_EQ(CountLights(), 1);
    GameObject* first = GameObject::Find("chemLight");
    ExpectNear(first->transform().position(), k.rig.position(), 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(first->transform().rotation(), k.kit.lightTemplate.rotation), 0.0f, 1e-3f);
    EXPECT_EQ(first->GetComponent<Collider>(), nullptr);
    // The wait starts one step after the drop. Half a second is 30 steps, so about 29 are counted
    // here, or 0.483 s, which the tolerance of 0.025 s allows.
    const int frames = k.rig.StepUntil([&] { return k.p.canDropCamLight; });
    EXPECT_NEAR(frames * kDt, 0.5f, kDt * 1.5f);
    k.p.ChemLightDrop();
    EXPECT_EQ(CountLights(), 2);
}

TEST(PlayerInventory, ThePanelTogglesAgainstThePlayButtons) {
    KitRig k;
    // The toggles below flip the current state, so the test first pins down that the panel starts
    // closed.
    EXPECT_FALSE(k.kit.inventory->activeSelf());
    k.p.InventoryActive();
    EXPECT_TRUE(k.p.invActivated);
    EXPECT_TRUE(k.kit.inventory->activeSelf());
    EXPECT_FALSE(k.kit.playButtons->activeSelf());
    k.p.InventoryActive();
    EXPECT_FALSE(k.p.invActivated);
    EXPECT_FALSE(k.kit.inventory->activeSelf());
    EXPECT_TRUE(k.kit.playButtons->activeSelf());
}

TEST(PlayerInventory, EquipSoundsPlayTheItemsClips) {
    KitRig k;
    k.gun.equipClip = AudioClip::Placeholder("draw", 0.2f);
    // The two volumes differ, so a mix-up between the draw and holster settings would show.
    k.gun.equipVolume = 0.3f;
    k.gun.unEquipClip = AudioClip::Placeholder("holster", 0.2f);
    k.gun.unEquipVolume = 0.7f;
    k.relay.PlayEquipSoundParent();
    k.relay.PlayUnEquipSoundParent();
    k.rig.Step();
    // Asserted, because the next line dereferences the mixer's record of this clip.
    ASSERT_TRUE(k.rig.mixer().Played("draw"));
    EXPECT_FLOAT_EQ(k.rig.mixer().Last("draw")->volumeScale, 0.3f);
    EXPECT_FLOAT_EQ(k.rig.mixer().Last("holster")->volumeScale, 0.7f);
}

TEST(ReloadFalseScript, ARelayWithoutAPlayerIgnoresEveryEvent) {
    Engine engine;
    GameObject* arms = GameObject::Create("arms");
    auto* relay = arms->AddComponent<ReloadFalseScript>();
    EXPECT_FALSE(relay->player);
    // Events are sent by name, as strings. A result of 1 means one receiver took the event, so a
    // method that is renamed without its event fails here.
    for (const char* event : {"Throw", "GrenadeFalse", "GrenadeTrue", "StopBleeding", "PlayEquipSoundParent",
                              "PlayUnEquipSoundParent", "CheckGrenadeCountParent", "ChangeHealParent",
                              "SyringrAnimFalseParent", "ReloadFalseParent", "ReloadDropParent", "ReloadSwitchParent",
                              "ShotGunReloadEndParent", "ShotgunReloadEndFalseParent", "StopReloadFalse",
                              "ReloadPart1Parent", "ReloadPart12Parent", "QuickReloadPart1Parent",
                              "QuickReloadPart10Parent"})
        EXPECT_EQ(arms->SendMessage(event), 1) << event;
    // One more step gives anything an event may have scheduled a chance to run without a player.
    engine.Step(kDt);
}

}  // namespace
