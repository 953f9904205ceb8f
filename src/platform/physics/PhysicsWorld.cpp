#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

// The role of each Bullet object, kept in its broadphase filter group so that the pair
// filter and the queries can tell them apart without following pointers.
enum Group : int {
    kGroupTrigger = 1,  // a trigger collider: pairs with any collider, never with bodies
    kGroupSolid = 2,    // a static or kinematic solid collider (the mover too): bodies bump into it
    kGroupProxy = 4,    // a solid collider of a dynamic body: queries and triggers see it, the body collides
    kGroupBody = 8,     // a dynamic body itself: only other bodies and solids meet it
};
constexpr int kGroupCollider = kGroupTrigger | kGroupSolid | kGroupProxy;

enum Kind : int { kKindCollider = 1, kKindBody = 2 };

// Collision objects of colliders point back at their component.
Collider* ColliderOf(const btCollisionObject* object) {
    return object && object->getUserIndex() == kKindCollider ? static_cast<Collider*>(object->getUserPointer())
                                                              : nullptr;
}

int GroupOf(const btBroadphaseProxy* proxy) { return proxy->m_collisionFilterGroup; }

bool BelongsTo(const Collider& c, const Transform& owner) {
    return &c.transform() == &owner || c.transform().IsChildOf(owner);
}

bool BoxesMeet(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
    return minA.x() <= maxB.x() && maxA.x() >= minB.x() && minA.y() <= maxB.y() && maxA.y() >= minB.y() &&
           minA.z() <= maxB.z() && maxA.z() >= minB.z();
}

// Squared distance from p to the segment a-b.
float SegmentDistanceSq(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const float len2 = ab.length2();
    float t = len2 > 0.0f ? (p - a).dot(ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + ab * t - p).length2();
}

bool IsIdentity(const btMatrix3x3& m) {
    return m[0].x() == 1.0f && m[0].y() == 0.0f && m[0].z() == 0.0f && m[1].x() == 0.0f && m[1].y() == 1.0f &&
           m[1].z() == 0.0f && m[2].x() == 0.0f && m[2].y() == 0.0f && m[2].z() == 1.0f;
}

// Boxes up to this half extent are tested unrotated by their centre distances (BoxesOverlap).
constexpr float kLargeExtent = 100.0f;

bool Below(const btVector3& v, float limit) { return v.x() < limit && v.y() < limit && v.z() < limit; }

// Separating-axis test of two oriented boxes (touching counts as overlapping).
bool BoxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb, const btVector3& eb) {
    const btMatrix3x3& A = ta.getBasis();
    const btMatrix3x3& B = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    constexpr float kInside = 1e-3f;
    const bool unrotated = IsIdentity(A) && IsIdentity(B);
    const bool plain = unrotated && Below(ea, kLargeExtent) && Below(eb, kLargeExtent);
    if (plain) {
        // Unrotated boxes (most of a level): each of the fifteen axes below compares one centre
        // distance |d_k| (or 0) with at least the two extents on that axis, plus terms a
        // millionth of the boxes' size, so a millimetre clear of the sum on every axis they
        // overlap, and a millimetre beyond it on one they are apart. (A centre inside the other
        // box, the test below, is clear on every axis here.)
        bool clear = true;
        for (int k = 0; k < 3; ++k) {
            const float gap = std::fabs(d[k]) - (ea[k] + eb[k]);
            if (gap > kInside) return false;
            if (gap > -kInside) clear = false;
        }
        if (clear) return true;
    } else {
        // One box's centre well inside the other (a leaf inside its triggers, a door in its
        // doorway's volume): they overlap, and none of the fifteen axes below could part them,
        // the margin being far above their rounding. Most touching pairs end here, cheaply.
        if (std::fabs(d.dot(A.getColumn(0))) <= ea[0] - kInside &&
            std::fabs(d.dot(A.getColumn(1))) <= ea[1] - kInside && std::fabs(d.dot(A.getColumn(2))) <= ea[2] - kInside)
            return true;
        if (std::fabs(d.dot(B.getColumn(0))) <= eb[0] - kInside &&
            std::fabs(d.dot(B.getColumn(1))) <= eb[1] - kInside && std::fabs(d.dot(B.getColumn(2))) <= eb[2] - kInside)
            return true;
    }
    float R[3][3], AbsR[3][3], t[3];
    if (unrotated) {
        // Unrotated boxes (most of a level): the products below are exactly these.
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                R[i][j] = i == j ? 1.0f : 0.0f;
                AbsR[i][j] = R[i][j] + 1e-6f;
            }
            t[i] = d[i];
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            const btVector3 ai = A.getColumn(i);
            for (int j = 0; j < 3; ++j) {
                R[i][j] = ai.dot(B.getColumn(j));
                AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
            }
            t[i] = d.dot(ai);
        }
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) > ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2]) return false;
    for (int j = 0; j < 3; ++j)
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// A capsule and a box whose answer needs no distance search: 1 when the box's centre lies inside
// the capsule (a character's volume and the body parts within it), 0 when the capsule stays clear
// of the sphere round the box, -1 otherwise. Each case holds by a millimetre, far above the
// distance search's own error, so it answers as the search would.
int CapsuleBoxAtAGlance(const btCollisionObject& capsuleObject, const btCollisionObject& boxObject) {
    constexpr float kClear = 1e-3f;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleObject.getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxObject.getCollisionShape());
    const btVector3& core = box->getHalfExtentsWithoutMargin();
    if (core.x() < 0.0f || core.y() < 0.0f || core.z() < 0.0f) return -1;
    const btTransform& pose = capsuleObject.getWorldTransform();
    const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const float radius = capsule->getRadius();
    const float d2 = SegmentDistanceSq(boxObject.getWorldTransform().getOrigin(), pose.getOrigin() - axis,
                                       pose.getOrigin() + axis);
    if (radius > kClear && d2 <= (radius - kClear) * (radius - kClear)) return 1;
    const float reach = radius + box->getHalfExtentsWithMargin().length() + kClear;
    if (d2 > reach * reach) return 0;
    return -1;
}

// Collects whether two shapes touch, from a Bullet pair test.
struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0.0f) touching = true;
        return 0.0f;
    }
};

// The deepest penetration of the mover's capsule into one solid.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    float deepest = 0.0f;
    btVector3 push{0.0f, 0.0f, 0.0f};
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            // The normal points from B towards A: out of the other shape when we are A.
            push = a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0.0f;
    }
};

// The layer bit a collider's proxy carries (see AddToBullet).
bool Masked(uint32_t mask, const btBroadphaseProxy* proxy) {
    return (mask & static_cast<uint32_t>(proxy->m_collisionFilterMask)) != 0;
}

// Closest ray hit among colliders on the mask.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m) : ClosestRayResultCallback(from, to), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (GroupOf(proxy) & kGroupCollider) && Masked(mask, proxy);
    }
};

// Every collider along a ray, one hit each, nearest first, into the caller's buffer.
struct AllRayCallback : btCollisionWorld::RayResultCallback {
    btVector3 from, to;
    float length;
    uint32_t mask;
    RaycastHit* buffer;
    int capacity;
    int count = 0;
    AllRayCallback(const btVector3& f, const btVector3& t, float len, uint32_t m, RaycastHit* b, int cap)
        : from(f), to(t), length(len), mask(m), buffer(b), capacity(cap) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (GroupOf(proxy) & kGroupCollider) && Masked(mask, proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(r.m_collisionObject);
        const float distance = r.m_hitFraction * length;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 dir = (to - from).normalized();
        if (n.dot(dir) > 0.0f) n = -n;
        RaycastHit h;
        h.collider = c;
        h.distance = distance;
        h.point = FromBt(from + (to - from) * r.m_hitFraction);
        h.normal = FromBt(n.normalized());
        // A mesh reports each triangle: keep the nearest per collider.
        int at = -1;
        for (int i = 0; i < count; ++i)
            if (buffer[i].collider == c) at = i;
        if (at >= 0) {
            if (buffer[at].distance <= distance) return m_closestHitFraction;
            for (int i = at; i + 1 < count; ++i) buffer[i] = buffer[i + 1];
            --count;
        }
        if (count == capacity) {
            if (buffer[count - 1].distance <= distance) return m_closestHitFraction;
            --count;
        }
        int i = count;
        while (i > 0 && buffer[i - 1].distance > distance) {
            buffer[i] = buffer[i - 1];
            --i;
        }
        buffer[i] = h;
        ++count;
        // Once full, nothing beyond the farthest kept hit matters.
        if (count == capacity) m_closestHitFraction = buffer[count - 1].distance / length;
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Closest sphere-cast hit among colliders on the mask, leaving out those the sphere
// overlaps where it starts.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    uint32_t mask;
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t m) : ClosestConvexResultCallback(from, to), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (GroupOf(proxy) & kGroupCollider) && Masked(mask, proxy);
    }
};

}  // namespace

