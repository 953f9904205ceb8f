#pragma once

#include "platform/core/SceneRegistry.h"

namespace content {

// The scenes of the build, by build index.
class SceneTable {
public:
    static void RegisterAll(platform::SceneRegistry& registry);
};

}  // namespace content
