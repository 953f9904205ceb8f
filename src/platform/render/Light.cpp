/*
 * Lists a light in its engine's render registry while it is enabled; leaving tolerates a registry
 * that is no longer there.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

void Light::OnEnable() { RenderRegistry::Of(gameObject().engine()).Register(*this); }

void Light::OnDisable() {
    if (RenderRegistry* r = gameObject().engine().Service<RenderRegistry>()) r->Unregister(*this);
}

}  // namespace platform