// ---- Bullet hooks ----

// Trigger pairs and body-proxy pairs are ours to judge: Bullet's narrow phase only runs for
// pairs in which a dynamic body meets a solid or another body.
class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const int groups = GroupOf(a->getBroadphaseHandle()) | GroupOf(b->getBroadphaseHandle());
        if (groups & (kGroupTrigger | kGroupProxy)) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Which boxes the broadphase keeps as pairs: bodies with bodies and solids, and any
// collider with a trigger, except colliders of one object or one body.
class PhysicsWorld::PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const int g0 = GroupOf(p0), g1 = GroupOf(p1);
        if (!g0 || !g1) return false;  // a parked trigger pairs with nothing
        if ((g0 | g1) & kGroupBody) {
            const int other = (g0 & kGroupBody) ? g1 : g0;
            return (other & (kGroupBody | kGroupSolid)) != 0;
        }
        if (!((g0 | g1) & kGroupTrigger)) return false;
        return !SameOwner(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                          *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

bool PhysicsWorld::SameOwner(const btCollisionObject& a, const btCollisionObject& b) {
    const Collider* ca = ColliderOf(&a);
    const Collider* cb = ColliderOf(&b);
    if (!ca || !cb) return false;
    if (&ca->gameObject() == &cb->gameObject()) return true;
    const Rigidbody* ra = ca->attached_.get();
    return ra && ra == cb->attached_.get();
}

// ---- the world ----

PhysicsWorld::PhysicsWorld() {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<Dispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    pairFilter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    // We move static and kinematic objects' boxes ourselves, only when they move.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity));
    querySphere_ = std::make_unique<btSphereShape>(1.0f);
    queryObject_ = std::make_unique<btCollisionObject>();
    queryObject_->setCollisionShape(querySphere_.get());
    emptyShape_ = std::make_unique<btEmptyShape>();
    colliders_.reserve(1024);
    bodies_.reserve(64);
    overlapping_.Reset(512);
    overlappingNext_.Reset(512);
    entered_.reserve(256);
    nodeStack_.reserve(256);
    fresh_.reserve(256);
    sweepStarts_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before the services; anything left is cut loose here.
    for (Collider* c : colliders_) {
        if (c->inBullet_) world_->removeCollisionObject(c->object_.get());
        c->inBullet_ = false;
        c->world_ = nullptr;
        c->index_ = -1;
    }
    for (CharacterJoint* j : joints_) {
        if (j->inBullet_) world_->removeConstraint(j->constraint_.get());
        j->inBullet_ = false;
        j->world_ = nullptr;
        j->index_ = -1;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->inBullet_) world_->removeRigidBody(rb->body_.get());
        rb->inBullet_ = false;
        rb->world_ = nullptr;
        rb->index_ = -1;
    }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) { return *engine.Service<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Current() {
    const Engine* engine = Engine::Current();
    return engine ? engine->Service<PhysicsWorld>() : nullptr;
}

btCollisionWorld& PhysicsWorld::bulletWorld() { return *world_; }

// ---- registration ----

void PhysicsWorld::Register(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    if (!c.object_) {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setUserPointer(&c);
        c.object_->setUserIndex(kKindCollider);
    }
    c.serial_ = nextSerial_++;
    c.builtTrigger_ = c.isTrigger;
    c.syncedScale_ = Vector3(0.0f, 0.0f, 0.0f);  // forces a shape build
    c.synced_ = false;
    c.syncedParent_ = c.transform().parent();
    ResolveAttachment(c);
    SyncCollider(c);
    fresh_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.world_ != this) return;
    if (Rigidbody* rb = c.attached_.get()) {
        // The body's compound points at this collider's shape: take the body out until it is rebuilt.
        if (rb->inBullet_) RemoveFromBullet(*rb);
        rb->shapeDirty_ = true;
    }
    if (c.inBullet_) RemoveFromBullet(c);
    if (auto* mover = dynamic_cast<CharacterController*>(&c)) SetResting(*mover, false);
    const int i = c.index_;
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->index_ = i;
    colliders_.pop_back();
    for (size_t k = 0; k < fresh_.size(); ++k)
        if (fresh_[k] == &c) {
            fresh_[k] = fresh_.back();
            fresh_.pop_back();
            break;
        }
    c.world_ = nullptr;
    c.index_ = -1;
    c.serial_ = 0;  // pending trigger events for it are dropped
    c.attached_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&rb);
    if (!rb.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, emptyShape_.get(), btVector3(0.0f, 0.0f, 0.0f));
        rb.body_ = std::make_unique<btRigidBody>(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kKindBody);
        // Each body's gravity is ours to set (useGravity); the world's must not overwrite it.
        rb.body_->setFlags(rb.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    rb.shapeDirty_ = true;
    const Transform& t = rb.transform();
    rb.pulledPosition_ = t.position();
    rb.pulledRotation_ = t.rotation();
    for (Collider* c : colliders_)
        if (&c->transform() == &t || c->transform().IsChildOf(t)) ResolveAttachment(*c);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.world_ != this) return;
    if (rb.inBullet_) RemoveFromBullet(rb);
    const int i = rb.index_;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->index_ = i;
    bodies_.pop_back();
    rb.world_ = nullptr;
    rb.index_ = -1;
    for (Collider* c : colliders_)
        if (c->attached_.get() == &rb) ResolveAttachment(*c);
}

void PhysicsWorld::ResolveAttachment(Collider& c) {
    Rigidbody* found = nullptr;
    for (Transform* t = &c.transform(); t && !found; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            if (rb && rb->world_ == this) {
                found = rb;
                break;
            }
        }
    }
    Rigidbody* before = c.attached_.get();
    if (before == found) return;
    if (before) before->shapeDirty_ = true;
    if (found) found->shapeDirty_ = true;
    c.attached_ = found;
}

// ---- keeping Bullet in line with the components ----

