/*
 * Checks that item JSON becomes the right Item subclass with its fields filled, that bad JSON
 * gives an error and leaves the caller's item as it was, and that the shipped items include the
 * weapons named by the default loadout. It also checks that the loadout is a record held by the
 * Engine: a change made in one scene is seen while the next is built, and another Engine starts
 * from the defaults. The item tests go through ItemLoader, from a string or from the asset folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/DoorAxis.h"
#include "foundation/EnemyGunType.h"
#include "foundation/EnemyType.h"
#include "foundation/EnenmyState.h"
#include "foundation/GrenadeType.h"
#include "foundation/Healing.h"
#include "foundation/HostageState.h"
#include "foundation/InteractionType.h"
#include "foundation/ItemLoader.h"
#include "foundation/ItemType.h"
#include "foundation/PlayerLobbyMoveStatus.h"
#include "foundation/PlayerMoveStatus.h"
#include "foundation/StartUpInventory.h"
#include "foundation/SwatState.h"
#include "foundation/Throwable.h"
#include "foundation/Weapon.h"
#include "foundation/WeaponType.h"
#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"

// The enumerations' stored numbers are pinned by static_asserts in their own headers; including
// every one here compiles those checks even before a source file uses the type.

using namespace platform;

namespace {

// The path is what error messages cite, and "test" is the name an item gets if its JSON has none.
// The item starts out null and a failed read leaves it so, which means callers check the error
// first.
std::unique_ptr<Item> ReadItem(std::string_view json, AssetError& error) {
    std::unique_ptr<Item> item;
    error = ItemLoader::Read(AssetReader::FromString(json, "items/test.json"), "test", item);
    return item;
}

// For Weapon, Healing and Throwable, kind alone decides the type, and a conflicting stored type is
// overridden. Only the plain Item kind takes the stored value.
TEST(ItemLoader, EachKindStatesItsOwnTypeWhateverTheEditorStored) {
    struct Case {
        const char* json;
        ItemType expected;
    };
    const Case cases[] = {
        {R"({"kind":"Weapon","type":"Healing","amount":1,"itemName":"M4"})", ItemType::Weapon},
        {R"({"kind":"Healing","type":"Weapon","itemName":"Syringe"})", ItemType::Healing},
        {R"({"kind":"Throwable","type":"Weapon","itemName":"Flash"})", ItemType::Throwable},
        {R"({"kind":"Throwable","itemName":"Smoke"})", ItemType::Throwable},
        {R"({"kind":"Item","type":"Throwable","itemName":"Plain"})", ItemType::Throwable},  // the base keeps it
    };
    for (const Case& c : cases) {
        AssetError error;
        std::unique_ptr<Item> item = ReadItem(c.json, error);
        ASSERT_TRUE(error.ok()) << error.message;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, c.expected) << c.json;
    }
}

TEST(ItemLoader, ReadsEveryFieldAndTheAssetsOwnName) {
    AssetError error;
    std::unique_ptr<Item> item = ReadItem(
        R"({"kind":"Healing","name":"Syringe","amount":2,"itemName":"Med Syringe",
            "healthvalue":40,"thirstValue":1,"hungerValue":2,"staminaValue":30})",
        error);
    ASSERT_TRUE(error.ok()) << error.message;
    // The cast also proves that the loader created a Healing and not just an Item whose type says
    // so.
    auto* healing = dynamic_cast<Healing*>(item.get());
    ASSERT_NE(healing, nullptr);
    EXPECT_EQ(healing->name, "Syringe");
    EXPECT_EQ(healing->itemName, "Med Syringe");
    EXPECT_EQ(healing->amount, 2);
    EXPECT_EQ(healing->healthvalue, 40);
    EXPECT_EQ(healing->thirstValue, 1);
    EXPECT_EQ(healing->hungerValue, 2);
    EXPECT_EQ(healing->staminaValue, 30);

    // Assigning here destroys the first item, so healing dangles from this point and must not be
    // used again.
    item = ReadItem(R"({"kind":"Weapon","itemName":"M4"})", error);
    ASSERT_TRUE(error.ok());
    EXPECT_EQ(item->name, "test");  // no name of its own: the file's
}

TEST(ItemLoader, RefusesBadAssetsAndLeavesTheOutputAlone) {
    struct Case {
        const char* json;
        // Text the message must contain besides the asset's path, so that the error points at the
        // offending field.
        const char* errorPart;
    };
    // Covers an unknown and a missing kind, an unknown type, a field of another kind, a misspelt
    // field, a value of the wrong JSON type and cut-off text. Unknown fields are errors, so a typo
    // such as healthvalu can't silently leave a value at its default.
    const Case cases[] = {
        {R"({"kind":"Knife","itemName":"K"})", "kind"},
        {R"({"itemName":"K"})", "kind"},
        {R"({"kind":"Weapon","type":"Gun"})", "type"},
        {R"({"kind":"Weapon","itemName":"M4","healthvalue":5})", "healthvalue"},  // a weapon heals nobody
        {R"({"kind":"Healing","itemName":"S","healthvalu":5})", "healthvalu"},
        {R"({"kind":"Weapon","amount":"one"})", "amount"},
        {R"({"kind":"Weapon",)", "parse error"},
    };
    for (const Case& c : cases) {
        auto kept = std::make_unique<Weapon>();
        // Taken before the move, which empties kept. Comparing addresses afterwards shows that the
        // caller still owns the very same object.
        Item* const before = kept.get();
        std::unique_ptr<Item> out = std::move(kept);
        const AssetError error = ItemLoader::Read(AssetReader::FromString(c.json, "items/bad.json"), "bad", out);
        EXPECT_TRUE(error.failed()) << c.json;
        EXPECT_NE(error.message.find("items/bad.json"), std::string::npos) << error.message;
        EXPECT_NE(error.message.find(c.errorPart), std::string::npos) << error.message;
        EXPECT_EQ(out.get(), before);
    }
}

TEST(ItemLoader, ShippedItemsLoadAndTheLoadoutDefaultsFindTheirWeapons) {
    Assets::SetRoot("");
    const std::filesystem::path dir = std::filesystem::path(Assets::Root()) / "items";
    std::vector<std::unique_ptr<Item>> items;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::unique_ptr<Item> item;
        const AssetError error = ItemLoader::Load("items/" + entry.path().filename().string(), item);
        // EXPECT rather than ASSERT, so one run reports every broken item file; a failed one stays
        // null and is skipped.
        EXPECT_TRUE(error.ok()) << error.message;
        if (item) items.push_back(std::move(item));
    }
    const StartUpInventory loadout;
    bool primaryFound = false;
    bool secondaryFound = false;
    for (const auto& item : items) {
        // The two slots are matched by different fields: primaryItem against itemName,
        // secondaryItem against the asset's name. Renaming either in the data breaks its lookup.
        if (dynamic_cast<const Weapon*>(item.get()) && item->itemName == loadout.primaryItem) primaryFound = true;
        if (dynamic_cast<const Weapon*>(item.get()) && item->name == loadout.secondaryItem) secondaryFound = true;
    }
    EXPECT_TRUE(primaryFound) << loadout.primaryItem;
    EXPECT_TRUE(secondaryFound) << loadout.secondaryItem;

    std::unique_ptr<Item> m4;
    ASSERT_TRUE(ItemLoader::Load("items/m4.json", m4).ok());
    EXPECT_EQ(m4->type, ItemType::Weapon);  // its editor data says Healing
    std::unique_ptr<Item> missing;
    EXPECT_TRUE(ItemLoader::Load("items/none.json", missing).failed());
    EXPECT_EQ(missing, nullptr);
}

TEST(StartUpInventory, LivesAcrossSceneLoadsWithoutASaveStep) {
    Engine engine;
    const StartUpInventory& builtIn = engine.Record<StartUpInventory>();
    // The defaults are checked before any scene runs, since the lobby below overwrites
    // primaryItem.
    EXPECT_EQ(builtIn.primaryItem, "M4");
    EXPECT_EQ(builtIn.secondaryItem, "EDER22");
    EXPECT_TRUE(builtIn.swatBlue);
    EXPECT_FALSE(builtIn.swatGreen || builtIn.swatBlack || builtIn.swatSnow || builtIn.swatMilitary ||
                 builtIn.swatDesert);

    std::string seenInMission;
    engine.scenes().Register(0, "lobby", [](Engine& e, std::string&) {
        e.Record<StartUpInventory>().primaryItem = "MP5";  // what the loadout button writes
        return true;
    });
    // Index 2 is registered without a 1, so scene indexes may have gaps.
    engine.scenes().Register(2, "mission", [&seenInMission](Engine& e, std::string&) {
        // Read inside the build function, which shows that the lobby's change is already visible
        // while the mission is being set up.
        seenInMission = e.Record<StartUpInventory>().primaryItem;
        return true;
    });
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(0, error));
    engine.LoadScene(2);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(engine.activeSceneIndex(), 2);
    EXPECT_EQ(seenInMission, "MP5");

    // The first engine is still alive here, so a record shared by the whole process would give
    // "MP5".
    Engine freshRun;  // a new start of the app begins from the built-in values
    EXPECT_EQ(freshRun.Record<StartUpInventory>().primaryItem, "M4");
}

}  // namespace
