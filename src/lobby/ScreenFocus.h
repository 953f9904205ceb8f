#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

// Whether a screen has the player's attention. While one of its panels is open the game's input
// is held back (the body neither turns nor walks, the UI still routes pointers) and, on a
// desktop, the cursor is free to press the panel's buttons; with every panel closed the cursor
// is captured for the mouse look. A screen with no body to steer (alwaysFree) keeps the cursor
// free. While an advertisement shows, the advertising service owns the cursor. It runs before
// the game's bodies, which read the cursor.
class ScreenFocus : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> panels;
    bool alwaysFree = false;

    int UpdateOrder() const override { return -100; }
    void Start() override;
    void Update() override;
    void OnDisable() override;

    bool holding() const { return holding_; }

private:
    bool PanelOpen() const;
    void SetHold(bool hold);

    bool holding_ = false;
};
