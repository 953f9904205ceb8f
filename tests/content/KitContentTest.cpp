// The player's kit in the test room, built from the real assets: the reloads, switches, throws,
// the syringe and the buttons run through the shipped controllers, whose clip events must each
// come once and in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/SceneTable.h"
#include "foundation/Weapon.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "suspects/MyExplosion.h"

namespace {

// One frame at 60 a second, so Step(60) plays one second of the clips.
constexpr float kDt = 1.0f / 60.0f;

class Kit : public ::testing::Test {
protected:
    // The touch scheme is set before the scene loads, so whatever the scene starts already finds
    // it. A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene
    // without a Player object. The player pointer is only borrowed from the scene that engine
    // holds.
    void SetUp() override {
        platform::InputService::Of(engine).SetControlScheme(platform::ControlScheme::Touch);
        content::SceneTable::RegisterAll(engine.scenes());
        ASSERT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) << error;
        platform::GameObject* root = engine.FindWithTag("Player");
        ASSERT_NE(root, nullptr);
        player = root->GetComponent<Player>();
        Step(60);  // past the first draw
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    // Tests done before each frame, so a condition that already holds costs no frame and returns
    // 0. At the limit, 600 frames or ten seconds by default, it returns without failing the test,
    // so the caller has to check the state it waited for.
    template <class F>
    int StepUntil(F done, int limit = 600) {
        int n = 0;
        for (; !done() && n < limit; ++n) Step();
        return n;
    }
    Gun& Slot(int i) { return *player->gunsInInventory[static_cast<size_t>(i)]->GetComponent<Gun>(); }
    // The wait relies on ChangeWeapon raising holster before it returns; otherwise the loop would
    // end at zero frames, with the old weapon still out. The ASSERT leaves only this helper, not
    // the test that called it.
    void SwitchTo(int slot) {
        player->ChangeWeapon(slot);
        StepUntil([&] { return !player->holster; });
        Step(15);  // past the display's rebuild
        ASSERT_EQ(player->currentIndex, slot);
    }
    // Goes by exact name and doesn't look at whether an object is active.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& o : engine.objects())
            if (o->name == name) ++n;
        return n;
    }
    // Null stands both for no such object and for an object without a Button.
    platform::Button* ButtonNamed(const char* name) {
        platform::GameObject* o = engine.Find(name);
        return o ? o->GetComponent<platform::Button>() : nullptr;
    }

    platform::Engine engine;
    std::string error;
    Player* player = nullptr;
};

