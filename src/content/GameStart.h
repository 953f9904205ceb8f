#pragma once

namespace platform {
class Engine;
}

namespace content {

// What the game sets up once per run, after the preference store is open and before the first
// scene is built: the shared records that live for the whole run start from what is stored.
class GameStart {
public:
    static void BeginRun(platform::Engine& engine);
};

}  // namespace content
