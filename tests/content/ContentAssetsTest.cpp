// A bad asset stops the test room with exactly one "file: key.path: problem" line and builds
// nothing: each case edits one file of a private copy of the assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "content/LevelLayout.h"
#include "content/SceneTable.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, so a case can put the original back unchanged. A file
// that cannot be opened gives an empty string, which Edit then reports as text it did not find.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The old content is cut off first, so a shorter text leaves no tail behind. The stream closes on
// return, which hands the text to the file before an engine reads it.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Gives each test its own copy of the asset folder and points the asset root at it. The root is
// set through static calls and so is shared by the whole process: an engine made in a test reads
// the edited copy without being told. The copy is made once per test, not per case, so a case that
// edits a file has to write the original back.
class ContentAssets : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/roomclear-content-test-XXXXXX";
        // mkdtemp fills in the X's in place, so the pattern has to be a writable array, and dir
        // points into it. root_ takes its own copy before the array goes out of scope.
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        root_ = dir;
        // The folder exists already, so the content of the default root lands directly in it and
        // asset paths such as weapons/m4.json stay the same. The root is switched only once the
        // copy is complete.
        fs::copy(platform::Assets::DefaultRoot(), root_, fs::copy_options::recursive);
        platform::Assets::SetRoot(root_.string());
    }
    void TearDown() override {
        // The root is moved off the copy before the copy is deleted. The error_code form of
        // remove_all reports a failed removal instead of throwing, so a folder that cannot be
        // removed does not fail the test.
        platform::Assets::SetRoot("");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // Replaces the first `from` in an asset with `to`; fails the test if it is not there.
    void Edit(const std::string& asset, const std::string& from, const std::string& to) {
        std::string text = ReadFile(root_ / asset);
        // The search is on raw text, spaces and line breaks included, so reformatting an asset can
        // break a case. When the text occurs more than once the first place is edited, and the
        // index in the expected path, such as solids[5], depends on that.
        const size_t at = text.find(from);
        // ASSERT returns from Edit alone, not from the calling test. The loop goes on with an
        // unedited file, whose load then succeeds, and so the case fails a second time at its
        // EXPECT_FALSE.
        ASSERT_NE(at, std::string::npos) << asset << " has no " << from;
        text.replace(at, from.size(), to);
        WriteFile(root_ / asset, text);
    }

    fs::path root_;
};

// The baseline for the test room cases: the untouched copy loads, so a refusal there comes from
// the edit and not from the copy or the scene.
TEST_F(ContentAssets, TheShippedAssetsBuildTheRoom) {
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    EXPECT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_NE(engine.FindWithTag("Player"), nullptr);
}