TEST_F(Kit, TheInventoryHoldsTheWholeKitInSlotOrder) {
    const char* names[] = {"M4", "EDER22", "BreachingShotgun", "Flash Grenade", "Smoke Grenade", "Syringe"};
    // Fatal, because the loop below indexes six slots and would run past the end of a shorter
    // inventory.
    ASSERT_EQ(player->gunsInInventory.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(player->gunsInInventory[static_cast<size_t>(i)]->name, names[i]) << i;
    // The display shows the M4's four magazines and no shell counts; the panel is hidden.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(player->mags[static_cast<size_t>(i)]->gameObject().activeSelf(), i < 4) << i;
    EXPECT_FALSE(player->ammoText1->gameObject().activeSelf());
    EXPECT_FALSE(player->inventoryHolder->activeSelf());
}

TEST_F(Kit, EachReloadClipBooksItsEventsOnce) {
    Gun& m4 = Slot(0);
    // Keep the magazine: rounds left, one switch, the reload closes, the rounds stay.
    m4.mags = {12, 30, 30, 30};
    player->MagSwitch();
    ASSERT_TRUE(player->reloading);
    const int frames = StepUntil([&] { return !player->reloading; });
    // 2.09 s is about 125.4 frames; the tolerance of two frames lets 124 to 127 pass.
    EXPECT_NEAR(frames * kDt, 2.09f, 2 * kDt);
    EXPECT_EQ(m4.index, 1);
    EXPECT_EQ(m4.mags, (std::vector<int>{12, 30, 30, 30}));
    // The reloading flag falls before the arms need be back in idle, so the transition gets ten
    // frames.
    Step(10);
    EXPECT_TRUE(m4.armsAnim->GetCurrentAnimatorStateInfo(0).IsName("idle"))
        << m4.armsAnim->GetCurrentAnimatorStateInfo(0).name;

    // Drop: one magazine goes, and its bar with it.
    m4.mags[1] = 4;
    // The drop takes out the magazine at index 1, the one with 4 rounds, and the list closes up
    // behind it: {12, 4, 30, 30} becomes {12, 30, 30}. The index stays 1 and so now means a full
    // magazine. Three magazines leave the fourth bar, mags[3], hidden.
    player->MagDrop();
    StepUntil([&] { return !player->reloading; });
    EXPECT_EQ(m4.mags, (std::vector<int>{12, 30, 30}));
    EXPECT_EQ(m4.index, 1);
    EXPECT_FALSE(player->mags[3]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player->mags[0]->fillAmount(), 12.0f / 30.0f);

    // The empty magazine's switch goes out the drop way.
    m4.mags[1] = 0;
    // With 0 rounds at index 1 the same call removes the magazine instead of keeping it. The
    // "reload" bool is read before any frame is stepped, so it must be set by the call itself; the
    // list then shrinks from three to two.
    player->MagSwitch();
    EXPECT_TRUE(m4.armsAnim->GetBool("reload"));
    StepUntil([&] { return !player->reloading; });
    EXPECT_EQ(m4.mags, (std::vector<int>{12, 30}));
}

TEST_F(Kit, TheShellLoopLoadsExactlyTheShellsMissing) {
    SwitchTo(2);
    Gun& breacher = Slot(2);
    EXPECT_TRUE(player->ammoText1->gameObject().activeSelf());
    EXPECT_EQ(player->ammoText1->text, "4");
    EXPECT_EQ(player->ammoText2->text, "12");
    struct Case {
        int loaded, reserve, loadedAfter, reserveAfter;
    };
    // The shotgun holds 4. With 1 loaded and 8 in reserve, three shells go in, giving 4 and 5.
    // With 2 loaded and 1 in reserve, two are missing but only one is there, giving 3 and 0, so
    // the loop must also end on an empty reserve.
    for (const Case c : {Case{1, 8, 4, 5}, Case{2, 1, 3, 0}}) {
        breacher.shotGunHoldAmmo = c.loaded;
        breacher.shotGunTotalAmmo = c.reserve;
        player->MagSwitch();
        ASSERT_TRUE(player->reloading);
        StepUntil([&] { return !player->reloading; });
        EXPECT_EQ(breacher.shotGunHoldAmmo, c.loadedAfter) << c.loaded << "+" << c.reserve;
        EXPECT_EQ(breacher.shotGunTotalAmmo, c.reserveAfter) << c.loaded << "+" << c.reserve;
        EXPECT_EQ(player->ammoText1->text, std::to_string(c.loadedAfter));
        // Forty more frames give a late clip event the time to load one shell too many before the
        // count is read again.
        Step(40);
        EXPECT_EQ(breacher.shotGunHoldAmmo, c.loadedAfter) << "no shell after the close";
        EXPECT_TRUE(breacher.armsAnim->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    }
}

TEST_F(Kit, AThrowLeavesOnceAndTheLastGrenadeGoesBack) {
    SwitchTo(4);  // the smoke grenade: three
    Gun& smoke = Slot(4);
    // The count drops as the throw starts, to 2, 1 and 0, while the ball appears only once
    // throwPending falls. Count finds the balls by "SmokeGrenade", without the space in the held
    // item's name, so the item in hand isn't counted; earlier balls are still there, hence the
    // rising total.
    for (int thrown = 1; thrown <= 3; ++thrown) {
        player->GrenadeThrowStart();
        EXPECT_EQ(smoke.grenadeCount, 3 - thrown);
        StepUntil([&] { return !player->throwPending; });
        EXPECT_EQ(Count("SmokeGrenade"), thrown);
        Step(60);
    }
    // The last one's count check put the empty item away and drew the M4 again.
    StepUntil([&] { return !player->holster; });
    EXPECT_EQ(player->currentIndex, 0);
    EXPECT_EQ(player->currentWeapon->name, "M4");
    platform::GameObject* ball = engine.Find("SmokeGrenade");
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball->GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_NE(ball->GetComponent<MyExplosion>(), nullptr) << "the mission's smoke template, not a plain ball";
}

TEST_F(Kit, TheSyringeStopsTheBleedingAndReturnsWithinItsClip) {
    SwitchTo(1);
    player->bleeding = true;
    // SwitchTo can't serve here, since it expects the chosen slot to stay in hand, and the syringe
    // gives way to slot 1 by itself. The index may still be 1 on the first check, so the holster
    // half of the condition is what keeps the wait going. The limit is five seconds.
    player->ChangeWeapon(5);
    StepUntil([&] { return player->currentIndex == 1 && !player->holster; }, 300);
    EXPECT_FALSE(player->bleeding);
    EXPECT_EQ(player->currentWeapon->name, "EDER22");
    EXPECT_EQ(player->lastIndex, 1) << "the syringe is no place to come back to";
}

// Rounds gone from the magazine in the weapon, as firing would leave it.
void SpendSome(Player& p) { p.currentGun->mags[static_cast<size_t>(p.currentGun->index)] = 3; }

TEST_F(Kit, EveryKitButtonRunsItsOperation) {
    Step(1);
    struct Case {
        const char* button;
        bool (*done)(const Player&);
        void (*setup)(Player&);
    };
    const Case cases[] = {
        {"ReloadButton", [](const Player& p) { return p.reloading; }, SpendSome},
        {"DropButton", [](const Player& p) { return p.reloading; }, SpendSome},
        {"LightButton", [](const Player& p) { return !p.canDropCamLight; }, nullptr},
        {"InventoryButton", [](const Player& p) { return p.invActivated; }, nullptr},
    };
    // The order matters: the inventory button comes last because it hides the play buttons, and
    // the checks after the loop need its panel open. Each round waits for reloading to fall, or
    // the drop button would pass on the reload button's leftover flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        platform::Button* button = ButtonNamed(c.button);
        ASSERT_NE(button, nullptr);
        if (c.setup) c.setup(*player);
        // Invoke calls the listeners directly and no frame runs before the check, so each
        // operation must show its effect at once.
        button->onClick.Invoke();
        EXPECT_TRUE(c.done(*player));
        StepUntil([&] { return !player->reloading; });
        Step(40);
    }
    // The toggle stays out of the play buttons it hides; the panel's buttons name their items.
    EXPECT_FALSE(engine.Find("InventoryButton")->transform().IsChildOf(player->playButtons->transform()));
    EXPECT_TRUE(player->inventoryHolder->activeSelf());
    EXPECT_FALSE(player->playButtons->activeSelf());
    EXPECT_EQ(engine.Find("InventorySlot2Label")->GetComponent<platform::Text>()->text, "Breaching Shotgun");
    ButtonNamed("InventorySlot1")->onClick.Invoke();
    EXPECT_EQ(player->currentIndex, 1);
    // The light comes from the LightButton round of the loop: one press, one object.
    EXPECT_EQ(Count("ChemLight"), 1);
    const platform::GameObject* light = engine.Find("ChemLight");
    EXPECT_NE(light->GetComponent<platform::Light>(), nullptr);
    EXPECT_EQ(light->GetComponentInChildren<platform::Collider>(), nullptr);
}

}  // namespace
