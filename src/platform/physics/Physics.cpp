/*
 * Forwards physics calls to the current PhysicsWorld, looked up afresh each time, so no world
 * pointer is kept here. With no world, queries report no hit or a count of zero and leave the
 * caller's hit or buffer unwritten. The Ray overloads unpack into the vector ones, and a linecast
 * becomes a raycast as long as its segment.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, RaycastHit* buffer, int capacity, float maxDistance,
                        uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->RaycastAll(origin, direction, buffer, capacity, maxDistance, layerMask) : 0;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    // Finite ends that coincide give no direction to cast along, so nothing is hit. Non-finite
    // ends go on to the world's Raycast. From (0, 0, 0) to (3, 0, 4) the ray reaches 5, just to
    // the end.
    if (!(length > 0.0f) && start.IsFinite() && end.IsFinite()) return false;
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(start, d, &hit, length, layerMask);
}

bool Physics::Linecast(Vector3 start, Vector3 end, uint32_t layerMask) {
    const Vector3 d = end - start;
    const float length = d.magnitude();
    if (!(length > 0.0f) && start.IsFinite() && end.IsFinite()) return false;
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->Raycast(start, d, nullptr, length, layerMask);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask);
}

int Physics::OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, uint32_t layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(center, radius, buffer, capacity, layerMask) : 0;
}

bool Physics::CheckSphere(Vector3 center, float radius, uint32_t layerMask) {
    // One slot is enough, as only a count above zero matters.
    Collider* one[1];
    return OverlapSphere(center, radius, one, 1, layerMask) > 0;
}

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity : Vector3(0.0f, -9.81f, 0.0f);
}

// A non-finite vector keeps the old gravity. Without a world the value is dropped, and gravity()
// goes on returning its default of 9.81 downwards.
void Physics::SetGravity(Vector3 g) {
    if (!g.IsFinite()) return;
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->gravity = g;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace platform
