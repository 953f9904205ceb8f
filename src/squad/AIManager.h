#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The squad command manager, as far as perception reads it: the scene's one instance and
// whether the squad is executing a door operation (set by the player's clearing order,
// cleared as the squad enters the room, ends or aborts). Orders and coordination come with
// the squad.
class AIManager : public platform::Component {
public:
    static platform::Ref<AIManager> instance;
    bool executingOperation = false;

    void Awake() override;
    void OnDestroy() override;
};
