#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class Rigidbody;

// Base of every collision volume. A collider is in the physics world while it is enabled
// and its object is active; it takes the layer of its object and the lossy scale of its
// transform. Without a Rigidbody it is static (moved only by moving its transform); under a
// kinematic Rigidbody it is moved the same way; under a dynamic one the body moves it.
//
// Fields are plain and may change at any time: the world picks changes up at the start of
// every physics step (and at Physics::SyncTransforms), so a volume resized in Update is
// what the next step's trigger detection sees. A collider whose transform and fields are as
// the world last saw them costs the step a few compares and nothing in Bullet.
class Collider : public Component {
public:
    bool isTrigger = false;

    Collider();
    ~Collider() override;

    // The Rigidbody this collider belongs to (on its object or a parent), or null.
    Rigidbody* attachedRigidbody() const;
    // The object a hit on this collider counts for: the rigid body's object, else its own.
    GameObject& hitObject() const;
    // World-space bounds as the world last saw them; false while the collider is out of it.
    bool GetWorldBounds(Vector3& min, Vector3& max) const;
    // True while the collider takes part in queries and triggers.
    bool inWorld() const { return inBullet_ && !parked_; }

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Shape hooks. BuildShape makes (or refreshes in place) the shape for the current fields
    // and the transform's lossy scale, and returns false when the shape is empty or invalid:
    // such a collider stays out of the world until its fields make sense again.
    virtual bool BuildShape(Vector3 lossyScale) = 0;
    // True when the fields differ from the ones the shape was last built from.
    virtual bool ShapeOutdated() const = 0;
    // Offset of the shape in the object's local frame (before scaling).
    virtual Vector3 LocalCenter() const { return Vector3::zero(); }
    // The character mover keeps its capsule upright whatever its object's rotation.
    virtual bool KeepsUpright() const { return false; }
    // False when the next BuildShape replaces the shape object instead of resizing it.
    virtual bool RebuildsInPlace() const { return true; }
    // True when the last BuildShape failed only because the shape has no extent in some
    // direction (a sound volume at rest), not because its fields are not numbers.
    virtual bool BuiltEmpty() const { return false; }

    std::unique_ptr<btCollisionShape> shape_;

private:
    friend class PhysicsWorld;
    friend class CharacterController;

    PhysicsWorld* world_ = nullptr;      // the world this collider is registered with
    std::unique_ptr<btCollisionObject> object_;
    Ref<Rigidbody> attached_;
    int index_ = -1;                     // in the world's collider list
    uint32_t serial_ = 0;                // changes whenever the collider (re)joins the world
    uint64_t changedAt_ = 0;             // the world's change clock at the last change of its Bullet object
    int group_ = 0;                      // its role in the broadphase (see PhysicsWorld.cpp)
    int layer_ = 0;                      // its object's layer as the world last saw it
    bool inBullet_ = false;
    // An empty trigger stays in Bullet, taking no part in pairs or queries, so that growing
    // again costs no new broadphase proxy (a gunshot volume grows at every round).
    bool parked_ = false;
    bool shapeValid_ = false;
    bool builtTrigger_ = false;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 syncedScale_{0.0f, 0.0f, 0.0f};
    const Transform* syncedParent_ = nullptr;  // a new parent may bring a rigid body
    uint32_t syncedVersion_ = 0;               // the transform's pose version at the last sync
    bool synced_ = false;                      // false until the first sync after joining
};

}  // namespace platform
