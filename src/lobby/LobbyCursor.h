#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

// The desktop cursor of the lobby's scenes: captured for the walker's mouse look, free while one
// of the screen's panels is open (or always, on a screen with no walker) so the mouse can press
// the panel's buttons. While an advertisement shows, the advertising service owns the cursor.
// It runs before the walker, which reads the cursor to know whether it may turn and walk.
class LobbyCursor : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> panels;
    bool alwaysFree = false;

    int UpdateOrder() const override { return -100; }
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool Free() const;
};
