// The level checks on the test house (built once for the suite), a table of broken copies of it,
// the loaders' part, and the top-down preview through the executable.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/DoorLayout.h"
#include "content/DoorPrefab.h"
#include "content/LevelCheck.h"
#include "content/LevelLayout.h"
#include "content/LevelPreview.h"
#include "content/Primitives.h"
#include "content/SceneTable.h"
#include "content/TestHouseScene.h"
#include "foundation/Tags.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "foundation/Weapon.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "squad/PositionHolder.h"
#include "support/GameProcess.h"

namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

// The level is read on the first call and kept for the whole run. A load failure is recorded in
// whichever test calls first, and later calls get the same level without a second report. EXPECT
// is used because gtest's ASSERT can't stand in a function that returns a value.
const content::SceneTable::Level& House() {
    static const content::SceneTable::Level house = [] {
        content::SceneTable::Level level;
        platform::AssetError problem;
        EXPECT_TRUE(content::SceneTable::LevelOf(content::SceneTable::kTestHouse, level, problem)) << problem.message;
        return level;
    }();
    return house;
}

// No lines give an empty string, which the check after each undo relies on.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// All tests of the suite share one engine, as loading and baking the house for each would be
// repeated work. The price is that a test must put back whatever it changes, or the tests after it
// see a broken house.
class LevelCheckTest : public testing::Test {
protected:
    // The layers are loaded before the engine and its scene, and each step is fatal, since the
    // next one builds on it.
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::LayerMask::Load().ok());
        engine_ = new platform::Engine;
        ASSERT_TRUE(content::SceneTable::RegisterAll(engine_->scenes()).ok());
        std::string error;
        ASSERT_TRUE(engine_->LoadSceneNow(content::SceneTable::kTestHouse, error)) << error;
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }

    static std::vector<std::string> Check() { return content::LevelCheck::Run(*engine_, House()); }
    // The path is relative to the door's own root, with a slash for each level down. The door must
    // be active to be found by the engine's search.
    static Transform& Piece(const std::string& door, const std::string& path) {
        Transform* t = engine_->Find(door)->transform().Find(path);
        EXPECT_NE(t, nullptr) << door << "/" << path;
        return *t;
    }
    // Boxes that were added, moved or switched off since the last step reach physics first, so
    // that the bake doesn't work on stale positions. The ASSERT leaves this function only; the
    // caller carries on.
    static void Rebake() {
        platform::Physics::SyncTransforms();
        ASSERT_TRUE(platform::Navigation::Of(*engine_).Bake());
    }

    static platform::Engine* engine_;
};

platform::Engine* LevelCheckTest::engine_ = nullptr;

// Besides the empty fault list, the summary's counts are pinned, so a check that passed because it
// had found no doors or points would still fail here.
TEST_F(LevelCheckTest, TheTestHousePasses) {
    const std::vector<std::string> faults = Check();
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    EXPECT_NE(content::LevelCheck::Summary(*engine_).find("17 doors, 12 regions of mesh, 17 links, 44 spawn points"),
              std::string::npos)
        << content::LevelCheck::Summary(*engine_);
}

