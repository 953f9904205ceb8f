#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PairSet.h"
#include "platform/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionWorld;
class btConvexShape;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
class btVector3;
struct btDbvtNode;
struct btDbvtProxy;
class btCollisionShape;

namespace platform {

class Collider;
class Engine;
class Rigidbody;
class CharacterController;
class CharacterJoint;

// The engine's physics world, one per engine, on Bullet. Each physics step it pushes
// static and kinematic colliders whose transform or fields changed to Bullet, steps the dynamic bodies, pulls their poses back
// into their transforms and then sends OnTriggerEnter for trigger pairs that began to
// overlap. The queries of the Physics class run here.
class PhysicsWorld final : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::Physics;
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of an engine, made with the engine.
    static PhysicsWorld& Of(Engine& engine);
    // The world of the current engine, or null when there is no engine.
    static PhysicsWorld* Current();

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // A step longer than this is cut into equal substeps no longer than it.
    float maxSubstep = 1.0f / 60.0f;

    void OnPhysics(float deltaTime) override;
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t mask);
    int RaycastAll(Vector3 origin, Vector3 direction, RaycastHit* buffer, int capacity, float maxDistance,
                   uint32_t mask);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    uint32_t mask);
    int OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, uint32_t mask);

    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    // How many times a collider was brought in line with its transform and fields (those
    // that had not changed are skipped and not counted).
    uint64_t colliderSyncs() const { return colliderSyncs_; }
    // Trigger pair tests answered from the last test of a pair whose colliders stood still.
    uint64_t pairTestsSaved() const { return pairTestsSaved_; }
    // The collider's Bullet object was moved or changed other than by a sync (the mover's own moves).
    void MarkChanged(Collider& c);
    // Changes whenever a solid the character mover sweeps against may have changed: a
    // collider joined, left, moved or changed shape, or dynamic bodies stepped. Trigger
    // volumes moving leave it alone.
    uint64_t solidVersion() const { return solidVersion_; }
    // How many shape sweeps character movers have made.
    uint64_t moverSweeps() const { return moverSweeps_; }
    int rigidbodyCount() const { return static_cast<int>(bodies_.size()); }
    // The Bullet world underneath, for measurements against raw Bullet.
    btCollisionWorld& bulletWorld();

    // Registration, called by the components themselves.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(CharacterJoint& joint);
    void Unregister(CharacterJoint& joint);
    int jointCount() const { return static_cast<int>(joints_.size()); }

