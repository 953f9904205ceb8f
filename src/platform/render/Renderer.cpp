/*
 * Gives a renderer its own material copy on demand, computes its world box from the drawn mesh,
 * and keeps it listed in the engine's RenderRegistry between OnEnable and OnDisable.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

Material& Renderer::material() {
    // A new copy is made on the first call and again whenever sharedMaterial was reassigned since,
    // null included; otherwise the same instance comes back.
    if (!instance_ || sharedMaterial != instance_) {
        instance_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        instance_->name = (sharedMaterial ? sharedMaterial->name : std::string("Default")) + " (Instance)";
        sharedMaterial = instance_;
    }
    return *instance_;
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    const Mesh* mesh = drawnMesh();
    if (!mesh) return Bounds(t.position(), Vector3::zero());
    // The eight corners of the local box, each carried over; their box is the world box.
    const Vector3 lo = mesh->bounds.min();
    const Vector3 hi = mesh->bounds.max();
    Bounds world;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the high x, y and z: i = 5 gives (hi.x, lo.y, hi.z).
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 p = t.TransformPoint(corner);
        if (i == 0)
            world = Bounds(p, Vector3::zero());
        else
            world.Encapsulate(p);
    }
    return world;
}

void Renderer::OnEnable() { RenderRegistry::Of(gameObject().engine()).Register(*this); }

void Renderer::OnDisable() {
    if (RenderRegistry* r = gameObject().engine().Service<RenderRegistry>()) r->Unregister(*this);
}

}  // namespace platform