// Each edit breaks one rule of a sound house; the check names it on its line, and once the edit
// is undone the house passes again.
TEST_F(LevelCheckTest, EachBrokenRuleIsRefusedWithItsOwnLine) {
    // The expected text is looked for as a part of the joined faults, so an edit may cause further
    // lines as well. Edits that alter the shape of the mesh set rebake; the others are checked
    // against the mesh as it stands.
    struct Case {
        const char* expected;
        std::function<std::function<void()>()> edit;  // returns the undo
        bool rebake = false;
    };
    // Works in two stages. Calling move only remembers the piece and its new place; the function
    // it returns makes the change when the case runs and hands back the undo. So building the
    // table changes nothing, and the old position is read just before it is overwritten.
    auto move = [](Transform& t, Vector3 local) {
        return [&t, local]() -> std::function<void()> {
            const Vector3 was = t.localPosition;
            t.localPosition = local;
            return [&t, was] { t.localPosition = was; };
        };
    };
    // The old tag is copied into a string of its own, since the tag it came from is overwritten on
    // the next line.
    auto retag = [](Transform& t) {
        return [&t]() -> std::function<void()> {
            const std::string was = t.gameObject().tag.str();
            t.gameObject().tag = "Untagged";
            return [&t, was] { t.gameObject().tag = was; };
        };
    };
    // A solid box of the level, a navmesh obstacle as furniture and walls are.
    auto add = [](const char* name, Vector3 at, Vector3 size) {
        // The position is the box's centre: the Partition cases below, 6 m long at x 3, reach from
        // x 0 to 6 and cut the first room in two. The undo switches the box off and leaves it in
        // the scene, so both Partition cases leave an inactive box behind.
        return [=]() -> std::function<void()> {
            GameObject* box = content::Primitives::Box(name, nullptr, at, {}, size, platform::Color::white(), true);
            // Takes effect at the next bake only. Beam and Jamb are added without one, so the mesh
            // doesn't know them and the check has to meet them as solid boxes.
            box->AddComponent<platform::NavMeshSource>()->walkable = false;
            return [box] { box->SetActive(false); };
        };
    };
    PositionHolder* holder2 = Piece("DoorX10", "frame/positionHolder2").gameObject().GetComponent<PositionHolder>();
    PositionHolder* holder1 = Piece("DoorX10", "frame/positionHolder1").gameObject().GetComponent<PositionHolder>();
    platform::NavMeshLink* link = Piece("DoorX10", "frame/doorway").gameObject().GetComponent<platform::NavMeshLink>();
    Transform& volume = Piece("DoorX10", "frame/positive");
    Player* player = engine_->FindWithTag(Tags::Player)->GetComponent<Player>();
    // The first point of the first area, which the faults call areas[0].points[0].
    Transform& spawn = *engine_->Find("SpawnAreas")->transform().GetChild(0)->GetChild(0);

    // The moves are given in local space and the faults print world space. For the pieces of
    // DoorX10 a local (x, y, z) lands at (6 + z, y, 3 - x): b1Position moved to (0.9, 1.0, 1.8) is
    // reported at (7.80, 1.00, 2.10), and dPosition moved to (-3.6, 0, 1.4) at (7.40, 0.00, 6.60).
    // Changing a move means working out the coordinates in its expected text again.
    const Case cases[] = {
        {"levels/testhouse-doors.json: doors[0]: DoorX10 has 0 side volumes tagged \"positive\", not one",
         retag(volume)},
        {"levels/testhouse-doors.json: doors[0]: DoorX10 has no entrance box", retag(Piece("DoorX10", "frame/entrance"))},
        {"levels/testhouse-doors.json: doors[0]: DoorX10 has 0 doorway links, not one",
         [&]() -> std::function<void()> {
             link->SetEnabled(false);
             return [&] { link->SetEnabled(true); };
         }},
        {"levels/testhouse-doors.json: doors[0].positionHolder2.cPosition: is missing",
         [&]() -> std::function<void()> {
             // The reference is kept by value, because the undo runs after this function has
             // returned.
             platform::Ref<Transform> was = holder2->cPosition;
             holder2->cPosition = nullptr;
             return [&, was] { holder2->cPosition = was; };
         }},
        {"levels/testhouse-doors.json: doors[0].positionHolder1.Neighbour: is not the door's other set",
         [&]() -> std::function<void()> {
             // The set is pointed at itself, so the reference isn't empty and only the test for
             // the right partner can catch it. The undo writes holder2, the proper partner,
             // without having saved it.
             holder1->Neighbour = holder1;
             return [&] { holder1->Neighbour = holder2; };
         }},
        {"doors[0].doorway: the link's ends lie on one side of the door", [&]() -> std::function<void()> {
             const Vector3 was = link->endPoint;
             // A negative z puts this end on the same side as the link's other one, so the link no
             // longer crosses the door.
             link->endPoint = {0.0f, 0.0f, -1.5f};
             return [&, was] { link->endPoint = was; };
         }},
        {"doors[0].positionHolder2.b1Position: at (7.80, 1.00, 2.10) lies off the navigation mesh",
         move(*holder2->b1Position, {0.9f, 1.0f, 1.8f})},
        {"doors[0].positionHolder2.dPosition: at (7.40, 0.00, 6.60) lies in another room than the doorway's end on its side",
         move(*holder2->dPosition, {-3.6f, 0.0f, 1.4f})},
        {"doors[0].positionHolder2.dPosition: at (7.40, 0.00, 1.85) lies outside the \"negative\" side volume of its side",
         move(*holder2->dPosition, {1.15f, 0.0f, 1.4f})},
        {"doors[0].positionHolder1.bPosition: at (5.40, 0.00, 3.00) lies in the leaf's swing",
         move(*holder1->bPosition, {0.0f, 0.0f, -0.6f})},
        {"doors[0].positionHolder2.a1Position: lies 0.60 m from b1Position, closer than the 0.9 m two officers need",
         move(*holder2->b1Position, {-0.3f, 0.0f, 1.8f})},
        {"side volume overlaps doors[0] (DoorX10)'s \"positive\" one",
         [&]() -> std::function<void()> {
             auto* box = volume.gameObject().GetComponent<platform::BoxCollider>();
             const Vector3 was = box->size;
             // Grown along the floor to 4 by 8 m, with its height kept, until it reaches into a
             // neighbouring door's volume.
             box->size = {4.0f, was.y, 8.0f};
             // The box pointer and the old size are locals of the edit and are captured by value,
             // since they are gone by the time the undo runs.
             return [box, was] { box->size = was; };
         }},
        {"through the open doorway of DoorX10 (1.10 m up) meets Beam", add("Beam", {6.0f, 1.1f, 3.0f}, {0.5f, 0.1f, 0.1f})},
        {"trigger meets Jamb first", add("Jamb", {6.0f, 1.2f, 2.45f}, {0.4f, 2.4f, 0.1f})},
        {"doors[0].doorway: the link's end at (6.90, 0.00, 3.00) is nearer Decoy than its own door",
         [&]() -> std::function<void()> {
             // The decoy stands at x 7.0, only 0.1 m from the link's end at x 6.9, so a search for
             // the nearest door picks it over DoorX10.
             GameObject* decoy = content::Primitives::Node("Decoy", nullptr, {7.0f, 0.0f, 3.0f});
             decoy->AddComponent<DoorMain>();
             return [decoy] { decoy->SetActive(false); };
         }},
        {"levels/testhouse-areas.json: areas[0].points[0]: at (1.40, 1.00, 7.40) lies off the navigation mesh",
         move(spawn, {1.4f, 1.0f, 7.4f})},
        {"levels/testhouse.json: playerStart.position: at", [&]() -> std::function<void()> {
             Transform& t = player->transform();
             const Vector3 was = t.position();
             // Lifts the start two metres off the floor. The expected text stops after "at", so it
             // doesn't depend on where the house puts the player.
             t.SetPosition(was + Vector3{0.0f, 2.0f, 0.0f});
             return [&t, was] { t.SetPosition(was); };
         }},
        {"levels/testhouse.json: points[0]: at (3.00, 2.00, 3.00) lies off the navigation mesh",
         [&]() -> std::function<void()> {
             // The name alone makes this plain node count as the level's first point; at 2 m up it
             // has no mesh under it. That is also why the undo only has to rename it.
             GameObject* point = content::Primitives::Node("BombPoint 1", nullptr, {3.0f, 2.0f, 3.0f});
             return [point] { point->name = "Retired"; };
         }},
        // The wall between the first two rooms taken out: one region holds both ends of the door.
        {"doors[0].doorway: the link's two ends lie in one region", [&]() -> std::function<void()> {
             GameObject* wall = engine_->Find("WallX10a");
             // Takes effect on the mesh through the rebake this case asks for: the two rooms
             // merge, and the doorway's link begins and ends in the same region.
             wall->SetActive(false);
             return [wall] { wall->SetActive(true); };
         }, true},
        {"levels/testhouse.json: rooms: 12 rooms are named, but the mesh has 13 regions",
         add("Partition", {3.0f, 1.5f, 1.4f}, {6.0f, 3.0f, 0.2f}), true},
        {"is reached by no doorway from the start", add("Partition", {3.0f, 1.5f, 1.4f}, {6.0f, 3.0f, 0.2f}), true},
        {"lies on Step, above the floors", add("Step", {4.0f, 0.1f, 4.5f}, {1.6f, 0.2f, 1.6f}), true},
        {"scenes/loadout.json: weapons[0].name: the mission player carries no primary weapon \"M16\"",
         [&]() -> std::function<void()> {
             // The whole list is copied and not just the removed entry, so the undo brings back
             // the order of the weapons as well.
             const std::vector<platform::Ref<GameObject>> was = player->allWeapons;
             std::erase_if(player->allWeapons, [](const platform::Ref<GameObject>& w) {
                 // An entry may be empty, have no Gun, or have a Gun without an item; those are
                 // kept, and only the one whose item is called "M16" goes.
                 const Gun* gun = w ? w->GetComponent<Gun>() : nullptr;
                 return gun && gun->weapon && gun->weapon->itemName == "M16";
             });
             return [player, was] { player->allWeapons = was; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The edit happens here, not when the table was built. The check in between uses EXPECT,
        // which doesn't end the test, so the undo runs even when the fault wasn't reported; an
        // ASSERT there would leave the shared engine broken.
        const std::function<void()> undo = c.edit();
        if (c.rebake) Rebake();
        const std::string faults = Joined(Check());
        EXPECT_NE(faults.find(c.expected), std::string::npos) << faults;
        undo();
        // Undoing the edit doesn't bring the old mesh back, so it is baked a second time before
        // the house is checked again.
        if (c.rebake) Rebake();
        const std::string after = Joined(Check());
        EXPECT_TRUE(after.empty()) << "after the undo:\n" << after;
    }
}

// Pixels of the picture: a wall's, the start's, and the extent at 32 px a metre.
TEST_F(LevelCheckTest, ThePreviewDrawsTheHouseFromAbove) {
    content::LevelPreview::Picture picture;
    std::string error;
    ASSERT_TRUE(content::LevelPreview::DrawScene(*engine_, false, picture, error)) << error;
    // The house is 24.2 x 18.2 m, a metre round it, in whole metres.
    EXPECT_EQ(picture.width, 28 * 32);
    // With a metre on either side the house measures 26.2 by 20.2 m. Rounding those sizes up would
    // give 27 by 21; 28 by 22 comes from moving each edge outwards to a whole metre on its own. At
    // 32 pixels a metre that is 896 by 704.
    EXPECT_EQ(picture.height, 22 * 32);
    const Vector3 wall{6.0f, 0.0f, 1.0f};  // WallX10a, between the first two rooms
    EXPECT_EQ(picture.At(picture.Column(wall), picture.Row(wall)), content::LevelPreview::kSolid);
    const Vector3 start = engine_->FindWithTag(Tags::Player)->transform().position();
    EXPECT_EQ(picture.At(picture.Column(start), picture.Row(start)), content::LevelPreview::kStart);
    const Vector3 floor{9.0f, 0.0f, 1.0f};  // on the mesh of the second room, clear of every marker
    EXPECT_EQ(picture.At(picture.Column(floor), picture.Row(floor)), content::LevelPreview::kMesh);
}

// The loaders' part: doors whose volumes meet, and a leaf too wide for the stack-up points.
TEST(LevelCheckLoaders, RefuseWhatTheAssetsAloneGetWrong) {
    // This test doesn't use the suite's fixture, so it loads the layers itself.
    ASSERT_TRUE(platform::LayerMask::Load().ok());
    platform::Engine engine;
    content::LevelLayout level;
    content::DoorLayout doors;
    content::DoorPrefab prefab;
    ASSERT_TRUE(content::LevelLayout::Load(content::TestHouseScene::kLevel, level).ok());
    // The doors are read against the level, so the level has to be loaded first.
    ASSERT_TRUE(content::DoorLayout::Load(content::TestHouseScene::kDoors, level, doors).ok());
    ASSERT_TRUE(content::DoorPrefab::Load(content::TestHouseScene::kDoor, prefab).ok());
    EXPECT_TRUE(content::LevelCheck::Doors(doors, prefab).ok());
    // Brings the second door to within 1.5 m of the first along both floor axes. Only the layout
    // in memory changes; the asset file isn't touched.
    doors.doors[1].position = doors.doors[0].position + Vector3{1.5f, 0.0f, 1.5f};
    EXPECT_EQ(content::LevelCheck::Doors(doors, prefab).message,
              "levels/testhouse-doors.json: doors[1]: its \"positive\" side volume overlaps doors[0] (DoorX10)'s "
              "\"positive\" one");

    std::ifstream in(std::string(ROOMCLEAR_SOURCE_ASSETS) + "/prefabs/door.json");
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(in);
    // The width is in metres and the message in centimetres, hence 190.
    j["leaf"]["width"] = 1.9;
    content::DoorPrefab wide;
    // The second argument of FromString is the name the messages use, so the fault reads as if it
    // came from the file.
    EXPECT_EQ(content::DoorPrefab::Read(platform::AssetReader::FromString(j.dump(), "prefabs/door.json"), wide).message,
              "prefabs/door.json: leaf.width: a leaf 190 cm wide sweeps the stack-up point aPosition");
}

// A file that can't be opened gives an empty string, not an error, so the caller checks the size
// first.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The executable: the same house and seed give the same file; a seed adds the set-up's draws;
// a scene that is no mission house and a path that cannot be written stop it with one line.
TEST(LevelPreviewRun, WritesTheSameBytesAndRefusesWhatItCannotDraw) {
    testsupport::TempDir dir;
    const std::string a = dir.path() + "/a.png", b = dir.path() + "/b.png", plain = dir.path() + "/plain.png";
    ASSERT_EQ(testsupport::RunGame("--level-preview 9 " + a + " --seed 3", dir.path()).status, 0);
    ASSERT_EQ(testsupport::RunGame("--level-preview 9 " + b + " --seed 3", dir.path()).status, 0);
    ASSERT_EQ(testsupport::RunGame("--level-preview 9 " + plain, dir.path()).status, 0);
    const std::string bytes = Bytes(a);
    // Bytes 16 to 23 are read below, and substr throws when it starts past the end, so a short
    // file has to stop the test here.
    ASSERT_GT(bytes.size(), 24u);
    // A PNG starts with an eight-byte signature whose letters sit at bytes 1 to 3. The length and
    // type of the header chunk follow, so the width begins at byte 16 and the height at byte 20.
    // 0x0380 is 896 and 0x02c0 is 704. The expected string is given its length of 8, because its
    // zero bytes would otherwise end it at once.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The header's width and height, big-endian: 896 x 704.
    EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x03\x80\0\0\x02\xc0", 8));
    EXPECT_EQ(bytes, Bytes(b));
    EXPECT_NE(bytes, Bytes(plain)) << "the seed's suspects, civilians and locks are drawn";

    // The exit status tells the cases apart: 2 for a scene that can't be previewed or isn't a
    // number, 1 for a picture that couldn't be written.
    const testsupport::GameRun notHouse = testsupport::RunGame("--level-preview 8 " + a, dir.path());
    EXPECT_EQ(notHouse.status, 2);
    EXPECT_EQ(notHouse.output, "roomclear: --level-preview: scene 8 is no mission house\n");
    const testsupport::GameRun unwritable = testsupport::RunGame("--level-preview 9 " + dir.path() + "/no/such/x.png", dir.path());
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(testsupport::LineCount(unwritable.output), 1) << unwritable.output;
    EXPECT_EQ(testsupport::RunGame("--level-preview nine " + a, dir.path()).status, 2);

    // Every mission of the scene list and the test house, one line each.
    std::vector<content::SceneTable::Level> levels;
    ASSERT_TRUE(content::SceneTable::Levels(levels).ok());
    ASSERT_EQ(levels.size(), 7u);
    const testsupport::GameRun checked = testsupport::RunGame("--check-levels", dir.path());
    EXPECT_EQ(checked.status, 0) << checked.output;
    // One line for each level and nothing more, so a stray message fails the test even when all
    // levels pass.
    EXPECT_EQ(testsupport::LineCount(checked.output), static_cast<int>(levels.size())) << checked.output;
    for (const content::SceneTable::Level& level : levels)
        EXPECT_NE(checked.output.find(level.level + ": ok (scene " + std::to_string(level.sceneIndex) + "): "),
                  std::string::npos)
            << checked.output;
}

}  // namespace
