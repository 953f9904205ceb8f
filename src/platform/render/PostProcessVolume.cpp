/*
 * Lists a volume in its engine's render registry while it is enabled; PostProcessStack::Resolve
 * later chooses among the listed ones.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void PostProcessVolume::OnEnable() { RenderRegistry::Of(gameObject().engine()).Register(*this); }

void PostProcessVolume::OnDisable() {
    if (RenderRegistry* r = gameObject().engine().Service<RenderRegistry>()) r->Unregister(*this);
}

}  // namespace platform
