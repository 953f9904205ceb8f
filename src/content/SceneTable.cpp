/*
 * Reads the list of scenes from an asset, checks it as a whole, and registers a build function for
 * each entry. Read fills a local list entry by entry and stops at the first failure, then looks
 * for gaps in the required indices. Register picks the function by the entry's builder, wraps it
 * so that input bindings exist before the scene is built, and finally hands the missions to
 * MissionTable. RegisterAll joins the two and registers only after a successful read.
 */
#include "content/SceneTable.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "content/ActionTable.h"
#include "content/LoadoutScene.h"
#include "content/LobbyScene.h"
#include "content/MissionScene.h"
#include "content/TestHouseScene.h"
#include "content/TestRoomScene.h"
#include "platform/assets/Assets.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"

namespace content {

namespace {

using platform::AssetReader;

// Every scene of the table plays with the game's actions: a run that built its engine without
// the start-up (a test, a tool) still gets the default keys. Bindings already in place are kept.
platform::SceneRegistry::Builder WithActions(platform::SceneRegistry::Builder build) {
    // The check waits until the scene is built, because only then is there an engine to ask for
    // its input service. An engine without that service goes straight to the build.
    return [build = std::move(build)](platform::Engine& engine, std::string& error) {
        if (auto* input = engine.Service<platform::InputService>())
            if (input->actions().empty()) ActionTable::Install(input->actions());
        return build(engine, error);
    };
}

// Inclusive: a first index of 2 and six missions give 7.
constexpr int kLastMission = MissionTable::kFirstIndex + MissionTable::kCount - 1;

// Expects entry.index to be read already, since the scene index, the range check and the level key
// all derive from it. The ok tests before each check keep the first error from being followed by
// others that it caused.
void ReadMission(const AssetReader& e, SceneTable::Entry& entry) {
    MissionTable::Mission& m = entry.mission;
    m.sceneIndex = entry.index;
    m.map = e.String("map");
    m.title = e.String("title");
    m.ratingKey = e.String("ratingKey");
    if (e.ok() && m.ratingKey.empty()) e.Fail("ratingKey", "must not be empty");
    // The rating key names a file under missions/: a plain name, nothing that leaves the folder.
    for (char c : m.ratingKey)
        if (e.ok() && !std::isalnum(static_cast<unsigned char>(c)))
            e.Fail("ratingKey", "letters and digits only, got \"" + m.ratingKey + "\"");
    if (e.ok() && (entry.index < MissionTable::kFirstIndex || entry.index > kLastMission))
        e.Fail("index", "a mission sits at 2 to 7, where the map selection's cards load");
    // The first mission is free; levelUnlock[i] ("Level" i + 1) sells index i + 3.
    m.levelEntry = entry.index - MissionTable::kFirstIndex - 1;
    // Index 2 gives levelEntry -1 and expects no key, index 3 gives 0 and "Level1", and index 7
    // gives 4 and "Level5". The file's unlock must match exactly, so moving a mission to another
    // index means changing its key too.
    const std::string expected = m.levelEntry >= 0 ? "Level" + std::to_string(m.levelEntry + 1) : "";
    const std::string unlock = e.StringOr("unlock", "");
    if (e.ok() && unlock != expected)
        e.Fail("unlock", expected.empty() ? "index 2 is free and sold by no level key"
                                          : "index " + std::to_string(entry.index) + " is sold as \"" + expected + "\"");
}

}  // namespace

std::vector<MissionTable::Mission> SceneTable::List::Missions() const {
    std::vector<MissionTable::Mission> out;
    for (const Entry& e : scenes)
        if (e.builder == Builder::Mission) out.push_back(e.mission);
    // The map selection's cards go by index, whatever order the file lists them in.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.sceneIndex < b.sceneIndex; });
    return out;
}

platform::AssetError SceneTable::Read(const AssetReader& file, List& out) {
    List list;
    const AssetReader scenes = file.Array("scenes");
    std::set<int> indices;
    std::set<std::string> keys;
    for (int i = 0; i < scenes.size() && file.ok(); ++i) {
        const AssetReader e = scenes.At(i).AsObject();
        Entry entry;
        entry.index = e.Int("index", {.min = 0, .max = 1000});
        entry.name = e.String("name");
        // The result is cast straight to Builder, so these names must stay in the enum's order:
        // "mission" is third here and Mission has the value 2. A new builder goes at the same
        // place in both.
        entry.builder = static_cast<Builder>(
            e.Enum("builder", {"lobby", "loadout", "mission", "testRoom", "testHouse", "bombRoom"}));
        // Without this the checks below would run on the default index and builder of an entry
        // that failed to read.
        if (!e.ok()) break;
        if (!indices.insert(entry.index).second) e.Fail("index", "another scene has index " + std::to_string(entry.index));
        if (entry.builder == Builder::Lobby && entry.index != kLobby) e.Fail("index", "the lobby is index 0");
        if (entry.builder == Builder::Loadout && entry.index != kLoadout) e.Fail("index", "the loadout is index 1");
        if (entry.builder == Builder::Mission) {
            ReadMission(e, entry);
            // The key is inserted only if the entry is still ok, so the set holds just keys that
            // passed ReadMission.
            if (e.ok() && !keys.insert(entry.mission.ratingKey).second)
                e.Fail("ratingKey", "another mission has the key \"" + entry.mission.ratingKey + "\"");
        } else if (e.ok() && entry.index >= MissionTable::kFirstIndex && entry.index <= kLastMission) {
            e.Fail("index", "2 to 7 are the missions' indices");
        }
        list.scenes.push_back(std::move(entry));
    }
    // Duplicates were refused above, so this leaves exactly one scene at each index from 0 to 7.
    // Indices beyond that, the test scenes' usual place, may be missing.
    for (int index = 0; index <= kLastMission && file.ok(); ++index)
        if (!indices.count(index)) file.Fail("scenes", "no scene has index " + std::to_string(index));
    return file.FinishInto(list, out);
}

platform::AssetError SceneTable::Load(std::string_view assetName, List& out) {
    return Read(platform::Assets::Open(assetName), out);
}

void SceneTable::Register(const List& list, platform::SceneRegistry& registry) {
    for (const Entry& e : list.scenes) {
        platform::SceneRegistry::Builder build;
        switch (e.builder) {
            case Builder::Lobby: build = LobbyScene::Build; break;
            case Builder::Loadout: build = LoadoutScene::Build; break;
            case Builder::TestRoom: build = TestRoomScene::Build; break;
            case Builder::TestHouse: build = TestHouseScene::Build; break;
            case Builder::BombRoom: build = TestRoomScene::BuildBombRoom; break;
            case Builder::Mission:
                // Key and index are captured by value because the function outlives the entry:
                // RegisterAll's list is gone by the time a scene is built.
                build = [key = e.mission.ratingKey, index = e.index](platform::Engine& engine, std::string& error) {
                    return MissionScene::Build(key, index, engine, error);
                };
                break;
        }
        registry.Register(e.index, e.name, WithActions(std::move(build)));
    }
    MissionTable::Set(list.Missions());
}

platform::AssetError SceneTable::RegisterAll(platform::SceneRegistry& registry) {
    List list;
    platform::AssetError problem = Load(kAsset, list);
    // On a failed read neither the registry nor MissionTable is touched.
    if (problem.ok()) Register(list, registry);
    return problem;
}

}  // namespace content
