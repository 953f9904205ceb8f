#pragma once

#include "platform/core/SceneRegistry.h"

namespace content {

// The scenes of the build, by build index.
//   0  the furnished test room, until the lobby takes this index
class SceneTable {
public:
    static constexpr int kTestRoom = 0;

    static void RegisterAll(platform::SceneRegistry& registry);
};

}  // namespace content