// Runs through the ways an asset can be wrong: type, spelling, range, unknown names, and rules
// that span two files. Each case goes the same way: keep the original, edit, load the test room in
// a new engine, compare the error, put the original back.
TEST_F(ContentAssets, ABadAssetGivesItsOneLineAndBuildsNothing) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;  // the whole error, or its start when it ends in "..."
    };
    // The file named in the line can be another than the edited one. Renaming an event in
    // controllers/pistol_arms.json is reported against weapons/eder22.json, whose gun has 6
    // reloadParts and so nothing for part 7. In the same way ammo.slots of 3 in the player's file
    // is too few because an item carries 4 magazines. The landingClips case moves the old clips to
    // a key "unused" so that the JSON stays well formed; the empty list must be reported, not the
    // unknown key.
    const Case cases[] = {
        {"prefabs/player.json", R"("walkSpeed": 2)", R"("walkSpeed": "fast")",
         "prefabs/player.json: player.walkSpeed: expected a number, got a string"},
        {"prefabs/player.json", R"("peekAngle": 15)", R"("peekAngel": 15)",
         "prefabs/player.json: player.peekAngel: unknown key"},
        {"prefabs/player.json", R"("call": "JumpMobile")", R"("call": "Fly")",
         "prefabs/player.json: hud.buttons[1].call: the player has no operation \"Fly\""},
        {"prefabs/player.json", R"("Default", "Door", "Swat")", R"("Default", "Doors", "Swat")",
         "prefabs/player.json: player.shootableMask[1]: no layer is named \"Doors\" in layers.json"},
        {"prefabs/player.json", R"("landingClips": [)", R"("landingClips": [], "unused": [)",
         "prefabs/player.json: player.landingClips: needs at least one clip"},
        {"prefabs/player.json", R"({"name": "footstep_1", "length": 0.22})", R"({"name": "footstep_1", "length": 0})",
         "prefabs/player.json: player.footStepClips[0].length: must be at least 0.01, got 0"},
        {"weapons/m4.json", R"("maxDamage")", R"("maxDamge")", "weapons/m4.json: gun.maxDamge: unknown key"},
        {"weapons/m4.json", R"("weaponType": "gun")", R"("weaponType": "rifle")",
         "weapons/m4.json: gun.weaponType: must be one of ..."},
        {"weapons/m4.json", R"("items/m4.json")", R"("items/syringe.json")",
         "weapons/m4.json: item: must name a Weapon record, \"items/syringe.json\" is another kind of item"},
        {"weapons/m4.json", R"("items/m4.json")", R"("../items/m4.json")", "../items/m4.json: (file): ..."},
        {"items/m4.json", R"("itemName": "M4")", R"("itemName": 4)",
         "items/m4.json: itemName: expected a string, got a number"},
        {"controllers/legs.json", R"("kick": {"type": "bool"})", R"("kick": {"type": "boolean"})",
         "controllers/legs.json: parameters.kick.type: must be one of ..."},
        {"controllers/rifle_arms.json", R"("layers")", R"("layer")",
         "controllers/rifle_arms.json: layers: missing required key"},
        // What the kit's rules need of each profile.
        {"controllers/pistol_arms.json", "QuickReloadPart6Parent", "QuickReloadPart7Parent",
         "weapons/eder22.json: armsController: state \"emptyReload\" raises QuickReloadPart7Parent but the gun has 6 reloadParts"},
        {"weapons/m4.json", R"("magazineSize": 30)", R"("magazineSize": 0)",
         "weapons/m4.json: gun.magazineSize: a magazine-fed item needs at least 1"},
        {"weapons/m4.json", R"("noOfmags": 4)", R"("noOfmags": 1)",
         "weapons/m4.json: gun.noOfmags: a magazine-fed gun carries at least 2, or it could never reload"},
        {"weapons/syringe.json", R"("noOfmags": 1)", R"("noOfmags": 0)",
         "weapons/syringe.json: gun.noOfmags: must be at least 1 (every round reads the current magazine)"},
        {"weapons/fbs.json", R"("shotgunMode": true)", R"("shotgunMode": false)",
         "weapons/fbs.json: gun.shotgunMode: a shell-fed gun sets it, so the start-up display shows its shells"},
        {"weapons/m16.json", R"("unEquipDuration": 0.4)", R"("unEquipDuration": 0.2)",
         "weapons/m16.json: gun.unEquipDuration: must outlast a pull's rounds ..."},
        {"prefabs/player.json", R"("slots": 6)", R"("slots": 3)",
         "prefabs/player.json: hud: ammo.slots is 3, but an item carries 4 magazines"},
        {"levels/testroom.json", R"("kind": "ramp")", R"("kind": "slide")",
         "levels/testroom.json: solids[5].kind: must be one of ..."},
        {"levels/testroom.json", R"("size": [2, 0.2, 1.2])", R"("size": [2, 0, 1.2])",
         "levels/testroom.json: solids[7].size[1]: must be at least 0.01, got 0"},
        {"levels/testroom.json", R"("name": "CrateB")", R"("name": "CrateA")",
         "levels/testroom.json: solids[9].name: another solid is named \"CrateA\""},
        {"levels/testroom.json", R"("playerStart")", R"("playerBegin")",
         "levels/testroom.json: playerStart: missing required key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + ": " + c.to);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);

        // A new engine per case starts with no objects, so the count checked below belongs to this
        // load alone.
        platform::Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        const std::string line = c.line;
        // A line ending in "..." is compared as a prefix. "weapons/m4.json: gun.weaponType: must
        // be one of ..." loses its last three characters, and the error must start with what is
        // left, trailing space included; the list of allowed words may then change freely. rfind
        // with position 0 looks at the start alone.
        if (line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0)
            EXPECT_EQ(error.rfind(line.substr(0, line.size() - 3), 0), 0u) << error;
        else
            EXPECT_EQ(error, line);
        EXPECT_EQ(engine.objectCount(), 0u) << "a bad asset must leave nothing half-built";

        // Without this the next case on the same file would meet the earlier mistake as well:
        // "walkSpeed": "fast" would still be in player.json when peekAngle is misspelled.
        WriteFile(root_ / c.asset, original);
    }
}

