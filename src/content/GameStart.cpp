#include "content/GameStart.h"

#include "lobby/Currency.h"
#include "platform/core/Engine.h"

namespace content {

void GameStart::BeginRun(platform::Engine& engine) {
    // A run can start straight in a mission, which never loads the wallet itself.
    Currency::StartRun(engine.Record<Currency>());
}

}  // namespace content
