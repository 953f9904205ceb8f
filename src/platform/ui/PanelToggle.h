#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;

// Shows and hides a panel from a button: the small binding a screen needs to open a panel that
// no game operation opens.
class PanelToggle final : public Component {
public:
    PLATFORM_MESSAGES

    Ref<GameObject> panel;

    void Toggle();
    void Show();
    void Hide();
};

}  // namespace platform
