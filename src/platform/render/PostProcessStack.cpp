/*
 * Picks the one volume that governs the camera's position and copies its profile into a stack,
 * scaled by the volume's weight. Volumes are not blended with each other, and the shared profile
 * is left unchanged.
 */
#include "platform/render/PostProcessStack.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

namespace {

bool Covers(const PostProcessVolume& volume, Vector3 p) {
    if (volume.isGlobal) return true;
    const Collider* collider = volume.gameObject().GetComponent<Collider>();
    Vector3 lo, hi;
    if (!collider || !collider->isActiveAndEnabled() || !collider->GetWorldBounds(lo, hi)) return false;
    // Tests the collider's axis-aligned world box, not its exact shape; a point on the border
    // counts as inside.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace

PostProcessStack PostProcessStack::Resolve(const RenderRegistry& registry, Vector3 cameraPosition) {
    PostProcessStack stack;
    stack.vignette.enabled = false;
    const PostProcessVolume* best = nullptr;
    for (const PostProcessVolume* v : registry.volumes()) {
        // Written as a negated comparison so that a NaN weight is rejected too.
        if (!v->profile || !(v->weight > 0.0f) || !Covers(*v, cameraPosition)) continue;
        // On equal priority the later volume in the list replaces the earlier one.
        if (!best || !(v->priority < best->priority)) best = v;
    }
    if (!best) return stack;
    const float weight = Mathf::Clamp01(best->weight);
    const PostProcessProfile& p = *best->profile;
    stack.vignette = p.vignette;
    // Clamped before weighting: intensity 1.5 at weight 0.5 gives 0.5, not 0.75.
    stack.vignette.intensity = std::isfinite(p.vignette.intensity) ? Mathf::Clamp01(p.vignette.intensity) * weight : 0.0f;
    stack.vignette.enabled = p.vignette.enabled && stack.vignette.intensity > 0.0f;
    stack.colorGrading = p.colorGrading;
    stack.gradingWeight = p.colorGrading.enabled ? weight : 0.0f;
    stack.grain = p.grain;
    stack.grain.intensity = std::isfinite(p.grain.intensity) ? Mathf::Clamp01(p.grain.intensity) * weight : 0.0f;
    stack.grain.enabled = p.grain.enabled && stack.grain.intensity > 0.0f;
    return stack;
}

}  // namespace platform