private:
    friend class CharacterController;
    friend class Rigidbody;
    struct TriggerPair {
        uint32_t serialA, serialB;  // serialA < serialB
        Collider* a;
        Collider* b;
    };
    class Dispatcher;
    class PairFilter;

    static bool SameOwner(const btCollisionObject& a, const btCollisionObject& b);
    void SyncFresh();
    // Calls visit(object) for every collider object on the mask whose box meets [min, max];
    // visit returns false to stop the walk.
    template <class Visit>
    void ForEachInBox(Vector3 min, Vector3 max, uint32_t mask, Visit&& visit);
    // Calls visit(object) for every collision object a shape whose box about its centre is
    // [castMin, castMax] could meet moving from one point to another (castMin = castMax = 0 for
    // a ray), in the order Bullet's own ray and sweep tests visit them; with cull, without those
    // whose own shape the sweep passes plainly clear of.
    template <class Visit>
    void ForEachAlong(const btVector3& from, const btVector3& to, const btVector3& castMin, const btVector3& castMax,
                      bool cull, Visit&& visit);
    // Bullet's closest-hit ray and shape sweep tests over ForEachAlong: the same hits, the same
    // callbacks (a sweep without the narrow tests of shapes it passes clear of).
    template <class Callback>
    void RayTest(const btVector3& from, const btVector3& to, Callback& callback);
    // Whether Bullet's ray test would hit anything at all: it stops at the first collider hit,
    // and a box the segment plainly enters from outside counts without Bullet's test.
    template <class Callback>
    bool RayTestAny(const btVector3& from, const btVector3& to, Callback& callback);
    // A sweep whose callback drops every hit on a collider its shape already touches where it
    // starts passes that shape's centre and radius: such colliders (the floor under a ground
    // probe) are told from their shapes and skip the narrow test.
    template <class Callback>
    void SweepTest(const btConvexShape& shape, const btVector3& from, const btVector3& to, Callback& callback,
                   float startRadius = -1.0f);

    // Brings one collider's Bullet object in line with its component and transform.
    void SyncCollider(Collider& c);
    // SyncCollider for every collider, in list order.
    void SyncAll();
    // Brings a collision object's broadphase box in line with its pose, without moving it
    // between the broadphase's trees.
    void RefitBox(btCollisionObject& object);
    // Moves a collision object's box from the broadphase's moving tree to its fixed tree.
    void ToFixedTree(btCollisionObject& object);
    // RefitBox for a collider already in Bullet, telling the movers near where it was and
    // where it is now when it is a solid.
    void MoveBox(Collider& c);
    // A solid's box (as it stands in the broadphase) joined, left, moved or changed: a mover
    // whose resting move reached into it works its next move out afresh.
    void SolidChanged(const Collider& c);
    void SolidChanged(const Collider& c, Vector3 min, Vector3 max);
    // Something every mover may meet changed (dynamic bodies stepped, a solid changed layer).
    void SolidsChanged();
    void SetResting(CharacterController& mover, bool resting);
    // While a mover works out a move, every query it makes widens the reach it records.
    void BeginReach();
    void Reach(Vector3 min, Vector3 max);
    void EndReach(Vector3& min, Vector3& max);
    // Adds the broadphase pairs a box in either tree makes now (a parked trigger growing again).
    void CollectPairs(btDbvtProxy& proxy);
    // An empty trigger leaves every pair and every query, keeping its proxy; and comes back.
    void Park(Collider& c);
    void Unpark(Collider& c);
    // True when the collider's transform and fields are what its last sync saw.
    bool Unchanged(const Collider& c) const;
    void SyncBody(Rigidbody& rb);
    void AddToBullet(Collider& c);
    void RemoveFromBullet(Collider& c);
    void AddToBullet(Rigidbody& rb);
    void RemoveFromBullet(Rigidbody& rb);
    void RebuildBodyShape(Rigidbody& rb);
    void SyncContinuous(Rigidbody& rb);
    void SweepContinuous(Rigidbody& rb, Vector3 from);
    void StepSubstep(float h);
    // Joints take hold once both their bodies simulate, and let go before a body leaves.
    void SyncJoints();
    void AddToBullet(CharacterJoint& joint, Rigidbody& a, Rigidbody* b);
    void RemoveFromBullet(CharacterJoint& joint);
    void ReleaseJoints(const Rigidbody& rb);
    void ResolveAttachment(Collider& c);
    void DetectTriggers();
    // Keeps boxes moved since the bodies' pair update in the broadphase's moving tree.
    void KeepMovingBoxes();
    void SendTriggerEvents();
    void StepBodies(float deltaTime);
    void PullBodies();
    // Narrow test of two collider objects whose boxes overlap: do they touch or overlap?
    bool Touching(const btCollisionObject& a, const btCollisionObject& b);
    // Sphere against one collider object, exact for spheres, boxes and capsules.
    bool SphereTouches(Vector3 center, float radius, const btCollisionObject& object);
    // Sweeps for the character mover: the closest solid hit of shape from one point to another.
    bool SweepSolid(const btConvexShape& shape, Vector3 from, Vector3 to, const CharacterController& mover,
                    float& fraction, Vector3& normal, Vector3& point);
    // The normal of the solid surface straight below a point (the face a capsule rests on at
    // an edge, where the contact normal is rounded), within depth.
    bool SurfaceBelow(Vector3 point, float depth, const CharacterController& mover, Vector3& normal);
    // Pushes the mover's capsule out of solids it overlaps; returns the correction.
    Vector3 Depenetrate(const CharacterController& mover, Vector3 center);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btSphereShape> querySphere_;
    std::unique_ptr<btCollisionObject> queryObject_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<CharacterJoint*> joints_;
    // Trigger pairs tested in the last step: (changeClock_ at the test << 1) | touching.
    PairSet overlapping_;
    PairSet overlappingNext_;              // scratch for this step
    uint64_t changeClock_ = 0;             // raised by every change of a collider's Bullet object
    uint64_t pairTestsSaved_ = 0;
    std::vector<TriggerPair> entered_;     // pairs that began this step
    std::vector<const btDbvtNode*> nodeStack_;  // broadphase walk
    std::vector<Collider*> fresh_;         // registered since the last sync
    std::vector<CharacterController*> resting_;  // movers whose last move ended where it began
    bool reaching_ = false;
    Vector3 reachMin_, reachMax_;
    std::unique_ptr<btCollisionShape> emptyShape_;
    uint32_t nextSerial_ = 1;
    uint64_t colliderSyncs_ = 0;
    uint64_t solidVersion_ = 0;
    uint64_t moverSweeps_ = 0;
    int dynamicBodies_ = 0;
    std::vector<Vector3> sweepStarts_;  // continuous bodies' centres before a substep
    bool sendingEvents_ = false;
    bool bodiesStepped_ = false;  // bodies stepped (and Bullet updated its pairs) since the trigger pass
};

}  // namespace platform
