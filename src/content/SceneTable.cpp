#include "content/SceneTable.h"

#include "content/ActionTable.h"
#include "content/LoadoutScene.h"
#include "content/LobbyScene.h"
#include "content/MissionStandInScene.h"
#include "content/MissionTable.h"
#include "content/TestHouseScene.h"
#include "content/TestRoomScene.h"
#include "platform/core/Engine.h"
#include "platform/input/InputService.h"

namespace content {

namespace {

// Every scene of the table plays with the game's actions: a run that built its engine without
// the start-up (a test, a tool) still gets the default keys. Bindings already in place are kept.
platform::SceneRegistry::Builder WithActions(bool (*build)(platform::Engine&, std::string&)) {
    return [build](platform::Engine& engine, std::string& error) {
        if (auto* input = engine.Service<platform::InputService>())
            if (input->actions().empty()) ActionTable::Install(input->actions());
        return build(engine, error);
    };
}

}  // namespace

namespace {

constexpr SceneTable::Level kLevels[] = {
    {SceneTable::kTestHouse, TestHouseScene::kLevel, TestHouseScene::kDoors, TestHouseScene::kAreas, {}},
};

}  // namespace

std::span<const SceneTable::Level> SceneTable::Levels() { return kLevels; }

const SceneTable::Level* SceneTable::LevelOf(int sceneIndex) {
    for (const Level& level : kLevels)
        if (level.sceneIndex == sceneIndex) return &level;
    return nullptr;
}

void SceneTable::RegisterAll(platform::SceneRegistry& registry) {
    registry.Register(kLobby, "Lobby", WithActions(LobbyScene::Build));
    registry.Register(kLoadout, "Loadout", WithActions(LoadoutScene::Build));
    for (const MissionTable::Mission& mission : MissionTable::All())
        registry.Register(mission.sceneIndex, std::string(mission.ratingKey), WithActions(MissionStandInScene::Build));
    registry.Register(kTestRoom, "TestRoom", WithActions(TestRoomScene::Build));
    registry.Register(kTestHouse, "TestHouse", WithActions(TestHouseScene::Build));
    registry.Register(kBombRoom, "BombRoom", WithActions(TestRoomScene::BuildBombRoom));
}

}  // namespace content
