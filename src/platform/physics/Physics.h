#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

// Queries against the current engine's physics world. Masks have bit n for layer n; the
// default is every layer but 2 "Ignore Raycast". Trigger colliders are reported like solid
// ones: the mask decides. A query that starts inside a collider does not report it.
// Non-finite input (origin, direction, distance, radius) finds nothing and writes a debug
// log line. None of these allocate.
class Physics {
public:
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t kAllLayers = ~0u;
    static constexpr uint32_t kIgnoreRaycastLayer = 1u << 2;
    // What an "infinite" distance means: farther than any level reaches.
    static constexpr float kMaxDistance = 100000.0f;

    // The closest hit along the ray within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = kMaxDistance, uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kMaxDistance,
                        uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxDistance,
                        uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, one hit each, nearest first, at most capacity of them
    // (the nearest ones). Returns how many were written.
    static int RaycastAll(Vector3 origin, Vector3 direction, RaycastHit* buffer, int capacity,
                          float maxDistance = kMaxDistance, uint32_t layerMask = kDefaultRaycastLayers);
    // The first hit on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers);
    static bool Linecast(Vector3 start, Vector3 end, uint32_t layerMask = kDefaultRaycastLayers);
    // Sweeps a sphere of the radius from origin along direction. Colliders the sphere
    // already overlaps at the origin are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = kMaxDistance, uint32_t layerMask = kDefaultRaycastLayers);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kMaxDistance,
                           uint32_t layerMask = kDefaultRaycastLayers);
    // Colliders touching or inside the sphere, written to buffer; returns how many (never
    // more than capacity: the rest are not reported).
    static int OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity,
                             uint32_t layerMask = kDefaultRaycastLayers);
    template <size_t N>
    static int OverlapSphere(Vector3 center, float radius, Collider* (&buffer)[N],
                             uint32_t layerMask = kDefaultRaycastLayers) {
        return OverlapSphere(center, radius, buffer, static_cast<int>(N), layerMask);
    }
    static bool CheckSphere(Vector3 center, float radius, uint32_t layerMask = kDefaultRaycastLayers);

    // World gravity, m/s^2 (default (0, -9.81, 0)).
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // Pushes every moved collider to the world now, so that queries made later in this
    // frame see poses set since the last physics step.
    static void SyncTransforms();
};

}  // namespace platform