// The doors' files: what the door's motions and sounds need, the placements and the walls they
// cut, and the interaction button's bindings.
TEST_F(ContentAssets, ABadDoorAssetGivesItsOneLine) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;
    };
    // Two limits meet on halfYRot: it must lie above 0 and below fullYRot. The shipped fullYRot is
    // 90, so 90 passes the first check and fails the second, while 0 fails the first. Solids and
    // doors share one set of names, so neither may take a name the other uses. The first case
    // drops the fourth clip, and its text holds a line break and indentation that must match the
    // file exactly.
    const Case cases[] = {
        {"prefabs/door.json", R"(0.4},
      {"name": "door_breach_impact", "length": 0.5})", "0.4}",
         "prefabs/door.json: door.clips: needs 4 clips: opening, closing, locked, breach"},
        {"prefabs/door.json", R"("halfOpenDuration": 0.35)", R"("halfOpenDuration": 0)",
         "prefabs/door.json: door.halfOpenDuration: must be a finite number above 0"},
        // JSON holds no infinity: the file itself is refused.
        {"prefabs/door.json", R"("aiBreachDuration": 0.25)", R"("aiBreachDuration": 1e999)",
         "prefabs/door.json: (file): number overflow ..."},
        {"prefabs/door.json", R"("fullYRot": 90)", R"("fullYRot": 95)",
         "prefabs/door.json: door.fullYRot: must be at most 90, got 95"},
        {"prefabs/door.json", R"("halfYRot": 15)", R"("halfYRot": 0)",
         "prefabs/door.json: door.halfYRot: must be above 0 and at most 90"},
        {"prefabs/door.json", R"("halfYRot": 15)", R"("halfYRot": 90)",
         "prefabs/door.json: door.halfYRot: must be below fullYRot"},
        {"prefabs/door.json", R"("interactionType": "Hold")", R"("interactionType": "Normal")",
         "prefabs/door.json: udc.interactionType: must be Hold"},
        {"levels/testroom-doors.json", R"("doorAxis": "x")", R"("doorAxis": "y")",
         "levels/testroom-doors.json: doors[2].doorAxis: must be x or z (the leaf swings about the vertical)"},
        {"levels/testroom-doors.json", R"(["WallNorth"])", R"(["WallNorthX"])",
         "levels/testroom-doors.json: replaces[0]: the level has no solid named \"WallNorthX\""},
        {"levels/testroom-doors.json", R"("name": "DoorLocked")", R"("name": "DoorPlain")",
         "levels/testroom-doors.json: doors[1].name: another solid or door is named \"DoorPlain\""},
        {"levels/testroom-doors.json", R"("name": "AnnexFloor")", R"("name": "Ramp")",
         "levels/testroom-doors.json: solids[5].name: another solid or door is named \"Ramp\""},
        {"levels/testroom-doors.json", R"("material": "tiles")", R"("material": "marble")",
         "levels/testroom-doors.json: solids[5].material: no material is named \"marble\" in the level's materials"},
        {"levels/testroom-doors.json", R"("rooms": ["AnnexEast"]})", R"("rooms": ["Kitchen"]})",
         "levels/testroom-doors.json: solids[7].rooms[0]: no room is named \"Kitchen\" in the level's rooms"},
        {"levels/testroom-doors.json", R"("isLocked": true, "material": "oak")", R"("isLocked": true, "material": "teak")",
         "levels/testroom-doors.json: doors[1].material: no material is named \"teak\" in the level's materials"},
        {"prefabs/player.json", R"("press": "WarnMobile")", R"("press": "Shout")",
         "prefabs/player.json: hud.buttons[6].press: the HandleInteraction has no operation \"Shout\""},
        {"prefabs/player.json", R"("mask": ["Default", "Door", "Interactable"])",
         R"("mask": ["Default", "Doors", "Interactable"])",
         "prefabs/player.json: interaction.mask[1]: no layer is named \"Doors\" in layers.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + ": " + c.to);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);
        platform::Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        // The test room reads the door prefab and testroom-doors.json during its load, so a
        // mistake in either stops the whole scene, not just the doors.
        EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error));
        const std::string line = c.line;
        if (line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0)
            EXPECT_EQ(error.rfind(line.substr(0, line.size() - 3), 0), 0u) << error;
        else
            EXPECT_EQ(error, line);
        EXPECT_EQ(engine.objectCount(), 0u) << "a bad asset must leave nothing half-built";
        WriteFile(root_ / c.asset, original);
    }
}

