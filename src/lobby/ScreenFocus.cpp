/*
 * Polls the panels each frame and turns the result into two effects, a hold on game input and the
 * cursor state. Start runs the same pass, so both are set before the first Update. SetHold
 * remembers the hold it placed, and OnDisable gives it back.
 */
#include "lobby/ScreenFocus.h"

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/packages/AdvertisingService.h"

using platform::Cursor;
using platform::CursorLockMode;

void ScreenFocus::Start() { Update(); }

void ScreenFocus::Update() {
    const bool open = PanelOpen();
    // Comes before the returns below, so the hold follows the panels on every control scheme and
    // during an advertisement.
    SetHold(open);
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    if (platform::AdvertisingService::Of(gameObject().engine()).showing()) return;
    const bool free = alwaysFree || open;
    Cursor::lockState = free ? CursorLockMode::None : CursorLockMode::Locked;
    Cursor::visible = free;
}

// A scene that ends with a panel open must leave neither the hold nor a free cursor behind.
void ScreenFocus::OnDisable() {
    SetHold(false);
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
}

bool ScreenFocus::PanelOpen() const {
    for (const platform::Ref<platform::GameObject>& panel : panels)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void ScreenFocus::SetHold(bool hold) {
    if (hold == holding_) return;
    platform::InputService* input = gameObject().engine().Service<platform::InputService>();
    // Without the service holding_ keeps its old value, so the next Update tries again.
    if (!input) return;
    if (hold)
        input->HoldGameInput();
    else
        input->ReleaseGameInput();
    holding_ = hold;
}
