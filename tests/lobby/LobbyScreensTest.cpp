/*
 * Checks the map selection, the swat colour screen and the weapon entries. The tests put any
 * purchases they need in the store, build the components by hand and step a frame so that the
 * start-up code reads them, then call the button methods directly. Colour and secondary weapon
 * choices land in the engine's StartUpInventory record, where the tests read them back.
 */
#include <gtest/gtest.h>

#include "LobbyWorld.h"
#include "foundation/StartUpInventory.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/LoadoutManager.h"
#include "lobby/MapSelection.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace platform;
using lobbytest::LobbyWorld;

namespace {

TEST(MapSelection, StartShowsTheStoreAndThePanelsFollowTheirButtons) {
    LobbyWorld w;
    Prefs::SetInt(PrefKeys::Dollars, 730);
    Prefs::SetInt(PrefKeys::Level4, 1);
    Prefs::SetString(PrefKeys::SuburbHostile, "B");
    MapSelection* map = LobbyWorld::Object("Map")->AddComponent<MapSelection>();
    map->mapSelection = LobbyWorld::Object("Panel", false);
    map->SuburbPanel = LobbyWorld::Object("Suburb", false);
    map->hospitalPanel = LobbyWorld::Object("Hospital", false);
    map->sub1Text = LobbyWorld::Label("sub1");
    map->sub2Text = LobbyWorld::Label("sub2");
    map->hos3Text = LobbyWorld::Label("hos3");
    map->currencyText = LobbyWorld::Label("dollars");
    // Every entry begins with its button off and its unlock object showing. Level4 is the fourth
    // level key, so only entry 3 should flip both.
    for (int i = 0; i < 5; ++i) map->levelUnlock.push_back({i, LobbyWorld::Object("u"), LobbyWorld::ButtonObject("b", false)});
    w.Step();

    EXPECT_EQ(w.wallet.dollars, 730);
    EXPECT_EQ(map->currencyText->text, "730");
    EXPECT_EQ(map->sub1Text->text, "-");
    EXPECT_EQ(map->sub2Text->text, "B");
    EXPECT_EQ(map->hos3Text->text, "-");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(map->levelUnlock[i].button->interactable, i == 3) << i;
        EXPECT_EQ(map->levelUnlock[i].unlockButton->activeSelf(), i != 3) << i;
    }

    map->OpenMapSelection();
    EXPECT_TRUE(map->mapSelection->activeSelf());
    map->OpenMapSelection();
    EXPECT_FALSE(map->mapSelection->activeSelf());

    // Each map shows its own panel and leaves the other as it is; Back hides both.
    map->AdditionalSelection(1);
    map->SuburbSelect();
    EXPECT_TRUE(map->SuburbPanel->activeSelf());
    EXPECT_TRUE(map->hospitalPanel->activeSelf());
    map->BackButton();
    // 7 stands for neither map, so both panels stay as Back left them.
    map->AdditionalSelection(7);
    EXPECT_FALSE(map->SuburbPanel->activeSelf());
    EXPECT_FALSE(map->hospitalPanel->activeSelf());

    // ChangeScene only records; Play loads at the end of the frame.
    EXPECT_EQ(map->sceneId, 2);
    int built = -1;
    w.engine.scenes().Register(5, "Mission", [&built](Engine&, std::string&) { built = 5; return true; });
    map->ChangeScene(5);
    w.Step();
    EXPECT_EQ(built, -1);
    map->Play();
    w.Step();
    EXPECT_EQ(built, 5);
}

// The preview renderer follows the slot on show, the squad renderer the last owned slot reached.
// The member initialisers already create game objects, so a test builds its LobbyWorld first, and
// it fills the store before the step that starts the component.
struct ColourScreen {
    CustomizeSwat* swat = LobbyWorld::Object("Customize")->AddComponent<CustomizeSwat>();
    SkinnedMeshRenderer* preview = LobbyWorld::Object("Preview")->AddComponent<SkinnedMeshRenderer>();
    SkinnedMeshRenderer* squad = LobbyWorld::Object("Squad")->AddComponent<SkinnedMeshRenderer>();
    ColourScreen() {
        for (int i = 0; i < CustomizeSwat::kSlotCount; ++i) {
            swat->swatMesh.push_back(std::make_shared<Mesh>());
            swat->swatMaterial.push_back(Material::Create("Swat" + std::to_string(i)));
        }
        swat->skinnedMesh = preview;
        swat->skinnedMesh2 = squad;
        swat->isLockedBools = {false, false, true, false, true, true};   // 1 and 3 as the scene left them
        swat->buyButton = LobbyWorld::Object("Buy", false);
        swat->cost = 100;
    }
    // One character per colour in slot order, so 010000 means that only slot 1, desert, is chosen.
    std::string Flags(const StartUpInventory& s) const {
        std::string f;
        for (bool b : {s.swatBlue, s.swatDesert, s.swatSnow, s.swatBlack, s.swatGreen, s.swatMilitary}) f += b ? '1' : '0';
        return f;
    }
};

