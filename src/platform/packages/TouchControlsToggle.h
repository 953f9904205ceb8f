#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {

// Shows the on-screen touch controls only in the touch scheme: on a desktop the keys and the
// captured mouse do their work, and the buttons would only cover the view. Follows the scheme
// when it changes during a run.
class TouchControlsToggle : public Component {
public:
    Ref<GameObject> controls;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace platform
