#include "content/SceneTable.h"

#include "platform/core/Engine.h"

namespace content {

namespace {
// A placeholder scene until the lobby and the missions exist: one camera object.
bool BuildEmptyScene(platform::Engine& engine, std::string& error) {
    (void)error;
    engine.CreateObject("Main Camera")->tag = "MainCamera";
    return true;
}
}  // namespace

void SceneTable::RegisterAll(platform::SceneRegistry& registry) {
    registry.Register(0, "Empty", BuildEmptyScene);
}

}  // namespace content
