/*
 * On disable, has the UI system release the presses this control holds, if that service exists.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/ui/UISystem.h"

namespace platform {

void Selectable::OnDisable() {
    if (UISystem* ui = gameObject().engine().Service<UISystem>()) ui->ReleasePressesOf(*this);
}

}  // namespace platform
