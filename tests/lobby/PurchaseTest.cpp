/*
 * Drives the three lobby screens that sell levels, a weapon and squad colours, and checks what a
 * purchase does to the wallet, the store and the screen. A builder per screen puts the component
 * and its widgets into the current engine, steps one frame and hands back a Shop whose callbacks
 * buy and report ownership. The table test seeds the store first, then builds, buys twice and
 * compares. The last test runs the same builders in a forked child that is killed midway, and the
 * parent then balances the reopened store.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "LobbyWorld.h"
#include "foundation/StartUpInventory.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/LoadoutManager.h"
#include "lobby/MapSelection.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/GameProcess.h"

using namespace platform;
using lobbytest::LobbyWorld;

namespace {

// One screen that sells something, as the purchase table drives it.
struct Shop {
    std::function<void()> buy;
    std::function<bool()> owned;
    Ref<GameObject> adPanel;
    Ref<Text> dollarsLabel;
    int price = 0;
};

Shop MapShop(Engine& engine, int level) {
    MapSelection* map = LobbyWorld::Object("Map")->AddComponent<MapSelection>();
    for (int i = 0; i < MapSelection::kLevelCount; ++i)
        map->levelUnlock.push_back({i, LobbyWorld::Object("Unlock" + std::to_string(i)),
                                    LobbyWorld::ButtonObject("Level" + std::to_string(i), false)});
    map->watchAdPanel = LobbyWorld::Object("MapAdPanel", false);
    map->currencyText = LobbyWorld::Label("MapDollars");
    // The widgets are wired before this frame, so start-up work done in it finds the lists and
    // labels filled.
    engine.Step(1.0f / 60.0f);
    Ref<MapSelection> ref = map;
    return {[ref, level] { ref->UnlockMap(level); },
            [ref, level] {
                // The range check has to come first: the out-of-range case passes level 5, and the
                // && stops before that indexes levelUnlock. Ownership is read from the widgets, so
                // this also checks that the screen shows the sale.
                return level >= 0 && level < 5 && ref->levelUnlock[level].button->interactable &&
                       !ref->levelUnlock[level].unlockButton->activeSelf();
            },
            map->watchAdPanel, map->currencyText, MapSelection::kLevelPrice};
}

Shop WeaponShop(Engine& engine, int buyIndex, bool owned) {
    GameObject* entry = LobbyWorld::Object("AK47Entry");
    entry->AddComponent<Image>();
    LoadoutManager* weapon = entry->AddComponent<LoadoutManager>();
    weapon->cost = 300;
    weapon->weaponName = PrefKeys::AK47L;
    // The lock comes from the argument, not from the store, which is why the owned weapon case
    // ends without an AK47L key.
    weapon->locked = !owned;
    weapon->buyButtons = {LobbyWorld::Object("Buy0"), LobbyWorld::Object("Buy1")};
    weapon->buyIndex = buyIndex;
    weapon->watchAddPanel = LobbyWorld::Object("LoadoutAdPanel", false);
    weapon->currencyText = LobbyWorld::Label("LoadoutDollars");
    engine.Step(1.0f / 60.0f);
    Ref<LoadoutManager> ref = weapon;
    return {[ref] { ref->Buy(); }, [ref] { return !ref->locked; }, weapon->watchAddPanel, weapon->currencyText, 300};
}

Shop ColourShop(Engine& engine) {
    CustomizeSwat* swat = LobbyWorld::Object("Customize")->AddComponent<CustomizeSwat>();
    for (int i = 0; i < CustomizeSwat::kSlotCount; ++i) {
        swat->swatMesh.push_back(std::make_shared<Mesh>());
        swat->swatMaterial.push_back(Material::Create("Swat" + std::to_string(i)));
    }
    // Slot 0 starts unlocked. The key numbers run one ahead of the slots, so slot 1 goes with
    // SwatColor2 and slot 5 with SwatColor6.
    swat->isLockedBools = {false, true, true, true, true, true};
    swat->buyButton = LobbyWorld::Object("BuyColour", false);
    swat->watchAddPanel = LobbyWorld::Object("ColourAdPanel", false);
    swat->currencyText = LobbyWorld::Label("ColourDollars");
    swat->cost = 200;
    engine.Step(1.0f / 60.0f);
    swat->RightArrow();
    swat->RightArrow();   // slot 2, snow: "SwatColor3"
    Ref<CustomizeSwat> ref = swat;
    return {[ref] { ref->BuySwatCustom(); }, [ref] { return !ref->IsLocked(2); }, swat->watchAddPanel,
            swat->currencyText, 200};
}

// Buys every level, the weapon and every colour in turn, from the installed store.
void BuyEverything() {
    Engine engine;
    Shop map = MapShop(engine, 0);   // the map and colour screens load the stored dollars
    Shop colour = ColourShop(engine);
    // Built after the map and colour screens because this entry does not load the wallet; the
    // purchase spends the dollars those two have loaded.
    Shop weapon = WeaponShop(engine, 0, false);
    auto* swat = GameObject::Find("Customize")->GetComponent<CustomizeSwat>();
    auto* selection = GameObject::Find("Map")->GetComponent<MapSelection>();
    for (int level = 0; level < MapSelection::kLevelCount; ++level) selection->UnlockMap(level);
    weapon.buy();
    // The slot variable only counts passes. The selection itself starts at slot 2, where
    // ColourShop leaves it, and is moved by RightArrow, one step after each attempt.
    for (int slot = 2; slot < CustomizeSwat::kSlotCount + 2; ++slot) {
        swat->BuySwatCustom();
        swat->RightArrow();
    }
}

TEST(LobbyPurchases, EachKindAtTheExactPriceShortOwnedAndOutOfRange) {
    enum Kind { Level, Weapon, Colour };
    struct Case {
        const char* name;
        Kind kind;
        int dollarsAbove;   // dollars = price + this
        bool ownedBefore;
        // For a level this means index 5, and nothing may be sold. For the weapon only the buy
        // button index is wrong (7, with two buttons), and the sale must still go through.
        bool outOfRange;
        bool bought;        // dollars drop by the price and the item becomes owned
        bool adPanel;
        const char* keys;   // stored afterwards
    };
    const Case cases[] = {
        {"level, exact price", Level, 0, false, false, true, false, "Dollars Level3"},
        {"level, one short", Level, -1, false, false, false, true, "Dollars"},
        {"level, owned", Level, 0, true, false, false, false, "Dollars Level3"},
        {"level, out of range", Level, 0, false, true, false, false, "Dollars"},
        {"weapon, exact price", Weapon, 0, false, false, true, false, "Dollars AK47L"},
        {"weapon, one short", Weapon, -1, false, false, false, true, "Dollars"},
        {"weapon, owned", Weapon, 0, true, false, false, false, "Dollars"},
        {"weapon, buy button out of range", Weapon, 0, false, true, true, false, "Dollars AK47L"},
        {"colour, exact price", Colour, 0, false, false, true, false, "Dollars SwatColor3"},
        {"colour, one short", Colour, -1, false, false, false, true, "Dollars"},
        {"colour, owned", Colour, 0, true, false, false, false, "Dollars SwatColor3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyWorld w;
        // The level price is written out instead of taken from kLevelPrice, so changing that
        // constant fails the level cases. One short of a level is then 499 dollars.
        const int price = c.kind == Level ? 500 : c.kind == Weapon ? 300 : 200;
        const int start = price + c.dollarsAbove;
        // Has to precede the builder, since the map and colour screens pick up the stored dollars
        // and ownership when they start.
        Prefs::SetInt(PrefKeys::Dollars, start);
        if (c.ownedBefore && c.kind == Level) Prefs::SetInt(PrefKeys::Level3, 1);
        if (c.ownedBefore && c.kind == Colour) Prefs::SetInt(PrefKeys::SwatColor3, 1);
        Shop shop = c.kind == Level    ? MapShop(w.engine, c.outOfRange ? 5 : 2)
                    : c.kind == Weapon ? WeaponShop(w.engine, c.outOfRange ? 7 : 1, c.ownedBefore)
                                       : ColourShop(w.engine);
        if (c.kind == Weapon) w.wallet.dollars = start;   // the loadout entry loads nothing itself
        shop.buy();
        // A sale at the exact price leaves 0 dollars, yet the panel is expected to stay closed.
        // The repeat must therefore stop at ownership before it reaches the balance, or it would
        // count as being short.
        shop.buy();   // a stray second call never charges again

        const int expected = c.bought ? start - price : start;
        EXPECT_EQ(w.wallet.dollars, expected);
        // The default of -1 keeps a missing key apart from a stored balance of 0, which is what an
        // exact-price sale leaves.
        EXPECT_EQ(Prefs::GetInt(PrefKeys::Dollars, -1), expected);
        if (c.bought) {
            EXPECT_EQ(shop.dollarsLabel->text, std::to_string(expected));
        }
        EXPECT_EQ(shop.adPanel->activeSelf(), c.adPanel);
        EXPECT_EQ(shop.owned(), c.bought || c.ownedBefore);
        EXPECT_EQ(LobbyWorld::StoredKeys(), c.keys);
    }
}

TEST(LobbyPurchases, ABoughtWeaponIsTintedAndOnlyItsOwnBuyButtonGoesButItIsNotChosen) {
    LobbyWorld w;
    w.wallet.dollars = 1000;
    Shop shop = WeaponShop(w.engine, 1, false);
    auto* entry = GameObject::Find("AK47Entry")->GetComponent<LoadoutManager>();
    // The weapon is still locked, so this brings up the entry's own buy button, index 1, and must
    // not change the primary weapon.
    entry->AddPrimary("AK-47");
    EXPECT_FALSE(entry->buyButtons[0]->activeSelf());
    EXPECT_TRUE(entry->buyButtons[1]->activeSelf());
    EXPECT_EQ(entry->costText, nullptr);   // no price label in this fixture: passed over
    shop.buy();
    EXPECT_FALSE(entry->buyButtons[1]->activeSelf());
    EXPECT_EQ(entry->GetComponent<Image>()->color, LoadoutManager::kOwnedTint);
    // Still the primary from before: neither the call on the locked entry nor the purchase has
    // chosen the AK-47. The same call on the now unlocked entry does.
    EXPECT_EQ(w.engine.Record<StartUpInventory>().primaryItem, "M4");
    entry->AddPrimary("AK-47");
    EXPECT_EQ(w.engine.Record<StartUpInventory>().primaryItem, "AK-47");
}

// A child process buys one item after another from a seeded store and is killed at a random
// moment; whatever it managed, the reopened store must never have lost or made money.
TEST(LobbyPurchases, AKilledBuyerNeverLosesDollarsOrGetsAnItemFree) {
    testsupport::TempDir dir("roomclear-purchase-kill");
    // Five levels at 500, the weapon at 300 and five colours at 200 come to 3800, so the child
    // never runs out of dollars.
    const int start = 5000;
    // The fixed seed repeats the same delays on each run, though where the kill lands still
    // depends on scheduling.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    for (int round = 0; round < 200; ++round) {
        {
            // The block ends before the fork, so the parent's store object is gone by the time the
            // child opens the folder. Zeroing the items undoes the previous round's purchases.
            PrefsOpenResult opened = PrefsStore::OpenInDir(dir.path());
            ASSERT_TRUE(opened.store) << opened.error;
            for (const char* k : PrefKeys::Levels) opened.store->SetInt(k, 0);
            opened.store->SetInt(PrefKeys::AK47L, 0);
            for (const char* k : PrefKeys::SwatColors) opened.store->SetInt(k, 0);
            opened.store->SetInt(PrefKeys::Dollars, start);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsOpenResult opened = PrefsStore::OpenInDir(dir.path());
            if (!opened.store) _exit(2);
            Prefs::SetStore(opened.store.get());
            BuyEverything();
            // _exit skips the exit handlers and buffered output copied from the parent. Returning
            // instead would let the child run the rest of the test.
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMicros(random)));
        // The child may have finished already. Until waitpid collects it the pid stays taken, so
        // the signal cannot reach another process.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        PrefsOpenResult opened = PrefsStore::OpenInDir(dir.path());
        ASSERT_TRUE(opened.store) << opened.error;
        // Dollars left plus the price of what is owned must equal the start. After two levels that
        // is 4000 + 2 * 500 = 5000; a charge without its item would give 4500 after one level, an
        // item without its charge 5500. Both changes must therefore reach the store together.
        int total = opened.store->GetInt(PrefKeys::Dollars, -1);
        for (const char* k : PrefKeys::Levels) total += opened.store->GetInt(k, 0) * 500;
        total += opened.store->GetInt(PrefKeys::AK47L, 0) * 300;
        for (const char* k : PrefKeys::SwatColors) total += opened.store->GetInt(k, 0) * 200;
        ASSERT_EQ(total, start) << "round " << round;
    }
}

}  // namespace
