#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;

// Shows and hides a panel from a button, or from an input action (its id; -1 for none): the
// small binding a screen needs to open a panel that no game operation opens.
class PanelToggle final : public Component {
public:
    PLATFORM_MESSAGES

    Ref<GameObject> panel;
    int action = -1;

    void Update() override;

    void Toggle();
    void Show();
    void Hide();
};

}  // namespace platform
