/*
 * Drives reloads from the button press to the closing animation event, firing the animation events
 * by hand through the relay. A press raises the reloading flag and an animator parameter; the
 * relay's switch, drop or shell event then does the bookkeeping on magazines or shells, and a
 * separate closing event lowers the flag. The tests have to call the relay in that order. The
 * sound test sends messages by name, and the last test runs magazine parenting without a player.
 */
#include <gtest/gtest.h>

#include "KitRig.h"

using namespace player_test;

namespace {

// Relays need a frame to wake; the kit rig has settled, so they have found the player.
TEST(PlayerReload, SwitchReloadCyclesTheMagazinesAndKeepsTheirRounds) {
    KitRig k;
    ASSERT_TRUE(k.relay.player);
    // A part-used magazine sits in the weapon because a full one would refuse the switch, and its
    // odd count of 12 lets slot 0 be told from the others.
    k.gun.mags = {12, 30, 30};
    k.p.MagSwitch();
    ASSERT_TRUE(k.p.reloading);
    // With rounds left the magazine goes back to the pouch: "emptyReload".
    EXPECT_TRUE(k.Param(k.gun, "emptyReload"));
    EXPECT_FALSE(k.EitherParam(k.gun, "reload"));
    EXPECT_EQ(k.p.movementStatus, PlayerMoveStatus::Reloading);
    k.relay.ReloadSwitchParent();
    EXPECT_EQ(k.gun.index, 1);
    EXPECT_TRUE(k.p.reloading) << "bookkeeping comes before the closing event";
    k.relay.ReloadFalseParent();
    EXPECT_FALSE(k.p.reloading);
    EXPECT_FALSE(k.EitherParam(k.gun, "emptyReload"));
    EXPECT_EQ(k.gun.mags, (std::vector<int>{12, 30, 30}));
    // Called directly, with no press or event, to walk the index on: 1 to 2, then past the last
    // slot round to 0. The list is not reordered, so slot 0 still holds the 12 rounds.
    k.p.ReloadSwitch();
    EXPECT_EQ(k.gun.index, 2);
    k.p.ReloadSwitch();
    EXPECT_EQ(k.gun.index, 0) << "back to the 12-round magazine";
}

// A drop erases the slot under the index and leaves the index alone if another magazine follows.
// When the erased slot was the last, the index steps back by one: dropping slot 2 of {12, 30, 5}
// leaves {12, 30}, where 2 would be past the end, so it becomes 1.
TEST(PlayerReload, DropReloadRemovesTheMagazineAndItsSlot) {
    struct Case {
        std::vector<int> mags;
        int index;
        std::vector<int> left;
        int indexAfter;
    };
    const Case cases[] = {
        {{12, 30, 30}, 0, {30, 30}, 0},  // the next magazine moves up into the weapon
        {{12, 5, 30}, 1, {12, 30}, 1},
        {{12, 30, 5}, 2, {12, 30}, 1},   // the last one dropped: the one before it goes in
    };
    for (const Case& c : cases) {
        KitRig k;
        k.gun.mags = c.mags;
        k.gun.index = c.index;
        // The list was assigned directly, so the display is refreshed by hand. The assert below
        // then proves that slot 2 was showing before the drop, which gives meaning to its being
        // hidden afterwards.
        k.p.UIMagSwitch();
        ASSERT_TRUE(k.kit.backgrounds[2]->activeSelf());
        k.p.MagDrop();
        ASSERT_TRUE(k.p.reloading);
        EXPECT_TRUE(k.Param(k.gun, "reload"));
        k.relay.ReloadDropParent();
        k.relay.ReloadFalseParent();
        EXPECT_EQ(k.gun.mags, c.left) << c.index;
        EXPECT_EQ(k.gun.index, c.indexAfter) << c.index;
        EXPECT_FALSE(k.kit.bars[2]->gameObject().activeSelf());
        EXPECT_FALSE(k.kit.backgrounds[2]->activeSelf());
        // Bars follow the order of the list, not the index, and show rounds over a capacity of 30:
        // {12, 30} gives 0.4 and 1.0.
        for (size_t i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(k.kit.bars[i]->fillAmount(), static_cast<float>(c.left[i]) / 30.0f) << c.index << "/" << i;
    }
}

TEST(PlayerReload, RefusalsLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        void (*setup)(KitRig&);
    };
    // Each setup breaks one condition and keeps the others fit for a reload. The full magazine has
    // a second one beside it, and the last two cases have a part-used magazine and a spare, so the
    // refusal comes from the named condition.
    const Case cases[] = {
        {"a single magazine left", [](KitRig& k) { k.gun.mags = {3}; }},
        {"the magazine in the weapon is full", [](KitRig& k) { k.gun.mags = {30, 10}; }},
        {"already reloading", [](KitRig& k) { k.gun.mags = {3, 30}; k.p.reloading = true; }},
        {"an item being put away or drawn", [](KitRig& k) { k.gun.mags = {3, 30}; k.p.holster = true; }},
    };
    for (const Case& c : cases) {
        for (const bool drop : {false, true}) {
            KitRig k;
            c.setup(k);
            // One case starts with the flag already up, so the result is compared with the value
            // before the press and not with false.
            const bool reloadingBefore = k.p.reloading;
            const std::vector<int> before = k.gun.mags;
            if (drop) k.p.MagDrop(); else k.p.MagSwitch();
            EXPECT_EQ(k.p.reloading, reloadingBefore) << c.name << (drop ? " (drop)" : " (switch)");
            EXPECT_FALSE(k.EitherParam(k.gun, "reload")) << c.name;
            EXPECT_FALSE(k.EitherParam(k.gun, "emptyReload")) << c.name;
            EXPECT_EQ(k.gun.mags, before);
        }
    }
}

// The sights come down for every reload; a peek returns to centre except for the switch of an
// empty magazine.
TEST(PlayerReload, StartsTakeTheSightsDownAndCentreAPeek) {
    struct Case {
        const char* name;
        std::vector<int> mags;
        bool drop;
        bool centres;
        const char* param;
    };
    // The last two cases both begin with an empty magazine and both raise "reload". They differ
    // only in the button, which shows that the drop centres the peek and the switch of an empty
    // magazine does not.
    const Case cases[] = {
        {"switch with rounds left", {5, 30}, false, true, "emptyReload"},
        {"switch of an empty magazine", {0, 30}, false, false, "reload"},
        {"drop", {0, 30}, true, true, "reload"},
    };
    for (const Case& c : cases) {
        KitRig k;
        k.gun.mags = c.mags;
        k.p.AimMobile();
        // Half a second of steps lets the aim finish before the peek begins, and the same wait
        // below lets the peek finish before the reload.
        k.rig.Step(30);
        ASSERT_TRUE(k.p.aiming);
        k.p.PeekLeftMobile();
        k.rig.Step(30);
        ASSERT_TRUE(k.p.peekingLeft);
        if (c.drop) k.p.MagDrop(); else k.p.MagSwitch();
        // The aiming flag falls within the press itself, while the peek and the aim pivot are
        // checked only after more steps because they move back over time.
        EXPECT_FALSE(k.p.aiming) << c.name;
        EXPECT_TRUE(k.Param(k.gun, c.param)) << c.name;
        k.rig.Step(30);
        EXPECT_EQ(k.p.peekingLeft, !c.centres) << c.name;
        ExpectNear(k.p.aimPivot->localPosition, Vector3::zero(), 1e-5f);
    }
}

TEST(PlayerReload, ShellReloadLoadsOneShellACycleAndClosesOnTheLast) {
    // Neither loadout name matches a weapon, so no primary or secondary is listed ahead of the
    // shotgun.
    KitRig k("Nothing", "Nothing");  // slot 0 is the breaching shotgun
    Gun& b = k.kit.GunOf(k.kit.breacher);
    ReloadFalseScript& relay = *b.armsAnim->gameObject().GetComponent<ReloadFalseScript>();
    ASSERT_EQ(k.p.currentGun.get(), &b);
    // Filled at its first activation, so the start-up display shows real counts.
    EXPECT_EQ(k.kit.ammo1->text, "8");
    EXPECT_EQ(k.kit.ammo2->text, "16");
    EXPECT_TRUE(k.kit.ammo1->gameObject().activeSelf());
    EXPECT_TRUE(k.kit.slash->activeSelf());
    EXPECT_FALSE(k.kit.bars[0]->gameObject().activeSelf());

    b.shotGunHoldAmmo = 8;
    k.p.MagSwitch();
    EXPECT_FALSE(k.p.reloading) << "a full gun";
    b.shotGunHoldAmmo = 6;
    k.p.canReload = false;
    k.p.MagSwitch();
    EXPECT_FALSE(k.p.reloading) << "the pump has not ended";
    k.p.canReload = true;

    // 6 of 8 with 1 in reserve: one shell, and the animation closes after it.
    b.shotGunTotalAmmo = 1;
    // The count to load is capacity less what is held, 8 - 6 = 2, and takes no account of the
    // reserve. It is the reserve running out after one shell that ends this reload at 7.
    k.p.MagDrop();
    ASSERT_TRUE(k.p.reloading);
    EXPECT_EQ(k.p.bulletsToLoad, 2);
    EXPECT_TRUE(k.Param(b, "reload"));
    relay.ShotGunReloadEndParent();
    EXPECT_EQ(b.shotGunHoldAmmo, 7);
    EXPECT_EQ(b.shotGunTotalAmmo, 0);
    EXPECT_EQ(k.kit.ammo1->text, "7");
    EXPECT_EQ(k.kit.ammo2->text, "0");
    EXPECT_FALSE(k.EitherParam(b, "reload"));
    EXPECT_TRUE(k.Param(b, "reloadEnd"));
    // Loading the last shell only swaps "reload" for "reloadEnd"; the flag stays up until the
    // closing event, so the player counts as reloading while the gun is being closed.
    EXPECT_TRUE(k.p.reloading);
    relay.ShotgunReloadEndFalseParent();
    EXPECT_FALSE(k.p.reloading);
    EXPECT_FALSE(k.EitherParam(b, "reloadEnd"));

    // With plenty in reserve the loop runs until the gun is full: one shell per event.
    b.shotGunHoldAmmo = 5;
    b.shotGunTotalAmmo = 10;
    k.p.MagSwitch();
    // "reload" must still be up before each shell, or the loop would have closed early. Three
    // events take the gun from 5 to 8 and the reserve from 10 to 7, and the third one closes the
    // loop.
    for (int shell = 0; shell < 3; ++shell) {
        EXPECT_TRUE(k.Param(b, "reload")) << shell;
        relay.ShotGunReloadEndParent();
    }
    EXPECT_EQ(b.shotGunHoldAmmo, 8);
    EXPECT_EQ(b.shotGunTotalAmmo, 7);
    EXPECT_TRUE(k.Param(b, "reloadEnd"));
    relay.ShotgunReloadEndFalseParent();

    // The interrupt's closing event lowers "stopReload".
    b.armsAnim->SetBool("stopReload", true);
    b.gunAnim->SetBool("stopReload", true);
    relay.StopReloadFalse();
    EXPECT_FALSE(k.EitherParam(b, "stopReload"));
}

TEST(PlayerReload, SoundPartsPlayTheirIndexWithItsVolumeAndPitch) {
    KitRig k;
    k.gun.emptyReloadVolumes[2] = 0.25f;
    k.gun.emptyPitchs[2] = 1.25f;
    // Part names count from 1 and the arrays from 0, so part 3 reads the entries at index 2 that
    // were changed above.
    k.relay.gameObject().SendMessage("ReloadPart3Parent");
    k.rig.Step();
    const RecordingMixer::Play* empty = k.rig.mixer().Last("empty3");
    ASSERT_NE(empty, nullptr);
    // The volume played is a product, 0.25 x 0.8 = 0.2, while the pitch is passed on unscaled.
    EXPECT_FLOAT_EQ(empty->volume, 0.25f * 0.8f);
    EXPECT_FLOAT_EQ(empty->pitch, 1.25f);
    k.relay.gameObject().SendMessage("QuickReloadPart10Parent");
    k.rig.Step();
    const RecordingMixer::Play* quick = k.rig.mixer().Last("quick10");
    ASSERT_NE(quick, nullptr);
    EXPECT_FLOAT_EQ(quick->volume, 0.9f * 0.5f);
    EXPECT_FLOAT_EQ(quick->pitch, 0.9f);
    // Every part by name reaches its index.
    for (int part = 1; part <= 12; ++part)
        EXPECT_EQ(k.relay.gameObject().SendMessage("ReloadPart" + std::to_string(part) + "Parent"), 1) << part;
    for (int part = 1; part <= 10; ++part)
        EXPECT_EQ(k.relay.gameObject().SendMessage("QuickReloadPart" + std::to_string(part) + "Parent"), 1) << part;
    k.rig.Step();
    for (int part = 1; part <= 12; ++part) EXPECT_TRUE(k.rig.mixer().Played("empty" + std::to_string(part))) << part;
    for (int part = 1; part <= 10; ++part) EXPECT_TRUE(k.rig.mixer().Played("quick" + std::to_string(part))) << part;

    // A part past the arrays (or one array shorter than the clips) plays nothing.
    const size_t before = k.rig.mixer().plays().size();
    // With four pitches left, index 4 is out of range although its clip exists. The other calls
    // try one past the twelve parts, a negative index, and one past the ten quick parts.
    k.gun.emptyPitchs.resize(4);
    k.p.ReloadSound(4);
    k.p.ReloadSound(12);
    k.p.ReloadSound(-1);
    k.p.QuickReloadSound(10);
    // The step comes before the count so that a sound started with a delay would still be caught.
    k.rig.Step();
    EXPECT_EQ(k.rig.mixer().plays().size(), before);
}

TEST(PlayerReload, RoundsAreConservedThroughSwitchAndDropReloads) {
    KitRig k;
    k.gun.mags = {7, 30, 18};
    const auto total = [&] {
        int sum = 0;
        for (int m : k.gun.mags) sum += m;
        return sum;
    };
    EXPECT_EQ(total(), 55);
    k.p.MagSwitch();
    k.relay.ReloadSwitchParent();
    k.relay.ReloadFalseParent();
    EXPECT_EQ(total(), 55) << "a switch keeps every round";
    k.gun.mags[static_cast<size_t>(k.gun.index)] = 0;  // as if emptied by firing
    // The index is 1 after the switch, so the list is now {7, 0, 18}. The drop event erases the
    // empty slot, and index 1 then names the 18-round magazine without having moved.
    k.p.MagSwitch();  // empty: the drop way
    EXPECT_TRUE(k.Param(k.gun, "reload"));
    k.relay.ReloadDropParent();
    k.relay.ReloadFalseParent();
    EXPECT_EQ(k.gun.mags, (std::vector<int>{7, 18}));
    EXPECT_EQ(k.gun.index, 1);
}

TEST(MagParenting, HandsTheMagazineBetweenGunAndLeftHandKeepingItsWorldPose) {
    Engine engine;
    GameObject* gun = GameObject::Create("gun");
    gun->transform().SetPosition({1, 2, 3});
    GameObject* hand = GameObject::Create("leftHand");
    hand->transform().SetPosition({0.5f, 1.5f, 3});
    hand->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* mag = Child("mag", gun->transform(), {0, -0.1f, 0.05f});
    auto* m = gun->AddComponent<MagParenting>();
    m->gun = gun;
    m->leftHand = hand;
    m->mag = mag;
    m->magPosition = {0, -0.1f, 0.05f};
    m->magPositionLeftparent = {0.02f, 0, 0};
    m->magRotationLeftParent = {0, 0, 30};

    // With this off, only the parent changes. The hand stands elsewhere and is turned by 90
    // degrees, so carrying the old local position over unchanged would move the magazine in the
    // world and fail the check.
    m->changeLeftPosition = false;
    const Vector3 world = mag->transform().position();
    gun->SendMessage("ParentLeftHand");
    EXPECT_EQ(mag->transform().parent(), &hand->transform());
    ExpectNear(mag->transform().position(), world, 1e-5f);

    // Sent again while the magazine is already in the hand: the parent stays, but the local pose
    // now snaps to the values set for the left hand.
    m->changeLeftPosition = true;
    gun->SendMessage("ParentLeftHand");
    ExpectNear(mag->transform().localPosition, {0.02f, 0, 0}, 1e-6f);
    ExpectNear(mag->transform().localEulerAngles(), {0, 0, 30}, 1e-4f);

    // The way back sets the local pose outright, so the magazine lands in its seat whatever offset
    // it had in the hand.
    gun->SendMessage("ParentRighthand");
    EXPECT_EQ(mag->transform().parent(), &gun->transform());
    ExpectNear(mag->transform().localPosition, {0, -0.1f, 0.05f}, 1e-6f);
    ExpectNear(mag->transform().localEulerAngles(), {0, 0, 0}, 1e-4f);
}

}  // namespace
