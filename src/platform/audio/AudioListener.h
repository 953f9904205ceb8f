#pragma once

#include "platform/core/Component.h"

namespace platform {

// Marks where the game is heard from (the player's camera carries one). Positional sounds fade
// with their distance to the first active listener.
class AudioListener final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