void PhysicsWorld::AddToBullet(Collider& c) {
    btCollisionObject* o = c.object_.get();
    o->setCollisionShape(c.shape_.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    c.group_ = c.isTrigger ? kGroupTrigger
                           : (c.attached_ && c.attached_->dynamic() ? kGroupProxy : kGroupSolid);
    c.layer_ = c.gameObject().layer;
    // The proxy's mask holds the layer bit, so queries can skip by layer without leaving the tree.
    world_->addCollisionObject(o, c.group_, static_cast<int>(LayerMask::Bit(c.layer_)));
    // A character mover refits its box at every move, so Bullet keeps it in its small moving
    // tree, where a refit is cheapest; every other box goes to the fixed tree at once.
    if (!dynamic_cast<CharacterController*>(&c)) ToFixedTree(*o);
    if (c.group_ != kGroupTrigger) SolidChanged(c);
    // Asleep to Bullet: it only moves when we move it.
    o->forceActivationState(ISLAND_SLEEPING);
    c.inBullet_ = true;
}

void PhysicsWorld::RemoveFromBullet(Collider& c) {
    c.parked_ = false;
    if (c.group_ != kGroupTrigger) SolidChanged(c);
    world_->removeCollisionObject(c.object_.get());
    c.inBullet_ = false;
}

inline bool PhysicsWorld::Unchanged(const Collider& c) const {
    const Transform& t = c.transform();
    if (!c.synced_ || t.poseVersion() != c.syncedVersion_ || t.parent() != c.syncedParent_) return false;
    if (c.isTrigger != c.builtTrigger_ || c.ShapeOutdated()) return false;
    if (!c.inBullet_) return true;  // out for a reason that has not changed
    const int group = c.isTrigger ? kGroupTrigger : (c.attached_ && c.attached_->dynamic() ? kGroupProxy : kGroupSolid);
    return group == c.group_ && c.gameObject().layer == c.layer_;
}

void PhysicsWorld::MarkChanged(Collider& c) { c.changedAt_ = ++changeClock_; }

void PhysicsWorld::SyncCollider(Collider& c) {
    // Nothing the world copied from this collider has changed: its Bullet object stands.
    if (Unchanged(c)) return;
    ++colliderSyncs_;
    MarkChanged(c);
    const Transform& t = c.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    bool moved = position != c.syncedPosition_ || rotation != c.syncedRotation_;
    if (t.parent() != c.syncedParent_) {
        c.syncedParent_ = t.parent();
        ResolveAttachment(c);
    }
    if (c.ShapeOutdated() || scale != c.syncedScale_) {
        Rigidbody* rb = c.attached_.get();
        if (!c.RebuildsInPlace()) {
            if (rb && rb->inBullet_) RemoveFromBullet(*rb);
            if (c.inBullet_) RemoveFromBullet(c);
        }
        c.shapeValid_ = c.BuildShape(scale);
        ++solidVersion_;
        c.syncedScale_ = scale;
        if (rb) rb->shapeDirty_ = true;
        moved = true;
    }
    const bool finite = position.IsFinite() && rotation.IsFinite() && scale.IsFinite();
    if (!finite && c.inBullet_) Log::Debug("Collider: its transform is not finite; it leaves the physics world");
    const bool wanted = c.shapeValid_ && finite;
    const int group = c.isTrigger ? kGroupTrigger
                                  : (c.attached_ && c.attached_->dynamic() ? kGroupProxy : kGroupSolid);
    // An empty trigger is parked rather than taken out, and comes back in place when it grows.
    const bool parks = !wanted && finite && c.BuiltEmpty() && c.inBullet_ && c.isTrigger && c.builtTrigger_ &&
                       group == c.group_;
    if (c.inBullet_ && !parks && (!wanted || group != c.group_ || c.isTrigger != c.builtTrigger_)) RemoveFromBullet(c);
    if (c.isTrigger != c.builtTrigger_) {
        // Becoming (or ceasing to be) a trigger is a new start for its pairs.
        c.builtTrigger_ = c.isTrigger;
        c.serial_ = nextSerial_++;
    }
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
    // Read after the pose: reading it is what lets a later change raise the version again.
    c.syncedVersion_ = t.poseVersion();
    c.synced_ = true;
    if (!wanted) {
        if (parks && !c.parked_) Park(c);
        return;
    }
    const bool unparks = c.inBullet_ && c.parked_;
    if (unparks) {
        Unpark(c);
        moved = true;
    }
    if (c.inBullet_ && c.gameObject().layer != c.layer_) {
        c.layer_ = c.gameObject().layer;
        c.object_->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(LayerMask::Bit(c.layer_));
        SolidsChanged();
    }
    if (moved || !c.inBullet_) {
        const Vector3 offset = rotation * Vector3::Scale(c.LocalCenter(), scale);
        c.object_->setWorldTransform(ToBt(position + offset, c.KeepsUpright() ? Quaternion::identity() : rotation));
    }
    if (!c.inBullet_) {
        AddToBullet(c);
    } else if (moved) {
        MoveBox(c);
    }
    // Its pairs went when it was parked; a refit finds only those beyond its old leaf.
    if (unparks) CollectPairs(*static_cast<btDbvtProxy*>(c.object_->getBroadphaseHandle()));
}

void PhysicsWorld::Park(Collider& c) {
    btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher_.get());
    proxy->m_collisionFilterGroup = 0;
    c.parked_ = true;
}

void PhysicsWorld::Unpark(Collider& c) {
    c.object_->getBroadphaseHandle()->m_collisionFilterGroup = c.group_;
    c.parked_ = false;
}

void PhysicsWorld::MoveBox(Collider& c) {
    const btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
    if (c.group_ == kGroupTrigger || !proxy) {
        RefitBox(*c.object_);
        return;
    }
    const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    RefitBox(*c.object_);
    if (lo == proxy->m_aabbMin && hi == proxy->m_aabbMax) return;
    SolidChanged(c, FromBt(lo), FromBt(hi));                               // where it was
    SolidChanged(c, FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax));  // where it is
}

void PhysicsWorld::SolidChanged(const Collider& c) {
    const btBroadphaseProxy* proxy = c.object_->getBroadphaseHandle();
    if (proxy) SolidChanged(c, FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax));
    else ++solidVersion_;
}

void PhysicsWorld::SolidChanged(const Collider& c, Vector3 min, Vector3 max) {
    ++solidVersion_;
    for (size_t i = 0; i < resting_.size();) {
        CharacterController& mover = *resting_[i];
        const CharacterController::Rest& rest = mover.rest_;
        // The mover's own colliders are never in its way.
        if (&mover != &c && BoxesMeet(ToBt(min), ToBt(max), ToBt(rest.reachMin), ToBt(rest.reachMax)) &&
            !BelongsTo(c, mover.transform())) {
            SetResting(mover, false);
            continue;  // the last mover took this slot
        }
        ++i;
    }
}

void PhysicsWorld::SolidsChanged() {
    ++solidVersion_;
    while (!resting_.empty()) SetResting(*resting_.back(), false);
}

void PhysicsWorld::SetResting(CharacterController& mover, bool resting) {
    mover.rest_.valid = resting;
    if (resting == (mover.restingAt_ >= 0)) return;
    if (resting) {
        mover.restingAt_ = static_cast<int>(resting_.size());
        resting_.push_back(&mover);
        return;
    }
    const auto at = static_cast<size_t>(mover.restingAt_);
    resting_[at] = resting_.back();
    resting_[at]->restingAt_ = static_cast<int>(at);
    resting_.pop_back();
    mover.restingAt_ = -1;
}

void PhysicsWorld::BeginReach() {
    reaching_ = true;
    reachMin_ = Vector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    reachMax_ = -reachMin_;
}

void PhysicsWorld::Reach(Vector3 min, Vector3 max) {
    if (!reaching_) return;
    reachMin_ = Vector3::Min(reachMin_, min);
    reachMax_ = Vector3::Max(reachMax_, max);
}

void PhysicsWorld::EndReach(Vector3& min, Vector3& max) {
    reaching_ = false;
    // A little beyond what the queries covered, for the searches' own tolerances.
    const Vector3 slack(0.01f, 0.01f, 0.01f);
    min = reachMin_ - slack;
    max = reachMax_ + slack;
}

namespace {
// How far a moving trigger's broadphase leaf stands off its box (see RefitBox), and how many
// frames of its last move the leaf reaches ahead of it, in the direction it went.
constexpr float kTriggerLeafMargin = 0.2f;
constexpr float kTriggerLookahead = 8.0f;

// Records the broadphase pairs a refitted box makes, as the broadphase's own update does.
struct PairCollector final : btDbvt::ICollide {
    btDbvtBroadphase* broadphase;
    explicit PairCollector(btDbvtBroadphase* b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        broadphase->m_paircache->addOverlappingPair(pa, pb);
        ++broadphase->m_newpairs;
    }
};
// The broadphase's stage lists: proxies linked through links[0] (previous) and links[1] (next).
void Link(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}
void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}
}  // namespace

