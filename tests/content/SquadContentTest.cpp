/*
 * Checks the squad's content from the asset files up to orders carried out in a running scene. The
 * first test feeds shipped JSON to the loaders, once as it is and once with a single edit that
 * must be refused. The other tests register the scene table, load a scene by name and step the
 * engine at 60 frames a second, then read the result through AIManager::instance. Registration has
 * to come before the load, and the manager is only reached once the load has succeeded. The last
 * two tests go on to give the squad orders, one by calling the manager and one by scripted keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/DoorPrefab.h"
#include "content/SceneTable.h"
#include "content/SpawnAreas.h"
#include "content/SquadSetup.h"
#include "content/SwatPrefab.h"
#include "foundation/Tags.h"
#include "interaction/DoorMain.h"
#include "interaction/HostageInteraction.h"
#include "interaction/HostileInteraction.h"
#include "interaction/Report.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "perception/SwatAITargetingSystem.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/physics/LayerMask.h"
#include "player/Player.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Button.h"
#include "squad/AIManager.h"
#include "squad/EntryController.h"
#include "squad/SwatAI.h"
#include "suspects/BodyCollider.h"
#include "suspects/EnemyAI.h"
#include "suspects/Hostage.h"

namespace {

using Json = nlohmann::ordered_json;

// Reads an asset from the source tree and returns a copy that a test may edit freely. A file that
// is absent or malformed makes parse throw, which fails the test. The ordered JSON type keeps the
// keys in the file's own order.
Json Shipped(const std::string& name) {
    std::ifstream in(std::string(ROOMCLEAR_SOURCE_ASSETS) + "/" + name);
    return Json::parse(in);
}

// Turns the edited document back into text, so it passes through the loader's own parsing like a
// real file. The name is what the error messages begin with, so it has to match the start of the
// expected text.
platform::AssetReader Reader(const Json& j, const std::string& name) { return platform::AssetReader::FromString(j.dump(), name); }

}  // namespace

// Each refusal names the file, the key and the problem on one line; the shipped assets load.
TEST(SquadContent, TheLoadersRefuseWhatTheSquadCannotPlay) {
    // No scene is loaded in this test, so the layers are loaded explicitly before any prefab is
    // read.
    ASSERT_TRUE(platform::LayerMask::Load().ok());
    platform::Engine engine;
    // One refusal: the shipped file to start from, the change that spoils it, and a part of the
    // message to look for. Because expected is only searched for, a row can give just the part
    // that matters, as the controller row does.
    struct Row {
        const char* file;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // Most edits go just over a limit. Erasing index 5 of six uniforms leaves 5, and erasing index
    // 4 leaves fewer than the 5 clips needed. Four hostages bring the first area to 5 characters
    // on 4 points. An aiOpenDuration of exactly 0.5 is refused because the bound itself is
    // excluded.
    const Row rows[] = {
        {"prefabs/squad.json", [](Json& j) { j["manager"]["goThereClips"] = Json::array(); },
         "prefabs/squad.json: manager.goThereClips:"},
        {"prefabs/squad.json", [](Json& j) { j["manager"]["ShotClearBangClips"].erase(4); },
         "prefabs/squad.json: manager.ShotClearBangClips: needs at least 5 clips"},
        {"prefabs/swat.json", [](Json& j) { j["uniforms"].erase(5); },
         "prefabs/swat.json: uniforms: needs 6 uniforms (a mesh and a material each), got 5"},
        {"prefabs/swat.json", [](Json& j) { j["controller"] = "controllers/suspect.json"; },
         "the officer has no operation \"EquipGun\""},
        {"levels/testhouse-areas.json", [](Json& j) { j["areas"][0]["noOfHostages"] = 4; },
         "levels/testhouse-areas.json: areas[0].points: 4 points for 5 characters"},
        {"prefabs/door.json", [](Json& j) { j["door"]["aiOpenDuration"] = 0.5; },
         "prefabs/door.json: door.aiOpenDuration: must be above 0.5 s"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        Json j = Shipped(row.file);
        // The same document is read twice, first untouched and then edited. The first pass has to
        // succeed, so the refusal in the second can only come from the edit.
        for (const bool edited : {false, true}) {
            if (edited) row.edit(j);
            platform::AssetError e;
            const std::string file = row.file;
            // The file name picks the loader. Any name not listed falls through to SpawnAreas, so
            // a row for a new kind of file needs a branch of its own.
            if (file == "prefabs/squad.json") {
                content::SquadSetup s;
                e = content::SquadSetup::Read(Reader(j, file), s);
            } else if (file == "prefabs/swat.json") {
                content::SwatPrefab s;
                e = content::SwatPrefab::Read(Reader(j, file), s);
            } else if (file == "prefabs/door.json") {
                content::DoorPrefab s;
                e = content::DoorPrefab::Read(Reader(j, file), s);
            } else {
                content::SpawnAreas s;
                e = content::SpawnAreas::Read(Reader(j, file), s);
            }
            if (!edited) {
                EXPECT_TRUE(e.ok()) << e.message;
                continue;
            }
            EXPECT_NE(e.message.find(row.expected), std::string::npos) << e.message;
            EXPECT_EQ(e.message.find('\n'), std::string::npos);
        }
    }
}

// The test room's squad: two officers whose body parts name them and whose uniforms the set-up
// dressed, the order UI, and a manager registered with both.
TEST(SquadContent, TheTestRoomHasTheSquadAndItsOrderBoxes) {
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) << error;
    engine.Step(1.0f / 60.0f);
    AIManager* m = AIManager::instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->swat0 && m->swat1);
    ASSERT_EQ(m->swats.size(), 2u);
    // The list and the named fields must agree on the order: index 1 is swat1, the same object and
    // not merely another officer.
    EXPECT_EQ(m->swats[1].get(), &m->swat1->gameObject());
    for (SwatAI* officer : {m->swat0.get(), m->swat1.get()}) {
        EXPECT_EQ(officer->gameObject().tag, Tags::Swat);
        EXPECT_TRUE(officer->agent && officer->anim && officer->aITargetingSystem && officer->warnAudioCollider);
        EXPECT_FALSE(officer->ragDoll->activeSelf());
        // A bone counts only if its collider is marked as swat and points back to this very
        // officer. A bone without a collider, or one tied to the other officer, leaves the count
        // short of the number of bones.
        int parts = 0;
        for (const auto& bone : officer->bones)
            if (const BodyCollider* b = bone->gameObject().GetComponent<BodyCollider>(); b && b->swat && b->ai.get() == officer) ++parts;
        EXPECT_EQ(parts, static_cast<int>(officer->bones.size()));
        EXPECT_TRUE(officer->Ar->activeSelf());
        EXPECT_FALSE(officer->shotGun->activeSelf());
        EXPECT_TRUE(officer->shotgunBack->activeSelf());
    }
    // Six meshes, matching the six uniforms that the officer's loader insists on.
    EXPECT_EQ(m->swatMesh.size(), 6u);
    EXPECT_EQ(m->swat0Mesh->sharedMaterial, m->swatMaterial[0]) << "blue, the loadout's default";
    for (auto* box : {&m->entranceInteractionBox, &m->interactionBox, &m->openEntranceInteractionBox,
                      &m->breachEntranceInteractionBox})
        ASSERT_TRUE(*box);
    const platform::Button* bang = m->swat1->button.get();
    ASSERT_NE(bang, nullptr);
    EXPECT_EQ(bang, m->swat0->button.get()) << "the one flashbang button";
    EXPECT_TRUE(bang->interactable);
}

// The test house: seventeen doors, twelve suspects and six civilians on their areas' points, each
// point taken once.
TEST(SquadContent, TheTestHouseIsFilledFromItsAreas) {
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestHouse, error)) << error;
    engine.Step(1.0f / 60.0f);
    AIManager* m = AIManager::instance.get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->doors.size(), 17u);
    std::vector<platform::GameObject*> suspects;
    platform::GameObject::FindGameObjectsWithTag(Tags::Enemy, suspects);
    EXPECT_EQ(suspects.size(), 12u);
    Player* player = m->playerScrit.get();
    ASSERT_NE(player, nullptr);
    // The people are the room's prefabs, tied to this mission's player and radio: each can be
    // arrested and reported.
    const Report* someReport = nullptr;
    // Checks one person's arrest box and report. The first report seen becomes the reference and
    // every later one must share its audio source, so suspects and civilians are compared with
    // each other too. A failed ASSERT here leaves only the lambda, and the loop that called it
    // goes on.
    const auto sameMission = [&](const Interactable* box, const Report* report) {
        ASSERT_TRUE(box && report);
        EXPECT_EQ(box->player.get(), player);
        EXPECT_EQ(report->player.get(), player);
        if (!someReport) someReport = report;
        EXPECT_EQ(report->audioSource.get(), someReport->audioSource.get()) << "one radio for every report";
    };
    for (platform::GameObject* s : suspects) {
        const EnemyAI* enemy = s->GetComponent<EnemyAI>();
        ASSERT_TRUE(s->activeSelf() && enemy);
        sameMission(enemy->hostileInteraction.get(), enemy->report.get());
    }
    int civilians = 0, left = 0;
    for (const AiSpawner& area : m->aiSpawner) left += static_cast<int>(area.enemySpawnList.size());
    // enemySpawnList holds the points still free. Eleven areas of 4 points make 44, and 12
    // suspects and 6 civilians take 18, so 26 must be left. A point used twice would leave more.
    EXPECT_EQ(left, 11 * 4 - 18);
    for (const auto& object : engine.objects()) {
        const Hostage* h = object->GetComponent<Hostage>();
        // Civilians are found by their component among all the engine's objects, and inactive ones
        // are passed over so that only people actually in play are counted.
        if (!h || !object->activeSelf()) continue;
        ++civilians;
        EXPECT_EQ(h->bones.size(), 11u) << object->name;
        for (const auto& bone : h->bones) {
            // An empty bone gives a null part, so the assertion below reports it by the object's
            // name instead of crashing.
            const BodyCollider* part = bone ? bone->gameObject().GetComponent<BodyCollider>() : nullptr;
            ASSERT_NE(part, nullptr) << object->name;
            EXPECT_TRUE(part->hostage && !part->hostile && part->hAi.get() == h) << object->name;
        }
        EXPECT_NE(h->ragdoll.get(), nullptr) << object->name;
        sameMission(h->hostageInteraction.get(), h->report.get());
    }
    EXPECT_EQ(civilians, 6);
}

// While the squad works a door, a closed door still hides the room behind it from the officers:
// a suspect standing just inside does not cut the order short before they are at the door (it
// would end the operation at once, the officers standing where they were).
TEST(SquadContent, ASuspectBehindAClosedDoorLetsTheOrderReachTheDoor) {
    platform::Engine engine;
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestHouse, error)) << error;
    engine.Step(1.0f / 60.0f);
    AIManager& m = *AIManager::instance;
    DoorMain* door = nullptr;
    for (const auto& entry : m.doors)
        if (entry && entry->name == "DoorX10") door = entry->GetComponent<DoorMain>();
    ASSERT_NE(door, nullptr);
    // The lock is taken off so that the order tested is a plain opening, whatever state the scene
    // gave this door.
    door->isLocked = false;
    // The first room's door, the player west of it; one suspect just east of it, facing it.
    std::vector<platform::GameObject*> suspects;
    platform::GameObject::FindGameObjectsWithTag(Tags::Enemy, suspects);
    ASSERT_FALSE(suspects.empty());
    platform::NavMeshAgent* agent = suspects[0]->GetComponent<platform::NavMeshAgent>();
    ASSERT_TRUE(agent && agent->Warp({7.5f, 0.0f, 3.0f}));
    // Yaw 0 looks along +z and positive yaw turns towards +x, so -90 looks along -x, west towards
    // the door.
    suspects[0]->transform().SetRotation(platform::Quaternion::Euler(0.0f, -90.0f, 0.0f));
    const EntryController* entry =
        door->transform().Find("frame/entrance")->gameObject().GetComponent<EntryController>();
    ASSERT_NE(entry, nullptr);
    // The order's target is set by hand: the entry controller, its door, and the position holder
    // for the side the player is on. All three have to be in place before the two calls that open
    // the box and give the order.
    m.entryController = const_cast<EntryController*>(entry);
    m.door = door;
    m.positionHolder = entry->GetDoorSide(m.player->position()) ? entry->positionHolder2 : entry->positionHolder1;
    m.OpenEntranceInteraction();
    m.OpenDoorAndClear();
    ASSERT_TRUE(m.executingOperation);
    // Keeps the highest count seen, not the last one, so the result holds even if the count drops
    // back when the operation ends.
    int reached = 0;
    // The limit is 1200 frames, or 20 seconds. The loop stops sooner if the operation ends, so an
    // order cut short at once leaves reached at 0 and fails the check below.
    for (int i = 0; i < 20 * 60 && m.executingOperation; ++i) {
        engine.Step(1.0f / 60.0f);
        reached = std::max(reached, m.clearOrderCount);
    }
    // Once the door swings the suspect is in sight and the officers turn to it; until then the
    // order stood.
    EXPECT_GE(reached, 1) << "the officers reached their places at the door";
}

// On the desktop the squad's keys press the shown boxes' buttons: T turns command mode on, Z on
// the entrance box opens the open box, which brings the door orders and frees the cursor (the
// mouse turns nothing), and B orders the clearance.
TEST(SquadContent, TheSquadsKeysPressTheShownButtons) {
    platform::Engine engine;
    platform::InputService::Of(engine).SetControlScheme(platform::ControlScheme::Desktop);
    content::SceneTable::RegisterAll(engine.scenes());
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(content::SceneTable::kTestRoom, error)) << error;
    // The input service takes ownership of the source, and the returned pointer is used only to
    // load the script into it.
    auto* source = platform::InputService::Of(engine).AddSource(std::make_unique<platform::ScriptedInputSource>());
    ASSERT_TRUE(source->LoadText(R"({"events": [{"frames": [10, 10], "key": "H"}, {"frames": [20, 20], "key": "Z"},
                                                {"frames": [30, 30], "key": "B"}]})", "squad keys").ok());
    AIManager& m = *AIManager::instance;
    Player& player = *m.playerScrit;
    // Facing the plain door's entrance from the south.
    player.transform().SetPositionAndRotation({-4.0f, 0.1f, 3.5f}, platform::Quaternion::identity());
    player.xRotation = 0.0f;
    // The script's keys come at frames 10, 20 and 30, and the three loops of 15, 10 and 10 frames
    // stop at 15, 25 and 35. Each group of checks therefore runs five frames after its key, before
    // the next one is pressed.
    for (int i = 0; i < 15; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(m.canSwatInteract);
    EXPECT_TRUE(m.entranceInteractionBox->activeSelf());
    EXPECT_EQ(m.door->gameObject().name, "DoorPlain");
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(m.openEntranceInteractionBox->activeSelf());
    EXPECT_TRUE(engine.Find("DoorOrders")->activeSelf()) << "the door orders show with the open box";
    EXPECT_TRUE(player.lookHeld);
    // The starting value for the check after B: the flag is still true here, so finding it false
    // later shows that the key gave the order.
    EXPECT_TRUE(m.clearOrderCompleted);
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(m.clearOrderCompleted) << "B ordered the clearance";
    EXPECT_TRUE(m.executingOperation);
}
