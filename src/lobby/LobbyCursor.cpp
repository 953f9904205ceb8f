/*
 * On a desktop, captures or frees the mouse cursor each frame according to whether a listed panel
 * is open. Start applies the same rule at once, and disabling the component captures the cursor
 * again.
 */
#include "lobby/LobbyCursor.h"

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/packages/AdvertisingService.h"

using platform::Cursor;
using platform::CursorLockMode;

void LobbyCursor::Start() { Update(); }

void LobbyCursor::Update() {
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    // Returning before any write leaves the cursor as the service has it; the panel rule applies
    // again on the first Update after the advertisement.
    if (platform::AdvertisingService::Of(gameObject().engine()).showing()) return;
    const bool free = Free();
    Cursor::lockState = free ? CursorLockMode::None : CursorLockMode::Locked;
    Cursor::visible = free;
}

// A scene that ends with a panel open must not leave the next one without a cursor.
void LobbyCursor::OnDisable() {
    if (platform::Input::controlScheme() != platform::ControlScheme::Desktop) return;
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
}

bool LobbyCursor::Free() const {
    if (alwaysFree) return true;
    // Empty references are skipped, and a panel under a hidden parent counts as closed.
    for (const platform::Ref<platform::GameObject>& panel : panels)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}