TEST(CustomizeSwat, StartRewritesSlotsOneToFiveAndMarksBoughtWeapons) {
    LobbyWorld w;
    Prefs::SetInt(PrefKeys::SwatColor5, 1);
    Prefs::SetInt(PrefKeys::MP5L, 1);
    Prefs::SetInt(PrefKeys::Dollars, 40);
    ColourScreen screen;
    screen.swat->isLockedBools[0] = true;   // slot 0 is the scene's to say
    std::vector<LoadoutManager*> entries;
    for (int i = 0; i < 7; ++i) {
        GameObject* entry = LobbyWorld::Object("Entry" + std::to_string(i));
        entry->AddComponent<Image>();
        entries.push_back(entry->AddComponent<LoadoutManager>());
        screen.swat->weaponsCustomization.push_back({0, entry});
    }
    // A stored 0 is no purchase: EDER22L is the sixth weapon key, so entry 5 must stay locked.
    Prefs::SetInt(PrefKeys::EDER22L, 0);
    entries[6]->locked = false;   // past the six keys: left as the scene made it
    w.Step();

    EXPECT_EQ(w.wallet.dollars, 40);
    // SwatColor5 opens slot 4, one below its number. Slots 1 and 3 came in unlocked but have
    // nothing stored, so they are locked again, while slot 0 keeps the true set above.
    EXPECT_EQ(screen.swat->isLockedBools, (std::vector<bool>{true, true, true, true, false, true}));
    for (int i = 0; i < 7; ++i) {
        // MP5L is the third weapon key, hence entry 2. Entry 6 is unlocked as well, but no key
        // marked it as bought, so it gets no owned tint.
        EXPECT_EQ(entries[i]->locked, i != 2 && i != 6) << i;
        EXPECT_EQ(entries[i]->GetComponent<Image>()->color == LoadoutManager::kOwnedTint, i == 2) << i;
    }
    EXPECT_EQ(screen.swat->weaponsCustomization[2].lockedCheck, 1);
    EXPECT_EQ(screen.Flags(w.engine.Record<StartUpInventory>()), "100000") << "the start chooses nothing";
}

TEST(CustomizeSwat, PagingWrapsAndOnlyAnOwnedSlotIsChosen) {
    LobbyWorld w;
    // This opens slot 1. Slot 0 is unlocked by the screen's own list, and the start locks 2 to 5
    // because nothing is stored for them.
    Prefs::SetInt(PrefKeys::SwatColor2, 1);
    ColourScreen screen;
    w.Step();
    StartUpInventory& loadout = w.engine.Record<StartUpInventory>();
    CustomizeSwat& swat = *screen.swat;

    swat.RightArrow();   // 1, desert: owned
    EXPECT_EQ(screen.Flags(loadout), "010000");
    EXPECT_EQ(screen.squad->sharedMaterial, swat.swatMaterial[1]);
    swat.RightArrow();   // 2, snow: locked, the preview only
    EXPECT_EQ(swat.index, 2);
    EXPECT_EQ(screen.preview->sharedMaterial, swat.swatMaterial[2]);
    EXPECT_EQ(screen.squad->sharedMaterial, swat.swatMaterial[1]);
    EXPECT_EQ(screen.Flags(loadout), "010000");
    EXPECT_TRUE(swat.buyButton->activeSelf());

    // The index runs 2, 1, 0, 5. Slot 5 is locked, so arriving there offers the buy button until
    // the next step to the right reaches slot 0.
    swat.LeftArrow();
    swat.LeftArrow();
    swat.LeftArrow();    // 0 back round to 5
    EXPECT_EQ(swat.index, 5);
    swat.RightArrow();   // 5 round to 0, blue: owned
    EXPECT_EQ(swat.index, 0);
    EXPECT_EQ(screen.Flags(loadout), "100000");
    EXPECT_FALSE(swat.buyButton->activeSelf());

    swat.SetBoolTrue();   // bound to nothing: sets the slot on show and keeps the others
    // Set by hand because paging would replace the choice. Slot 0's flag stays up and slot 3's
    // joins it, giving 100100.
    swat.index = 3;
    swat.SetBoolTrue();
    EXPECT_EQ(screen.Flags(loadout), "100100");
}

TEST(LoadoutManager, ALockedEntrysModelButtonsDoNothing) {
    LobbyWorld w;
    LoadoutManager* entry = LobbyWorld::Object("Entry")->AddComponent<LoadoutManager>();
    entry->primaryGuns = {LobbyWorld::Object("g0"), LobbyWorld::Object("g1", false)};
    entry->secondaryGuns = {LobbyWorld::Object("s0", false), LobbyWorld::Object("s1")};
    w.Step();
    // The entry is locked without the test saying so, so the first model stays out; the same call
    // after unlocking swaps the two.
    entry->ChangeGun(1);
    EXPECT_TRUE(entry->primaryGuns[0]->activeSelf());
    entry->locked = false;
    entry->ChangeGun(1);
    entry->ChangeSecondaryGun(0);
    EXPECT_FALSE(entry->primaryGuns[0]->activeSelf());
    EXPECT_TRUE(entry->primaryGuns[1]->activeSelf());
    EXPECT_TRUE(entry->secondaryGuns[0]->activeSelf());
    EXPECT_FALSE(entry->secondaryGuns[1]->activeSelf());
    entry->AddSecondary("Glock 18");
    EXPECT_EQ(w.engine.Record<StartUpInventory>().secondaryItem, "Glock 18");
}

}  // namespace