// Bullet puts a new box in its moving tree and hands it to the fixed tree once it has kept
// still for a couple of frames, allocating the fixed tree's nodes then: for a box that moves
// from the start (a bone of a suspect taking aim) that is whenever it first stops, in the middle
// of play. The world hands every collider's box over as it joins, as the broadphase would,
// and from then on refits it in place (RefitBox).
void PhysicsWorld::ToFixedTree(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return;
    btDbvtBroadphase& bp = *broadphase_;
    Unlink(proxy, bp.m_stageRoots[proxy->stage]);
    Link(proxy, bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
    bp.m_sets[btDbvtBroadphase::DYNAMIC_SET].remove(proxy->leaf);
    const btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    proxy->leaf = bp.m_sets[btDbvtBroadphase::FIXED_SET].insert(box, proxy);
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
    bp.m_fixedleft = bp.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    bp.m_needcleanup = true;
}

// Bullet's box update takes a box resting in the broadphase's fixed tree over to its moving
// tree, and its pair pass hands back every box that then keeps still for a frame; each hand-over
// frees and allocates tree nodes, so a door that swings, waits and swings again would allocate
// every time. A box in the fixed tree is therefore refitted where it is, fattened and searched
// for new pairs exactly as the moving tree's update does; a box in the moving tree (new, or
// moving every frame since) takes Bullet's own path. Pairs come out the same either way.
void PhysicsWorld::RefitBox(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    const bool fixedLeaf = proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT;
    const bool trigger = proxy && GroupOf(proxy) == kGroupTrigger;
    if (!proxy || (!fixedLeaf && !trigger)) {
        world_->updateSingleAabb(&object);
        return;
    }
    // The box the world's own update would set: the shape's, grown by the contact threshold.
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    btDbvtBroadphase& bp = *broadphase_;
    btDbvt& tree = bp.m_sets[fixedLeaf ? btDbvtBroadphase::FIXED_SET : btDbvtBroadphase::DYNAMIC_SET];
    btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    bool grew = true;
    ++bp.m_updates_call;
    if (Intersect(proxy->leaf->volume, box)) {
        btVector3 velocity = (proxy->m_aabbMax - proxy->m_aabbMin) / 2 * bp.m_prediction;
        const btVector3 delta = lo - proxy->m_aabbMin;
        for (int i = 0; i < 3; ++i)
            if (delta[i] < 0.0f) velocity[i] = -velocity[i];
        // Only the trigger pass reads a trigger's pairs, and it tests each one against the
        // boxes themselves: a trigger's leaf can take a wider margin and reach ahead of its
        // motion, so that one moving (with a door, a character) is refitted every several
        // frames rather than every frame. Solids keep Bullet's own leaves, which decide what
        // dynamic bodies meet.
        const float margin = trigger ? kTriggerLeafMargin : gDbvtMargin;
        if (trigger) velocity = delta * kTriggerLookahead;
        grew = tree.update(proxy->leaf, box, velocity, margin);
    } else {
        tree.update(proxy->leaf, box);
    }
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    if (!fixedLeaf) {
        // As the broadphase's own update does: a box that moved this frame joins the current
        // stage, so it is handed to the fixed tree only after it has kept still for a while.
        Unlink(proxy, bp.m_stageRoots[proxy->stage]);
        proxy->stage = bp.m_stageCurrent;
        Link(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    }
    if (!grew) return;
    ++bp.m_updates_done;
    bp.m_needcleanup = true;
    if (bp.m_deferedcollide) return;
    CollectPairs(*proxy);
}

void PhysicsWorld::CollectPairs(btDbvtProxy& proxy) {
    btDbvtBroadphase& bp = *broadphase_;
    PairCollector collect(&bp);
    btDbvt& fixed = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    fixed.collideTTpersistentStack(fixed.m_root, proxy.leaf, collect);
    btDbvt& moving = bp.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    moving.collideTTpersistentStack(moving.m_root, proxy.leaf, collect);
}

void PhysicsWorld::AddToBullet(Rigidbody& rb) {
    world_->addRigidBody(rb.body_.get(), kGroupBody, -1);
    rb.inBullet_ = true;
    ++dynamicBodies_;
}

void PhysicsWorld::RemoveFromBullet(Rigidbody& rb) {
    ReleaseJoints(rb);
    world_->removeRigidBody(rb.body_.get());
    rb.inBullet_ = false;
    --dynamicBodies_;
}

// ---- joints ----

void PhysicsWorld::Register(CharacterJoint& j) {
    if (j.world_ == this) return;
    j.world_ = this;
    j.index_ = static_cast<int>(joints_.size());
    joints_.push_back(&j);
}

void PhysicsWorld::Unregister(CharacterJoint& j) {
    if (j.world_ != this) return;
    if (j.inBullet_) RemoveFromBullet(j);
    const int i = j.index_;
    joints_[static_cast<size_t>(i)] = joints_.back();
    joints_[static_cast<size_t>(i)]->index_ = i;
    joints_.pop_back();
    j.world_ = nullptr;
    j.index_ = -1;
}

void PhysicsWorld::RemoveFromBullet(CharacterJoint& j) {
    world_->removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.bodyA_ = j.bodyB_ = nullptr;
    j.inBullet_ = false;
}

// A constraint holds its bodies by pointer: it leaves the world before either of them does.
void PhysicsWorld::ReleaseJoints(const Rigidbody& rb) {
    for (CharacterJoint* j : joints_)
        if (j->inBullet_ && (j->bodyA_ == &rb || j->bodyB_ == &rb)) RemoveFromBullet(*j);
}

void PhysicsWorld::AddToBullet(CharacterJoint& j, Rigidbody& a, Rigidbody* b) {
    if (!j.hasRestPose_) {
        const Transform& t = j.transform();
        const Vector3 pivot = t.TransformPoint(j.anchor);
        const Vector3 axis = j.axis.sqrMagnitude() > 1e-10f ? j.axis : Vector3::right();
        const Quaternion frame = t.rotation() * Quaternion::FromToRotation(Vector3::right(), axis);
        const btTransform world = ToBt(pivot, frame);
        const btTransform inA = a.body_->getWorldTransform().inverse() * world;
        const btTransform inB = b ? b->body_->getWorldTransform().inverse() * world : world;
        j.framePositionA_ = FromBt(inA.getOrigin());
        j.frameRotationA_ = FromBt(inA.getRotation());
        j.framePositionB_ = FromBt(inB.getOrigin());
        j.frameRotationB_ = FromBt(inB.getRotation());
        j.hasRestPose_ = true;
    }
    const btTransform frameA = ToBt(j.framePositionA_, j.frameRotationA_);
    const btTransform frameB = ToBt(j.framePositionB_, j.frameRotationB_);
    // Without a connected body the joint holds on to Bullet's fixed body, whose frame is the world's.
    btRigidBody& other = b ? *b->body_ : btTypedConstraint::getFixedBody();
    j.constraint_ = std::make_unique<btConeTwistConstraint>(*a.body_, other, frameA, frameB);
    const auto radians = [](float degrees) {
        return std::isfinite(degrees) ? std::clamp(degrees, 0.0f, 180.0f) * 0.017453292519943295f : 0.0f;
    };
    j.constraint_->setLimit(radians(j.swingLimit), radians(j.swingLimit), radians(j.twistLimit));
    world_->addConstraint(j.constraint_.get(), true);
    j.bodyA_ = &a;
    j.bodyB_ = b;
    j.inBullet_ = true;
    a.body_->activate(true);
    if (b) b->body_->activate(true);
}

void PhysicsWorld::SyncJoints() {
    for (CharacterJoint* j : joints_) {
        Rigidbody* a = j->gameObject().GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        // A joint whose connected body was destroyed stays loose rather than pinning to the world.
        const bool ready = a && a->inBullet_ && a != b && (b ? b->inBullet_ : !j->connectedBody.expired());
        if (j->inBullet_ && (!ready || j->bodyA_ != a || j->bodyB_ != b)) RemoveFromBullet(*j);
        if (ready && !j->inBullet_) AddToBullet(*j, *a, b);
    }
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& rb) {
    rb.shapeDirty_ = false;
    const bool wasIn = rb.inBullet_;
    if (wasIn) RemoveFromBullet(rb);
    const Transform& t = rb.transform();
    const btTransform bodyPose = ToBt(t.position(), t.rotation());
    const btTransform toBody = bodyPose.inverse();
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : colliders_) {
        if (c->attached_.get() != &rb || c->isTrigger || !c->shapeValid_ || !c->shape_) continue;
        const Transform& ct = c->transform();
        const Vector3 scale = ct.lossyScale();
        const Vector3 offset = ct.rotation() * Vector3::Scale(c->LocalCenter(), scale);
        const btTransform pose = ToBt(ct.position() + offset, c->KeepsUpright() ? Quaternion::identity() : ct.rotation());
        compound->addChildShape(toBody * pose, c->shape_.get());
    }
    const float mass = std::isfinite(rb.mass) ? std::max(rb.mass, 1e-4f) : 1.0f;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (compound->getNumChildShapes() > 0) {
        compound->calculateLocalInertia(mass, inertia);
        rb.body_->setCollisionShape(compound.get());
    } else {
        // Nothing to touch with: it still falls, like a point mass.
        inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        rb.body_->setCollisionShape(emptyShape_.get());
    }
    rb.compound_ = std::move(compound);
    rb.body_->setMassProps(mass, inertia);
    rb.body_->updateInertiaTensor();
    rb.builtMass_ = rb.mass;
    if (wasIn) AddToBullet(rb);
}

// A continuous body's sweep sphere is the largest one its shape's box surely holds (half
// its thinnest side); a body with no solid collider has none, and is not swept.
void PhysicsWorld::SyncContinuous(Rigidbody& rb) {
    float radius = 0.0f;
    if (rb.collisionDetectionMode == CollisionDetectionMode::Continuous && rb.compound_ &&
        rb.compound_->getNumChildShapes() > 0) {
        btVector3 low, high;
        rb.compound_->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 extent = high - low;
        radius = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
        if (!std::isfinite(radius) || radius <= 0.0f) radius = 0.0f;
    }
    rb.builtSweepRadius_ = radius;
}

// Continuous collision: after a substep, the sphere inside each continuous body is swept
// along the substep's motion against solids, and a body that crossed one is put back where
// the sphere first touched it, its speed into the solid taken away, so it stays on its
// near side. Only motions longer than the sphere's radius are swept (Bullet's own sweep
// serves convex shapes only, and bodies here are compounds). Solids the sphere already
// touches where it starts are left out, so a body made inside another clears it.
void PhysicsWorld::SweepContinuous(Rigidbody& rb, Vector3 start) {
    const btVector3 from = ToBt(start);
    const float radius = rb.builtSweepRadius_;
    btRigidBody* body = rb.body_.get();
    const btVector3 to = body->getWorldTransform().getOrigin();
    if (radius <= 0.0f || (to - from).length2() <= radius * radius) return;
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        PhysicsWorld* world;
        Vector3 start;
        float radius;
        Callback(const btVector3& f, const btVector3& t, PhysicsWorld* w, float r)
            : ClosestConvexResultCallback(f, t), world(w), start(FromBt(f)), radius(r) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return GroupOf(proxy) == kGroupSolid; }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            if (r.m_hitFraction < m_closestHitFraction &&
                world->SphereTouches(start, radius * 0.999f, *r.m_hitCollisionObject))
                return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    Callback cb(from, to, this, radius);
    btSphereShape sphere(radius);
    SweepTest(sphere, from, to, cb, radius * 0.999f);
    if (!cb.hasHit()) return;
    btVector3 normal = cb.m_hitNormalWorld;
    if (normal.dot(to - from) > 0.0f) normal = -normal;
    normal.normalize();
    btTransform pose = body->getWorldTransform();
    pose.setOrigin(from + (to - from) * cb.m_closestHitFraction + normal * 1e-3f);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    const btVector3 v = body->getLinearVelocity();
    const float into = v.dot(normal);
    if (into < 0.0f) body->setLinearVelocity(v - normal * into);
}

