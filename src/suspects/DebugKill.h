#pragma once

#include "platform/core/Component.h"

// A tester's key until the player's own shots reach suspects: the debug-kill action fells the
// suspect whose body part lies under the crosshair (walls and doors in between stop the look),
// through the suspect's TakeDamage with the player as the shooter. On the player's root.
class DebugKill : public platform::Component {
public:
    static constexpr float kReach = 100.0f;

    void Update() override;
    // The suspect hit along the view, if any, is killed; true when one was.
    bool KillUnderCrosshair();
};
