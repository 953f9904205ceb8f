#include "content/TestRoomScene.h"

#include "content/LevelLayout.h"
#include "content/PlayerPrefab.h"
#include "platform/core/Engine.h"

namespace content {

bool TestRoomScene::Build(platform::Engine& engine, std::string& error) {
    LevelLayout level;
    PlayerPrefab player;
    platform::AssetError problem = LevelLayout::Load(kLevel, level);
    if (problem.ok()) problem = PlayerPrefab::Load(kPlayer, player);
    if (problem.failed()) {
        error = problem.message;
        return false;
    }
    engine.scenes().Report(platform::SceneLoadProgress::Stage::Build);
    platform::PostProcessVolume* volume = level.Build();
    player.Spawn(level.playerStart, level.playerYaw, volume);
    return true;
}

}  // namespace content
