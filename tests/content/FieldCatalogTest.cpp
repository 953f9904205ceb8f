// The field tables against what the game ships: every editor value of the shipped prefab and
// weapons is a table field, and docs/fields.md is exactly what the tables print.
#include "content/FieldCatalog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content/PlayerPrefab.h"
#include "content/WeaponProfile.h"
#include "lobby/Ads.h"
#include "lobby/CustomizeSwat.h"
#include "lobby/InterstitialAds.h"
#include "lobby/PlayerLobby.h"
#include "lobby/RewardedAds.h"
#include "platform/assets/Assets.h"
#include "platform/render/ColorGradingSettings.h"
#include "platform/render/GrainSettings.h"
#include "platform/render/VignetteSettings.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using platform::FieldTable;

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison with
// docs/fields.md relies on. A file that can't be opened reads as an empty string, not an error, so
// callers notice it later: parse throws on empty text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name is relative to the default asset root. Malformed JSON throws, which fails the calling
// test.
nlohmann::ordered_json ReadAsset(const std::string& name) {
    return nlohmann::ordered_json::parse(ReadFile(fs::path(platform::Assets::DefaultRoot()) / name));
}

// Every key of object is a field of table, or one of the keys content reads itself; a nested
// object field's keys are checked against its own table.
void ExpectAllKeysInTable(const nlohmann::ordered_json& object, const FieldTable& table, const std::string& where,
                          const std::set<std::string>& contentKeys = {}) {
    // ASSERT leaves only this call, so the caller goes on to its next section.
    ASSERT_TRUE(object.is_object()) << where;
    for (const auto& item : object.items()) {
        // The exemption holds at this level only: the recursive call below passes no contentKeys,
        // so a nested object must match its table completely.
        if (contentKeys.count(item.key()) > 0) continue;
        const FieldTable::Field* field = table.Find(item.key());
        // EXPECT rather than ASSERT, so one run reports every unknown key; that is why the next
        // line has to test field for null again.
        EXPECT_NE(field, nullptr) << where << "." << item.key() << " is read past the " << table.className() << " table";
        if (field && field->nested) ExpectAllKeysInTable(item.value(), field->nested(), where + "." + item.key());
    }
}

TEST(FieldCatalog, EveryEditorValueOfTheShippedAssetsIsATableField) {
    // Being const, this object can't gain a missing key through [], so every section named below
    // must exist in the asset.
    const nlohmann::ordered_json player = ReadAsset("prefabs/player.json");
    ExpectAllKeysInTable(player["player"], Player::Fields(), "player");
    ExpectAllKeysInTable(player["controller"], content::PlayerPrefab::Mover::Fields(), "controller");
    ExpectAllKeysInTable(player["camera"], content::PlayerPrefab::Lens::Fields(), "camera");
    // "controller" inside legs has no entry in the Legs table and is exempted by name; the
    // top-level "controller" above is a separate section, checked against Mover.
    ExpectAllKeysInTable(player["legs"], content::PlayerPrefab::Legs::Fields(), "legs", {"controller"});
    ExpectAllKeysInTable(player["head"], content::PlayerPrefab::Head::Fields(), "head");
    ExpectAllKeysInTable(player["sounds"], content::PlayerPrefab::Sounds::Fields(), "sounds");

    // With an empty list the loop below would pass without checking a single weapon.
    ASSERT_FALSE(player["weapons"].empty());
    for (const auto& name : player["weapons"]) {
        const nlohmann::ordered_json weapon = ReadAsset(name.get<std::string>());
        ExpectAllKeysInTable(weapon["gun"], Gun::Fields(), name.get<std::string>() + " gun");
        ExpectAllKeysInTable(weapon["model"], content::WeaponProfile::Model::Fields(), name.get<std::string>() + " model");
    }

    // Copied by value, because the parsed document is a temporary that ends with this statement.
    const nlohmann::ordered_json effects = ReadAsset("levels/testroom.json")["effects"];
    ExpectAllKeysInTable(effects["vignette"], platform::VignetteSettings::Fields(), "effects.vignette");
    ExpectAllKeysInTable(effects["colorGrading"], platform::ColorGradingSettings::Fields(), "effects.colorGrading");
    ExpectAllKeysInTable(effects["grain"], platform::GrainSettings::Fields(), "effects.grain");
}

TEST(FieldCatalog, TheLobbyAssetsEditorValuesAreTableFieldsToo) {
    const nlohmann::ordered_json walker = ReadAsset("prefabs/walker.json");
    ExpectAllKeysInTable(walker["walker"], PlayerLobby::Fields(), "walker");
    // The walker shares the Mover and Lens tables with the player prefab, so a field renamed there
    // must be renamed in both assets.
    ExpectAllKeysInTable(walker["controller"], content::PlayerPrefab::Mover::Fields(), "walker controller");
    ExpectAllKeysInTable(walker["camera"], content::PlayerPrefab::Lens::Fields(), "walker camera");
    for (const char* scene : {"scenes/lobby.json", "scenes/loadout.json"}) {
        const nlohmann::ordered_json s = ReadAsset(scene);
        ExpectAllKeysInTable(s["ads"], Ads::Fields(), std::string(scene) + " ads");
        ExpectAllKeysInTable(s["rewarded"], RewardedAds::Fields(), std::string(scene) + " rewarded");
    }
    // Indexing the non-const temporary turns a missing section into null, which then fails the
    // is_object check.
    ExpectAllKeysInTable(ReadAsset("scenes/lobby.json")["interstitial"], InterstitialAds::Fields(), "interstitial");
    ExpectAllKeysInTable(ReadAsset("scenes/loadout.json")["customize"], CustomizeSwat::Fields(), "customize");
}

TEST(FieldCatalog, NamesEachFieldOnceAndListsEveryNestedTable) {
    const auto& tables = content::FieldCatalog::Tables();
    // Tables are compared by address, so nested() must return the very object that Tables() lists,
    // not an equal copy.
    const std::set<const FieldTable*> listed(tables.begin(), tables.end());
    for (const FieldTable* table : tables) {
        // A fresh set for each table: two tables may share a field name, one table may not repeat
        // it.
        std::set<std::string> names;
        for (const FieldTable::Field& field : table->fields()) {
            EXPECT_TRUE(names.insert(field.name).second) << table->className() << "." << field.name << " twice";
            if (field.nested) {
                // Checking direct children is enough. If A nests B and B nests C, B has to be
                // listed, so its own turn in the loop checks C.
                EXPECT_EQ(listed.count(&field.nested()), 1u) << field.nested().className();
            }
        }
    }
}

TEST(FieldCatalog, TheCommittedReferenceIsWhatTheExecutablePrints) {
    const std::string committed = ReadFile(fs::path(ROOMCLEAR_TEST_DIR) / ".." / "docs" / "fields.md");
    EXPECT_EQ(committed, content::FieldCatalog::Describe())
        << "docs/fields.md is out of date: regenerate it with roomclear --describe-fields > docs/fields.md";

    const testsupport::TempDir data;
    // The check above calls Describe in this process; this one runs the executable, so any extra
    // text in its captured output fails too.
    const testsupport::GameRun run = testsupport::RunGame("--describe-fields", data.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, committed);
}

}  // namespace
