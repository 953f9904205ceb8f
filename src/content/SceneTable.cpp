#include "content/SceneTable.h"

#include "content/TestRoomScene.h"

namespace content {

void SceneTable::RegisterAll(platform::SceneRegistry& registry) {
    registry.Register(kTestRoom, "TestRoom", TestRoomScene::Build);
}

}  // namespace content