// Each kind of check a field table makes, on the shipped prefab and weapon, with the path of
// the value in its file.
TEST_F(ContentAssets, EachLimitOfAFieldTableIsRefusedWithItsPath) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;
    };
    // A value is refused, not repaired: 30.5 rounds for a magazine is not cut to 30, and a
    // repeated walkSpeed does not let the later 3 win over the 2. The path goes down to the nested
    // value, as in player.shakeParams.roughness, and for an array of the wrong length it names the
    // array itself.
    const Case cases[] = {
        {"prefabs/player.json", R"("walkSpeed": 2)", R"("walkSpeed": -1)",
         "prefabs/player.json: player.walkSpeed: must be at least 0, got -1"},
        {"prefabs/player.json", R"("peekAngle": 15)", R"("peekAngle": 90)",
         "prefabs/player.json: player.peekAngle: must be at most 89, got 90"},
        {"prefabs/player.json", R"("isCrouching": false)", R"("isCrouching": 0)",
         "prefabs/player.json: player.isCrouching: expected a bool, got a number"},
        {"prefabs/player.json", R"("walkSpeed": 2)", R"("walkSpeed": 2, "walkSpeed": 3)",
         "prefabs/player.json: player.walkSpeed: duplicate key"},
        {"prefabs/player.json", R"("roughness": 0.6)", R"("roughness": 1.5)",
         "prefabs/player.json: player.shakeParams.roughness: must be at most 1, got 1.5"},
        {"prefabs/player.json", R"("slopeLimit": 45)", R"("slopeLimt": 45)",
         "prefabs/player.json: controller.slopeLimt: unknown key"},
        {"prefabs/player.json", R"("farClipPlane": 200)", R"("farClipPlane": 0.05)",
         "prefabs/player.json: camera.farClipPlane: must be at least 1, got 0.05"},
        {"weapons/m4.json", R"("magazineSize": 30)", R"("magazineSize": 30.5)",
         "weapons/m4.json: gun.magazineSize: expected an integer, got 30.5"},
        {"weapons/m4.json", R"("weaponRangeMax": 60)", R"("weaponRangeMax": 10)",
         "weapons/m4.json: gun.weaponRangeMax: must be above weaponRangeMin"},
        {"weapons/m4.json", R"("muzzle": [0, 0.01, 0.34])", R"("muzzle": [0, 0.01])",
         "weapons/m4.json: model.muzzle: expected an array of 3 numbers, got an array of 2"},
        {"levels/testroom.json", R"("smoothness": 0.4)", R"("smoothness": 1.4)",
         "levels/testroom.json: effects.vignette.smoothness: must be at most 1, got 1.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + ": " + c.to);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);

        platform::Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error));
        // Compared in full: this loop has no prefix form, so a line ending in "..." would be taken
        // literally here.
        EXPECT_EQ(error, c.line);
        EXPECT_EQ(engine.objectCount(), 0u);

        WriteFile(root_ / c.asset, original);
    }
}