void PhysicsWorld::SyncBody(Rigidbody& rb) {
    const Transform& t = rb.transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const bool finite = position.IsFinite() && rotation.IsFinite();
    const bool wanted = rb.dynamic() && finite;
    if (!finite && rb.inBullet_) Log::Debug("Rigidbody: its transform is not finite; it stops simulating");
    if (rb.inBullet_ && !wanted) RemoveFromBullet(rb);
    if (!wanted) {
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = Vector3();
        rb.pendingTorque_ = rb.pendingAngularAcceleration_ = rb.pendingAngularImpulse_ = Vector3();
        rb.pendingAngularVelocityChange_ = Vector3();
        return;
    }
    btRigidBody* body = rb.body_.get();
    if (rb.shapeDirty_ || rb.mass != rb.builtMass_) {
        body->setWorldTransform(ToBt(position, rotation));
        RebuildBodyShape(rb);
    }
    if (!rb.inBullet_) {
        body->setWorldTransform(ToBt(position, rotation));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        AddToBullet(rb);
        rb.pulledPosition_ = position;
        rb.pulledRotation_ = rotation;
        body->activate(true);
    } else if (position != rb.pulledPosition_ || rotation != rb.pulledRotation_) {
        // Game code moved it: the body jumps there.
        body->setWorldTransform(ToBt(position, rotation));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        rb.pulledPosition_ = position;
        rb.pulledRotation_ = rotation;
        body->activate(true);
    }
    SyncContinuous(rb);
    body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0.0f, 0.0f, 0.0f));
    const float linear = std::isfinite(rb.drag) ? std::clamp(1.0f - std::exp(-std::max(rb.drag, 0.0f)), 0.0f, 1.0f) : 0.0f;
    const float angular =
        std::isfinite(rb.angularDrag) ? std::clamp(1.0f - std::exp(-std::max(rb.angularDrag, 0.0f)), 0.0f, 1.0f) : 0.0f;
    body->setDamping(linear, angular);
    bool woken = false;
    if (rb.hasSetVelocity_) {
        body->setLinearVelocity(ToBt(rb.setVelocity_));
        rb.hasSetVelocity_ = false;
        woken = true;
    }
    if (rb.hasSetAngularVelocity_) {
        body->setAngularVelocity(ToBt(rb.setAngularVelocity_));
        rb.hasSetAngularVelocity_ = false;
        woken = true;
    }
    if (rb.pendingImpulse_ != Vector3() || rb.pendingVelocityChange_ != Vector3()) {
        body->applyCentralImpulse(ToBt(rb.pendingImpulse_));
        body->setLinearVelocity(body->getLinearVelocity() + ToBt(rb.pendingVelocityChange_));
        rb.pendingImpulse_ = rb.pendingVelocityChange_ = Vector3();
        woken = true;
    }
    if (rb.pendingAngularImpulse_ != Vector3() || rb.pendingAngularVelocityChange_ != Vector3()) {
        body->applyTorqueImpulse(ToBt(rb.pendingAngularImpulse_));
        body->setAngularVelocity(body->getAngularVelocity() + ToBt(rb.pendingAngularVelocityChange_));
        rb.pendingAngularImpulse_ = rb.pendingAngularVelocityChange_ = Vector3();
        woken = true;
    }
    if (rb.pendingForce_ != Vector3() || rb.pendingAcceleration_ != Vector3() || rb.pendingTorque_ != Vector3() ||
        rb.pendingAngularAcceleration_ != Vector3())
        woken = true;
    if (woken) body->activate(true);
}

void PhysicsWorld::StepBodies(float deltaTime) {
    if (dynamicBodies_ <= 0) return;
    SolidsChanged();  // bodies move, and their contacts push kinematic solids' proxies
    bodiesStepped_ = true;
    const float limit = maxSubstep > 1e-4f ? maxSubstep : 1.0f / 60.0f;
    const int steps = std::clamp(static_cast<int>(std::ceil(deltaTime / limit - 1e-4f)), 1, 16);
    const float h = deltaTime / static_cast<float>(steps);
    for (int s = 0; s < steps; ++s) {
        for (Rigidbody* rb : bodies_) {
            if (!rb->inBullet_) continue;
            btRigidBody* body = rb->body_.get();
            const float mass = std::max(rb->mass, 1e-4f);
            if (rb->pendingForce_ != Vector3() || rb->pendingAcceleration_ != Vector3())
                body->applyCentralForce(ToBt(rb->pendingForce_ + rb->pendingAcceleration_ * mass));
            if (rb->pendingTorque_ != Vector3()) body->applyTorque(ToBt(rb->pendingTorque_));
            if (rb->pendingAngularAcceleration_ != Vector3())
                body->setAngularVelocity(body->getAngularVelocity() + ToBt(rb->pendingAngularAcceleration_ * h));
        }
        StepSubstep(h);
    }
    for (Rigidbody* rb : bodies_) {
        rb->pendingForce_ = rb->pendingAcceleration_ = rb->pendingTorque_ = rb->pendingAngularAcceleration_ = Vector3();
    }
}

