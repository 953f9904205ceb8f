/*
 * Switches the panel's own active flag, either through the named messages or when Update sees the
 * action go down. Without a panel, each of the three operations does nothing.
 */
#include "platform/ui/PanelToggle.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace platform {

const MessageTable& PanelToggle::Messages() {
    static const MessageTable table = MessageTable()
                                          .Add("Toggle", &PanelToggle::Toggle)
                                          .Add("Show", &PanelToggle::Show)
                                          .Add("Hide", &PanelToggle::Hide);
    return table;
}

void PanelToggle::Update() {
    // The sign test comes first, so the -1 that means no action never reaches Input.
    if (action >= 0 && Input::GetActionDown(action)) Toggle();
}

void PanelToggle::Toggle() {
    if (panel) panel->SetActive(!panel->activeSelf());
}

void PanelToggle::Show() {
    if (panel) panel->SetActive(true);
}

void PanelToggle::Hide() {
    if (panel) panel->SetActive(false);
}

}  // namespace platform