// A gun the firing rules cannot work with: no magazine to read, no span between the ranges,
// trigger or burst waits that never pass, a shell-fed gun set to fire automatically.
TEST_F(ContentAssets, AGunTheShotsCannotFireIsRefused) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;
    };
    // Some of these rules look at two fields. weaponRangeMax is held against weaponRangeMin, so 15
    // is refused for leaving no span, not for being too small by itself. allowdToShoot must be
    // false when realisticReload is false in the same gun; the shipped shotgun has it so, and
    // turning on allowdToShoot alone is enough to break the rule.
    const Case cases[] = {
        {"weapons/m4.json", R"("noOfmags": 4)", R"("noOfmags": 0)",
         "weapons/m4.json: gun.noOfmags: must be at least 1 (every round reads the current magazine)"},
        {"weapons/m4.json", R"("weaponRangeMax": 60)", R"("weaponRangeMax": 15)",
         "weapons/m4.json: gun.weaponRangeMax: must be above weaponRangeMin"},
        {"weapons/m4.json", R"("timeBetweenShots": 0.08)", R"("timeBetweenShots": 0)",
         "weapons/m4.json: gun.timeBetweenShots: must be above 0"},
        {"weapons/m4.json", R"("timeBetweenNextShot": 0.08)", R"("timeBetweenNextShot": 0)",
         "weapons/m4.json: gun.timeBetweenNextShot: must be above 0"},
        {"weapons/breaching_shotgun.json", R"("allowdToShoot": false)", R"("allowdToShoot": true)",
         "weapons/breaching_shotgun.json: gun.allowdToShoot: must be false for a shell-fed gun (realisticReload false)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + ": " + c.to);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);

        platform::Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error));
        EXPECT_EQ(error, c.line);
        // The count is read after the failed load returns, so it shows what the load left behind,
        // not the order in which it checked and built.
        EXPECT_EQ(engine.objectCount(), 0u);

        WriteFile(root_ / c.asset, original);
    }
}

// Every solid becomes a drawn object with a collider, and its name is checked against every
// other: a level of a few hundred thousand boxes once loaded for minutes. Up to the limit a
// level reads; one more is refused before any solid is read.
TEST(LevelLimits, ALevelOfTooManySolidsIsRefused) {
    // Writes a level with the given number of solids. The boxes share one place and size, and
    // differ in name (s0, s1 and so on) because a repeated name is an error of its own. The comma
    // goes before each box but the first, which keeps the JSON valid.
    const auto level = [](int solids) {
        std::string text = R"({"name": "big", "sun": {"rotation": [50, 0, 0]}, "playerStart": {"position": [0, 0, 0]},
                              "solids": [)";
        for (int i = 0; i < solids; ++i)
            text += std::string(i > 0 ? "," : "") + R"({"name": "s)" + std::to_string(i) +
                    R"(", "kind": "box", "position": [0, 0, 0], "size": [1, 1, 1]})";
        return text + "]}";
    };
    content::LevelLayout out;
    // The text comes from memory, so no asset copy is needed; the second argument is the file name
    // that error lines start with. Exactly kMaxSolids must pass, which fixes the limit as
    // inclusive.
    EXPECT_TRUE(content::LevelLayout::Read(
                    platform::AssetReader::FromString(level(content::LevelLayout::kMaxSolids), "levels/big.json"), out)
                    .ok());
    EXPECT_EQ(out.solids.size(), static_cast<size_t>(content::LevelLayout::kMaxSolids));
    // The expected text spells out 4097 and 4096, so a change of kMaxSolids has to be made here
    // too.
    EXPECT_EQ(content::LevelLayout::Read(
                  platform::AssetReader::FromString(level(content::LevelLayout::kMaxSolids + 1), "levels/big.json"), out)
                  .message,
              "levels/big.json: solids: has 4097 solids, more than the 4096 a level may have");
}

}  // namespace