void PhysicsWorld::StepSubstep(float h) {
    sweepStarts_.clear();
    for (Rigidbody* rb : bodies_)
        if (rb->inBullet_ && rb->builtSweepRadius_ > 0.0f) sweepStarts_.push_back(FromBt(rb->body_->getWorldTransform().getOrigin()));
    world_->stepSimulation(h, 0);
    size_t i = 0;
    for (Rigidbody* rb : bodies_)
        if (rb->inBullet_ && rb->builtSweepRadius_ > 0.0f) SweepContinuous(*rb, sweepStarts_[i++]);
}

void PhysicsWorld::PullBodies() {
    if (dynamicBodies_ <= 0) return;
    for (Rigidbody* rb : bodies_) {
        if (!rb->inBullet_ || !rb->body_->isActive()) continue;
        const btTransform& pose = rb->body_->getWorldTransform();
        Transform& t = rb->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read back what the transform holds, so the next step does not take it for a move.
        rb->pulledPosition_ = t.position();
        rb->pulledRotation_ = t.rotation();
    }
    for (Collider* c : colliders_)
        if (c->group_ == kGroupProxy && c->inBullet_) SyncCollider(*c);
}

void PhysicsWorld::SyncFresh() {
    if (fresh_.empty()) return;
    for (Collider* c : fresh_) SyncCollider(*c);
    fresh_.clear();
}

void PhysicsWorld::SyncTransforms() {
    fresh_.clear();
    for (Rigidbody* rb : bodies_)
        if (rb->inBullet_) SyncBody(*rb);
    SyncAll();
}

// ---- the step ----

void PhysicsWorld::SyncAll() {
    // Most colliders stand still: their check is made here, without a call per collider.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (!Unchanged(*colliders_[i])) SyncCollider(*colliders_[i]);
}

void PhysicsWorld::OnPhysics(float deltaTime) {
    fresh_.clear();
    SyncAll();
    for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
    if (!joints_.empty()) SyncJoints();
    StepBodies(deltaTime);
    PullBodies();
    DetectTriggers();
    SendTriggerEvents();
}

bool PhysicsWorld::SphereTouches(Vector3 center, float radius, const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const btVector3 c = ToBt(center);
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const float r = radius + static_cast<const btSphereShape*>(shape)->getRadius();
        return (c - pose.getOrigin()).length2() <= r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
        const btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 local = pose.invXform(c);
        const btVector3 nearest(std::clamp(local.x(), -he.x(), he.x()), std::clamp(local.y(), -he.y(), he.y()),
                                std::clamp(local.z(), -he.z(), he.z()));
        return (local - nearest).length2() <= radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        const float r = radius + capsule->getRadius();
        return SegmentDistanceSq(c, pose.getOrigin() - axis, pose.getOrigin() + axis) <= r * r;
    }
    default: {
        querySphere_->setUnscaledRadius(radius);
        queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        TouchCallback touch;
        world_->contactPairTest(queryObject_.get(), const_cast<btCollisionObject*>(&object), touch);
        return touch.touching;
    }
    }
}

bool PhysicsWorld::Touching(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType();
    const int tb = b.getCollisionShape()->getShapeType();
    if (ta == SPHERE_SHAPE_PROXYTYPE)
        return SphereTouches(FromBt(a.getWorldTransform().getOrigin()),
                             static_cast<const btSphereShape*>(a.getCollisionShape())->getRadius(), b);
    if (tb == SPHERE_SHAPE_PROXYTYPE)
        return SphereTouches(FromBt(b.getWorldTransform().getOrigin()),
                             static_cast<const btSphereShape*>(b.getCollisionShape())->getRadius(), a);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE)
        return BoxesOverlap(a.getWorldTransform(), static_cast<const btBoxShape*>(a.getCollisionShape())->getHalfExtentsWithMargin(),
                            b.getWorldTransform(), static_cast<const btBoxShape*>(b.getCollisionShape())->getHalfExtentsWithMargin());
    if (ta == CAPSULE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) {
        const int quick = CapsuleBoxAtAGlance(a, b);
        if (quick >= 0) return quick == 1;
    } else if (ta == BOX_SHAPE_PROXYTYPE && tb == CAPSULE_SHAPE_PROXYTYPE) {
        const int quick = CapsuleBoxAtAGlance(b, a);
        if (quick >= 0) return quick == 1;
    }
    if (a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConvex()) {
        // Distance alone (no penetration depth) answers "do they touch" at a fraction of the cost.
        // It measures between the shapes' cores: a capsule's core is its segment, its margin
        // the radius.
        btGjkEpaSolver2::sResults result;
        const bool apart = btGjkEpaSolver2::Distance(static_cast<const btConvexShape*>(a.getCollisionShape()),
                                                     a.getWorldTransform(),
                                                     static_cast<const btConvexShape*>(b.getCollisionShape()),
                                                     b.getWorldTransform(), btVector3(1.0f, 0.0f, 0.0f), result);
        const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
        const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
        return !apart || result.distance <= sa->getMarginNonVirtual() + sb->getMarginNonVirtual();
    }
    TouchCallback touch;
    world_->contactPairTest(const_cast<btCollisionObject*>(&a), const_cast<btCollisionObject*>(&b), touch);
    return touch.touching;
}

// The broadphase hands a box in its moving tree to the fixed tree when its stage comes round
// again without a move, its stage turning at each pair update. Stepping bodies updates the pairs
// once more a frame (each substep), so a box moved once a frame (a rolling body, the mover) would
// go to the fixed tree at every trigger pass and come back at its next move, freeing and
// allocating tree nodes each time. Boxes moved since the bodies' last pair update keep their
// place in the moving tree for this pass, as they would with one pair update a frame.
void PhysicsWorld::KeepMovingBoxes() {
    btDbvtBroadphase& bp = *broadphase_;
    const int next = (bp.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
    while (btDbvtProxy* proxy = bp.m_stageRoots[next]) {
        Unlink(proxy, bp.m_stageRoots[next]);
        proxy->stage = bp.m_stageCurrent;
        Link(proxy, bp.m_stageRoots[bp.m_stageCurrent]);
    }
}

void PhysicsWorld::DetectTriggers() {
    // The boxes are current (the syncs above set them from this frame's sizes and poses);
    // bring the pair list up to date with them before looking.
    if (bodiesStepped_) KeepMovingBoxes();
    bodiesStepped_ = false;
    broadphase_->calculateOverlappingPairs(dispatcher_.get());
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    overlappingNext_.Reset(static_cast<size_t>(pairs.size()));
    entered_.clear();
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& p = pairs[i];
        const int g0 = GroupOf(p.m_pProxy0), g1 = GroupOf(p.m_pProxy1);
        if (!((g0 | g1) & kGroupTrigger) || ((g0 | g1) & kGroupBody)) continue;
        if (!BoxesMeet(p.m_pProxy0->m_aabbMin, p.m_pProxy0->m_aabbMax, p.m_pProxy1->m_aabbMin, p.m_pProxy1->m_aabbMax))
            continue;
        const auto* o0 = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
        Collider* a = ColliderOf(o0);
        Collider* b = ColliderOf(o1);
        if (a->serial_ > b->serial_) std::swap(a, b);
        // A pair neither of whose colliders changed in Bullet since its last test touches as it did.
        const uint64_t* last = overlapping_.Find(a->serial_, b->serial_);
        uint64_t verdict = 0;
        if (last && a->changedAt_ <= (*last >> 1) && b->changedAt_ <= (*last >> 1)) {
            verdict = *last;
            ++pairTestsSaved_;
        } else {
            verdict = (changeClock_ << 1) | (Touching(*o0, *o1) ? 1u : 0u);
        }
        if (!overlappingNext_.Insert(a->serial_, b->serial_, verdict)) continue;
        const bool touching = (verdict & 1u) != 0;
        const bool touched = last && (*last & 1u) != 0;
        if (touching && !touched) entered_.push_back({a->serial_, b->serial_, a, b});
    }
    // Events go out in the order the pairs joined the world, whatever order Bullet keeps them in.
    std::sort(entered_.begin(), entered_.end(), [](const TriggerPair& x, const TriggerPair& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    });
    std::swap(overlapping_, overlappingNext_);
}

