/*
 * Enters a graphic in the engine's UISystem while it is enabled, and looks its RectTransform up
 * afresh on each call instead of caching it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::OnEnable() { UISystem::Of(gameObject().engine()).Register(*this); }

void Graphic::OnDisable() {
    if (UISystem* ui = gameObject().engine().Service<UISystem>()) ui->Unregister(*this);
}

}  // namespace platform