namespace {

// Adds nothing of its own; it takes over the asset copy and Edit and gives the suspect cases a
// suite name. ContentAssets is visible here because unnamed namespaces in one source file are the
// same namespace.
class SuspectAssets : public ContentAssets {};

TEST_F(SuspectAssets, ABadSuspectAssetGivesItsOneLine) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;
    };
    // The ragdoll is matched to the body by position as well as by name: it needs one entry for
    // each of the 11 bones, and entry 1 must be the body's bone 1, the torso. Parents must stand
    // earlier in the body's list; body[1] has just body[0] before it, so "head" is refused there.
    // A suspect's doors are names looked up in testroom-doors.json, so renaming a door there
    // breaks the suspects' file.
    const Case cases[] = {
        {"prefabs/suspect.json", R"(, "bodyCollider": {"hostile": true, "eAi": "root"}})", "}",
         "prefabs/suspect.json: body[0].bodyCollider: missing required key"},
        {"prefabs/suspect.json", R"({"hostile": true, "eAi": "root"})", R"({"hostile": true})",
         "prefabs/suspect.json: body[0].bodyCollider.eAi: missing required key"},
        {"prefabs/suspect.json", R"(,
    {"bone": "rightShin", "mass": 3, "swing": 70, "twist": 5})", "",
         "prefabs/suspect.json: ragdoll: lists 10 bones, the body has 11"},
        {"prefabs/suspect.json", R"({"bone": "torso")", R"({"bone": "head")",
         "prefabs/suspect.json: ragdoll[1].bone: must be \"torso\", the body's bone 1"},
        {"prefabs/suspect.json", R"("layerName": "Player")", R"("layerName": "Players")",
         "prefabs/suspect.json: targeting.layerName: no layer is named \"Players\""},
        {"prefabs/suspect.json", R"("viewDistance": 18)", R"("viewDistance": 0)",
         "prefabs/suspect.json: sensor.viewDistance: must be above 0"},
        {"prefabs/suspect.json", R"("fov": 60)", R"("fov": 0)", "prefabs/suspect.json: sensor.fov: must be above 0"},
        {"prefabs/suspect.json", R"("memorySpan": 3)", R"("memorySpan": 0)",
         "prefabs/suspect.json: targeting.memorySpan: must be above 0"},
        {"prefabs/suspect.json", R"("parent": "hips")", R"("parent": "head")",
         "prefabs/suspect.json: body[1].parent: names no earlier part (\"head\"); parents come first"},
        {"levels/testroom-suspects.json", R"(["DoorPlain", "DoorTurned"])", R"(["DoorPlain", "DoorTwisted"])",
         "levels/testroom-suspects.json: suspects[0].doors[1]: names no door of levels/testroom-doors.json (\"DoorTwisted\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + ": " + c.to);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);
        platform::Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error));
        EXPECT_EQ(error, c.line);
        EXPECT_EQ(engine.objectCount(), 0u) << "a bad asset must leave nothing half-built";
        WriteFile(root_ / c.asset, original);
    }
}

}  // namespace