namespace {
void SendTo(GameObject& object, Collider& other) {
    // By index: a handler may add components to its own object.
    for (size_t i = 0; i < object.components().size(); ++i) object.components()[i]->OnTriggerEnter(other);
}
}  // namespace

void PhysicsWorld::SendTriggerEvents() {
    if (entered_.empty() || sendingEvents_) return;
    sendingEvents_ = true;
    // Handlers may disable or deactivate colliders; a pair whose collider has left the world
    // (its serial changed) gets no more calls.
    const auto live = [](const TriggerPair& p) { return p.a->serial_ == p.serialA && p.b->serial_ == p.serialB; };
    for (size_t i = 0; i < entered_.size(); ++i) {
        const TriggerPair p = entered_[i];
        for (int side = 0; side < 2; ++side) {
            Collider& self = side == 0 ? *p.a : *p.b;
            Collider& other = side == 0 ? *p.b : *p.a;
            if (!live(p)) break;
            SendTo(self.gameObject(), other);
            Rigidbody* rb = self.attached_.get();
            if (rb && &rb->gameObject() != &self.gameObject() && live(p)) SendTo(rb->gameObject(), other);
        }
    }
    entered_.clear();
    sendingEvents_ = false;
}

// ---- queries ----

template <class Visit>
void PhysicsWorld::ForEachInBox(Vector3 min, Vector3 max, uint32_t mask, Visit&& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
    for (const btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        nodeStack_.clear();
        nodeStack_.push_back(tree.m_root);
        while (!nodeStack_.empty()) {
            const btDbvtNode* n = nodeStack_.back();
            nodeStack_.pop_back();
            if (!Intersect(n->volume, box)) continue;
            if (n->isinternal()) {
                nodeStack_.push_back(n->childs[0]);
                nodeStack_.push_back(n->childs[1]);
                continue;
            }
            const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
            if (!(GroupOf(proxy) & kGroupCollider) || !Masked(mask, proxy)) continue;
            if (!BoxesMeet(proxy->m_aabbMin, proxy->m_aabbMax, box.Mins(), box.Maxs())) continue;
            if (!visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject))) return;
        }
    }
}

namespace {
// How far outside its own box a shape must lie from a sweep for the narrow test to be skipped:
// ten times the sweep test's own tolerance (it closes in on a shape to within a millimetre), so
// only shapes that test could never report are left out. Rays are not culled so: Bullet's ray
// test against a convex shape stops within a centimetre of it and reports a hit, sometimes on a
// face's plane several centimetres beyond the face, and the rays must answer as it does.
constexpr float kAlongSlack = 0.01f;
}  // namespace

// The trees, the order within them and the test of each node are those of Bullet's own ray and
// sweep tests (the moving tree first, each node's second child before its first), so hits come
// out in the same order and ties go the same way. For a sweep (cull), a leaf whose shape's own box
// (narrower than the leaf's fattened one), grown by the cast shape's box and the slack, the
// segment misses could not be hit; it is left out before the narrow test, which for a shape
// skimmed by the sweep (the floor under a walking character) is most of a query's cost.
template <class Visit>
void PhysicsWorld::ForEachAlong(const btVector3& from, const btVector3& to, const btVector3& castMin,
                                const btVector3& castMax, bool cull, Visit&& visit) {
    const btVector3 motion = to - from;
    const btVector3 dir = motion.fuzzyZero() ? btVector3(0.0f, 0.0f, 0.0f) : motion.normalized();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == 0.0f ? static_cast<btScalar>(BT_LARGE_FLOAT) : 1.0f / dir[i];
        signs[i] = inverse[i] < 0.0f;
    }
    const float lambdaMax = dir.dot(motion);
    const btVector3 slack(kAlongSlack, kAlongSlack, kAlongSlack);
    for (const btDbvt& tree : broadphase_->m_sets) {
        if (!tree.m_root) continue;
        nodeStack_.clear();
        nodeStack_.push_back(tree.m_root);
        while (!nodeStack_.empty()) {
            const btDbvtNode* n = nodeStack_.back();
            nodeStack_.pop_back();
            btVector3 bounds[2] = {n->volume.Mins() - castMax, n->volume.Maxs() - castMin};
            float tmin = 1.0f;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
            if (n->isinternal()) {
                nodeStack_.push_back(n->childs[0]);
                nodeStack_.push_back(n->childs[1]);
                continue;
            }
            const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (cull) {
                object->getCollisionShape()->getAabb(object->getWorldTransform(), bounds[0], bounds[1]);
                bounds[0] -= castMax + slack;
                bounds[1] -= castMin - slack;
                if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
            }
            if (!visit(*object)) return;
        }
    }
}

namespace {
// Shapes SphereTouches answers from their own measures, without a Bullet test.
bool TellsTouch(const btCollisionObject& object) {
    const int type = object.getCollisionShape()->getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}
}  // namespace

template <class Callback>
void PhysicsWorld::RayTest(const btVector3& from, const btVector3& to, Callback& callback) {
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    const btVector3 point(0.0f, 0.0f, 0.0f);
    ForEachAlong(from, to, point, point, false, [&](btCollisionObject& object) {
        if (callback.m_closestHitFraction == 0.0f) return false;
        if (callback.needsCollision(object.getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(fromPose, toPose, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), callback);
        return true;
    });
}

namespace {
// Whether the segment from + dir * t (dir of unit length, t from 0 to length) plainly enters the
// box from outside: its start lies two centimetres or more outside the box, and a point of it
// lies a millimetre or more inside. Bullet's ray test reports such a box whatever its rounding
// (it closes in on a surface to within a centimetre, and a ray starting that close to a shape
// does not report it: a shot from inside a door leaf goes on); anything closer is left to it.
bool PlainlyEntersBox(const btTransform& pose, const btVector3& halfExtents, const btVector3& from,
                      const btVector3& dir, float length) {
    constexpr float kPlain = 1e-3f;
    constexpr float kStartClear = 0.02f;
    const btVector3 o = pose.invXform(from);
    const btVector3 d = dir * pose.getBasis();  // into the box's frame
    float outside = -BT_LARGE_FLOAT;
    float enter = 0.0f, exit = length;
    for (int i = 0; i < 3; ++i) {
        outside = std::max(outside, std::fabs(o[i]) - halfExtents[i]);
        if (std::fabs(d[i]) < 1e-6f) {
            if (std::fabs(o[i]) > halfExtents[i] - kPlain) return false;
            continue;
        }
        float t0 = (-halfExtents[i] - o[i]) / d[i];
        float t1 = (halfExtents[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    if (!(outside >= kStartClear) || !(enter < exit)) return false;
    const btVector3 middle = o + d * (0.5f * (enter + exit));
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(middle[i]) <= halfExtents[i] - kPlain)) return false;
    return true;
}
}  // namespace

template <class Callback>
bool PhysicsWorld::RayTestAny(const btVector3& from, const btVector3& to, Callback& callback) {
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    const btVector3 point(0.0f, 0.0f, 0.0f);
    const float length = (to - from).length();
    const btVector3 dir = (to - from) / length;
    bool found = false;
    ForEachAlong(from, to, point, point, false, [&](btCollisionObject& object) {
        if (!callback.needsCollision(object.getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
            PlainlyEntersBox(object.getWorldTransform(), static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                             from, dir, length)) {
            found = true;
            return false;
        }
        btCollisionWorld::rayTestSingle(fromPose, toPose, &object, shape, object.getWorldTransform(), callback);
        found = callback.hasHit();
        return !found;
    });
    return found;
}

template <class Callback>
void PhysicsWorld::SweepTest(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                             Callback& callback, float startRadius) {
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    // The shape does not turn on its way: its box about its centre is the whole of its reach.
    btVector3 castMin, castMax;
    shape.getAabb(btTransform::getIdentity(), castMin, castMax);
    ForEachAlong(from, to, castMin, castMax, true, [&](btCollisionObject& object) {
        if (callback.m_closestHitFraction == 0.0f) return false;
        if (startRadius >= 0.0f && TellsTouch(object) && SphereTouches(FromBt(from), startRadius, object))
            return true;
        if (callback.needsCollision(object.getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(&shape, fromPose, toPose, &object, object.getCollisionShape(),
                                                object.getWorldTransform(), callback, 0.0f);
        return true;
    });
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, uint32_t mask) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Log::Debug("Physics.Raycast: non-finite origin, direction or distance; no hit");
        return false;
    }
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || maxDistance <= 0.0f) return false;
    const float length = std::min(maxDistance, Physics::kMaxDistance);
    SyncFresh();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(from, to, mask);
    if (!hit) return RayTestAny(from, to, cb);
    RayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.dot(ToBt(dir)) > 0.0f) n = -n;  // a mesh's back face
    hit->collider = ColliderOf(cb.m_collisionObject);
    hit->point = FromBt(cb.m_hitPointWorld);
    hit->normal = FromBt(n.normalized());
    hit->distance = cb.m_closestHitFraction * length;
    return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, RaycastHit* buffer, int capacity, float maxDistance,
                             uint32_t mask) {
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        Log::Debug("Physics.RaycastAll: non-finite origin, direction or distance; no hit");
        return 0;
    }
    const Vector3 dir = direction.normalized();
    if (!buffer || capacity <= 0 || dir == Vector3::zero() || maxDistance <= 0.0f) return 0;
    const float length = std::min(maxDistance, Physics::kMaxDistance);
    SyncFresh();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    AllRayCallback cb(from, to, length, mask, buffer, capacity);
    RayTest(from, to, cb);
    return cb.count;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              uint32_t mask) {
    if (!origin.IsFinite() || !direction.IsFinite() || !std::isfinite(radius) || std::isnan(maxDistance)) {
        Log::Debug("Physics.SphereCast: non-finite origin, direction, radius or distance; no hit");
        return false;
    }
    if (radius <= 0.0f) return Raycast(origin, direction, hit, maxDistance, mask);
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || maxDistance <= 0.0f) return false;
    const float length = std::min(maxDistance, Physics::kMaxDistance);
    SyncFresh();
    // Colliders the sphere already overlaps where it starts are left out, as a cast only
    // reports what it runs into.
    struct Callback : SweepCallback {
        PhysicsWorld* world;
        Vector3 start;
        float radius;
        Callback(const btVector3& f, const btVector3& t, uint32_t m, PhysicsWorld* w, Vector3 s, float r)
            : SweepCallback(f, t, m), world(w), start(s), radius(r) {}
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            if (r.m_hitFraction < m_closestHitFraction &&
                world->SphereTouches(start, radius * 0.999f, *r.m_hitCollisionObject))
                return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    Callback cb(from, to, mask, this, origin, radius);
    btSphereShape sphere(radius);
    SweepTest(sphere, from, to, cb, radius * 0.999f);
    if (!cb.hasHit()) return false;
    if (hit) {
        btVector3 n = cb.m_hitNormalWorld;
        if (n.dot(ToBt(dir)) > 0.0f) n = -n;
        hit->collider = ColliderOf(cb.m_hitCollisionObject);
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(n.normalized());
        hit->distance = cb.m_closestHitFraction * length;
    }
    return true;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, Collider** buffer, int capacity, uint32_t mask) {
    if (!center.IsFinite() || !std::isfinite(radius)) {
        Log::Debug("Physics.OverlapSphere: non-finite centre or radius; nothing found");
        return 0;
    }
    if (!buffer || capacity <= 0 || radius < 0.0f) return 0;
    SyncFresh();
    int count = 0;
    const Vector3 r(radius, radius, radius);
    ForEachInBox(center - r, center + r, mask, [&](const btCollisionObject& object) {
        if (!SphereTouches(center, radius, object)) return true;
        buffer[count++] = ColliderOf(&object);
        return count < capacity;
    });
    return count;
}

// ---- the character mover's sweeps ----


bool PhysicsWorld::SweepSolid(const btConvexShape& shape, Vector3 from, Vector3 to, const CharacterController& mover,
                              float& fraction, Vector3& normal, Vector3& point) {
    struct Callback : btCollisionWorld::ClosestConvexResultCallback {
        const Transform* owner;
        btVector3 dir;
        Callback(const btVector3& f, const btVector3& t, const Transform* o)
            : ClosestConvexResultCallback(f, t), owner(o), dir((t - f).normalized()) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(GroupOf(proxy) & (kGroupSolid | kGroupProxy))) return false;
            return !BelongsTo(*ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), *owner);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            const btVector3 n = normalInWorldSpace
                                    ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // A surface we are leaving or sliding along does not stop us.
            if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    ++moverSweeps_;
    const btVector3 f = ToBt(from), t = ToBt(to);
    if (reaching_) {
        // The shape's box about its centre, carried to both ends of the sweep.
        btVector3 lo, hi;
        shape.getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 low = f, high = f;
        low.setMin(t);
        high.setMax(t);
        Reach(FromBt(lo + low), FromBt(hi + high));
    }
    Callback cb(f, t, &mover.transform());
    SweepTest(shape, f, t, cb);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = FromBt(cb.m_hitNormalWorld.normalized());
    point = FromBt(cb.m_hitPointWorld);
    return true;
}

bool PhysicsWorld::SurfaceBelow(Vector3 point, float depth, const CharacterController& mover, Vector3& normal) {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const Transform* owner;
        Callback(const btVector3& f, const btVector3& t, const Transform* o) : ClosestRayResultCallback(f, t), owner(o) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(GroupOf(proxy) & (kGroupSolid | kGroupProxy))) return false;
            return !BelongsTo(*ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), *owner);
        }
    };
    const btVector3 from = ToBt(point + Vector3(0.0f, depth, 0.0f));
    const btVector3 to = ToBt(point - Vector3(0.0f, depth, 0.0f));
    Reach(Vector3::Min(FromBt(from), FromBt(to)), Vector3::Max(FromBt(from), FromBt(to)));
    Callback cb(from, to, &mover.transform());
    RayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    btVector3 n = cb.m_hitNormalWorld;
    if (n.y() < 0.0f) n = -n;
    normal = FromBt(n.normalized());
    return true;
}

Vector3 PhysicsWorld::Depenetrate(const CharacterController& mover, Vector3 center) {
    btCollisionObject* self = mover.object_.get();
    const btCollisionShape* shape = mover.shape_.get();
    Vector3 moved;
    const btVector3 slack(1e-3f, 1e-3f, 1e-3f);
    for (int iteration = 0; iteration < 4; ++iteration) {
        self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center + moved)));
        btVector3 lo, hi;
        shape->getAabb(self->getWorldTransform(), lo, hi);
        Reach(FromBt(lo), FromBt(hi));
        PenetrationCallback deepest;
        deepest.self = self;
        deepest.deepest = -1e-4f;
        ForEachInBox(FromBt(lo), FromBt(hi), Physics::kAllLayers, [&](const btCollisionObject& object) {
            if (!(GroupOf(object.getBroadphaseHandle()) & (kGroupSolid | kGroupProxy))) return true;
            if (BelongsTo(*ColliderOf(&object), mover.transform())) return true;
            // A shape whose own box keeps clear of the capsule's cannot be pushed out of.
            btVector3 objectMin, objectMax;
            object.getCollisionShape()->getAabb(object.getWorldTransform(), objectMin, objectMax);
            if (!BoxesMeet(objectMin - slack, objectMax + slack, lo, hi)) return true;
            world_->contactPairTest(self, const_cast<btCollisionObject*>(&object), deepest);
            return true;
        });
        if (deepest.deepest >= -1e-4f) break;
        moved += FromBt(deepest.push) * (-deepest.deepest + 1e-4f);
    }
    return moved;
}

}  // namespace platform