// The people's and the bomb's files: clip lists that are drawn from, a civilian's health,
// presses that must not be holds, a bomb and bomb mode that need each other, and a grenade
// whose targets would block their own lines. Loaded as the bomb room, which reads them all.
TEST_F(ContentAssets, ABadPeopleOrBombAssetGivesItsOneLine) {
    struct Case {
        const char* asset;
        const char* from;
        const char* to;
        const char* line;
    };
    // The bomb and bomb mode are refused one without the other, and bomb mode also needs a point
    // to put the bomb. A civilian's health has a floor of 0.001, so 0 is out. For the grenade,
    // adding Door to enemyLayer is enough: obstructionMask holds that layer too, and a target on a
    // blocking layer would stop the very line that looks for it.
    const Case cases[] = {
        {"prefabs/civilian.json", R"("health": 100)", R"("health": 0)",
         "prefabs/civilian.json: hostage.health: must be at least 0.001, got 0"},
        {"prefabs/civilian.json", R"("hostagePleaseClips": [{"line": "civilian_please_dont_shoot"}, {"line": "civilian_please_help"}])",
         R"("hostagePleaseClips": [])", "prefabs/civilian.json: hostage.hostagePleaseClips: ..."},
        {"prefabs/civilian.json", R"("interactionMessage": "Arrest",)", R"("interactionMessage": "Arrest", "interactionType": "Hold",)",
         "prefabs/civilian.json: arrest.interactionType: must be Normal: the box acts on a press, not a hold"},
        {"prefabs/civilian.json", R"("hAi": "root")", R"("hAi": "torso")", "prefabs/civilian.json: body[0].bodyCollider.hAi: ..."},
        {"prefabs/suspect.json", R"("interactionMessage": "Report",)", R"("interactionMessage": "Report", "interactionType": "Hold",)",
         "prefabs/suspect.json: report.interactionType: must be Normal: the box acts on a press, not a hold"},
        {"prefabs/radio.json", R"("radioClips": [{"line": "radio_copy_that"}, {"line": "radio_roger"}])",
         R"("radioClips": [])", "prefabs/radio.json: clips.radioClips: ..."},
        {"prefabs/radio.json", R"("hostileKilledClips": [{"line": "radio_suspect_down"}, {"line": "radio_suspect_neutralised"}])",
         R"("hostileKilledClips": [])", "prefabs/radio.json: clips.hostileKilledClips: needs at least one clip: a report draws from it"},
        {"levels/testroom-bomb.json", R"("bombMode": true)", R"("bombMode": false)",
         "levels/testroom-bomb.json: bombMode: must be true with a bomb: it would go off in a mission that does not wait for it"},
        {"levels/testroom-bomb.json", R"("bomb": "prefabs/bomb.json",)", "", "levels/testroom-bomb.json: bomb: bomb mode needs a bomb"},
        {"levels/testroom-bomb.json", R"("points": [[-2.2, 0, 10.6], [2.6, 0, 6.9], [-7.4, 0, -5.4]])", R"("points": [])",
         "levels/testroom-bomb.json: points: bomb mode needs at least one bomb point"},
        {"prefabs/bomb.json", R"("interactionMessage": "Defuse",)", R"("interactionMessage": "Defuse", "interactionType": "Hold",)",
         "prefabs/bomb.json: c4.interactionType: must be Normal: the bomb is defused by a press, not a hold"},
        {"prefabs/grenades.json", R"("enemyLayer": ["Enemy", "Civilian"])", R"("enemyLayer": ["Enemy", "Civilian", "Door"])",
         "prefabs/grenades.json: flash.explosion.enemyLayer: shares a layer with obstructionMask: a character would hide itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + ": " + c.to);
        const std::string original = ReadFile(root_ / c.asset);
        Edit(c.asset, c.from, c.to);

        platform::Engine engine;
        content::SceneTable::RegisterAll(engine.scenes());
        std::string error;
        EXPECT_FALSE(engine.LoadSceneNow(content::SceneTable::kBombRoom, error));
        // Checked apart from the text below, because a prefix match alone would let a second line
        // through.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        const std::string line = c.line;
        if (line.size() > 3 && line.compare(line.size() - 3, 3, "...") == 0)
            EXPECT_EQ(error.rfind(line.substr(0, line.size() - 3), 0), 0u) << error;
        else
            EXPECT_EQ(error, line);
        EXPECT_EQ(engine.objectCount(), 0u) << "a bad asset must leave nothing half-built";

        // Several cases in a row edit testroom-bomb.json. Left with bombMode false, the file would
        // no longer break the rule that bomb mode needs a bomb, which the next case is there to
        // show.
        WriteFile(root_ / c.asset, original);
    }
}
