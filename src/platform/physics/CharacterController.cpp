/*
 * Moves an upright capsule through the world by sweeping it, without forces. Move brings the
 * collider up to date, pushes it out of overlaps and hands the motion to Walk, which goes up,
 * sideways and then down; Slide bends each of the last two along what it hits, using SweepStraight
 * for every straight piece. The contact normals met on the way become the collision flags, and
 * isGrounded from one move decides whether the next may step. A move that repeats a recorded rest
 * exactly skips the sweeps and reuses its flags.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletCollisionCommon.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
// Bounds the sweeps in one Slide; motion still left after the last is dropped.
constexpr int kMaxBends = 4;
// Normals whose up component is beyond this count as below or above the capsule.
constexpr float kFloorNormalY = 0.09f;

template <class T>
bool SameBits(const T& a, const T& b) {
    // Compares bytes, not values: a NaN setting matches itself, and 0 differs from -0.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool CharacterController::BuildShape(Vector3 s) {
    builtHeight_ = height;
    builtRadius_ = radius;
    builtCenter_ = center;
    // The radius follows the larger horizontal scale and the length the vertical one; the capsule
    // stands along y whatever the object's rotation.
    const float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    const float length = std::fabs(height) * std::fabs(s.y);
    if (!std::isfinite(r) || !std::isfinite(length) || !center.IsFinite() || r < 1e-4f) return false;
    const float halfHeight = std::max(0.0f, length * 0.5f - r);
    if (!shape_)
        shape_ = std::make_unique<CapsuleShape>(1, r, halfHeight);
    else
        static_cast<CapsuleShape*>(shape_.get())->Resize(r, halfHeight);
    return true;
}

Vector3 CharacterController::WorldCenter() const { return FromBt(object_->getWorldTransform().getOrigin()); }

float CharacterController::ScaledRadius() const { return static_cast<const CapsuleShape*>(shape_.get())->getRadius(); }

float CharacterController::Gap() const {
    const float skin = std::isfinite(skinWidth) ? skinWidth : 0.01f;
    // A scaled radius of 0.5 allows gaps from 0.001 to 0.125. The inner max keeps the upper bound
    // from dropping below the lower one for tiny capsules, which std::clamp requires.
    return std::clamp(skin, 0.001f, std::max(0.001f, ScaledRadius() * 0.25f));
}

bool CharacterController::Walkable(Vector3 normal) const {
    const float limit = std::isfinite(slopeLimit) ? std::clamp(slopeLimit, 0.0f, 90.0f) : 45.0f;
    // A limit of 45 degrees accepts normals whose y is at least about 0.707; the small tolerance
    // keeps a slope exactly at the limit walkable despite rounding.
    return normal.y >= std::cos(limit * 3.14159265f / 180.0f) - 1e-4f;
}

bool CharacterController::WalkableAt(PhysicsWorld& world, Vector3 n, Vector3 point, float edgeTop) const {
    if (Walkable(n)) return true;
    // Walls, ceilings and contacts above the height a step can reach are refused before the
    // surface query is made.
    if (n.y <= kFloorNormalY || point.y > edgeTop) return false;
    // Look just past the contact, away from the capsule's axis: at an edge that is the face on
    // top (a step to stand on); on a slope it is the slope itself.
    const Vector3 away = Vector3(-n.x, 0.0f, -n.z).normalized() * 0.01f;
    Vector3 surface;
    return world.SurfaceBelow(point + away, 0.05f, *this, surface) && Walkable(surface);
}

uint32_t CharacterController::Classify(Vector3 normal) const {
    if (normal.y > kFloorNormalY) return kCollisionBelow;
    if (normal.y < -kFloorNormalY) return kCollisionAbove;
    return kCollisionSides;
}

Vector3 CharacterController::SweepStraight(PhysicsWorld& world, Vector3 position, Vector3 dir, float distance,
                                           bool& hit, Vector3& normal, float& travel, Vector3* contact) const {
    const float gap = Gap();
    // Sweeps farther than asked by the gap, so a surface just beyond the target still stops the
    // capsule short of touching it.
    const float reach = distance + gap;
    float fraction = 1.0f;
    Vector3 point;
    hit = world.SweepSolid(*static_cast<const btConvexShape*>(shape_.get()), position, position + dir * reach, *this,
                           fraction, normal, point);
    if (contact) *contact = point;
    // With distance 1 and gap 0.01, a hit at half of the 1.01 reach gives 0.505 - 0.01 = 0.495. A
    // capsule already inside the gap travels 0; it is not pushed back.
    travel = hit ? std::clamp(fraction * reach - gap, 0.0f, distance) : distance;
    return position + dir * travel;
}

CharacterController::SlideResult CharacterController::Slide(PhysicsWorld& world, Vector3 position, Vector3 motion,
                                                            bool sideways, float edgeTop) const {
    SlideResult r;
    r.position = position;
    Vector3 remaining = motion;
    for (int bend = 0; bend < kMaxBends; ++bend) {
        const float dist = remaining.magnitude();
        if (dist < 1e-6f) break;
        const Vector3 dir = remaining / dist;
        bool hit = false;
        Vector3 n;
        float travel = 0.0f;
        Vector3 point;
        r.position = SweepStraight(world, r.position, dir, dist, hit, n, travel, &point);
        if (!hit) break;
        r.flags |= Classify(n);
        // Sideways only the contact itself counts, so an edge too high to step onto stays a
        // wall; landing, the face under an edge decides.
        const bool walkable = sideways ? Walkable(n) : WalkableAt(world, n, point, edgeTop);
        if (walkable)
            r.hitWalkable = true;
        else
            r.hitSteep = true;
        const float left = dist - travel;
        if (left < 1e-6f) break;
        Vector3 plane = n;
        if (sideways) {
            // A slope too steep to walk is a wall: slide along it, never up it.
            if (!walkable && n.y > 0.0f) {
                // Dropping the y part makes the slope act as an upright wall. A normal pointing
                // straight up leaves no horizontal direction to slide along, so the slide ends.
                plane = Vector3(n.x, 0.0f, n.z).normalized();
                if (plane == Vector3::zero()) break;
            }
        } else if (walkable) {
            break;  // standing on it: the fall ends here
        }
        Vector3 rest = dir * left;
        // Removes the part of the motion that goes into the surface: (1, 0, 1) against a wall with
        // normal (-1, 0, 0) becomes (0, 0, 1).
        rest -= plane * Vector3::Dot(rest, plane);
        // Never turn back against the wanted motion (that is how corners jitter).
        if (Vector3::Dot(rest, motion) <= 1e-7f) break;
        remaining = rest;
    }
    return r;
}

// Tries one whole move from p and changes no member, so Move can run it again without the step and
// keep only the second result.
CharacterController::Attempt CharacterController::Walk(PhysicsWorld& world, Vector3 p, Vector3 horizontal,
                                                       float vertical, bool step) const {
    Attempt a;
    const auto* capsule = static_cast<const CapsuleShape*>(shape_.get());
    const float feet = p.y - capsule->getHalfHeight() - capsule->getRadius();
    const float edgeTop = feet + std::max(stepOffset, 0.0f) + Gap();
    const float up = std::max(vertical, 0.0f) + (step ? stepOffset : 0.0f);
    float raised = 0.0f;
    if (up > 0.0f) {
        bool hit = false;
        Vector3 n;
        float travel = 0.0f;
        p = SweepStraight(world, p, Vector3::up(), up, hit, n, travel);
        // A ceiling met only by the step's own lift is not reported, since the caller did not ask
        // to rise.
        if (hit && vertical > 0.0f) a.flags |= kCollisionAbove;
        raised = travel;
    }
    // Counts only the lift that was really gained: with no vertical motion and a stepOffset of
    // 0.3, a ceiling that stops the rise at 0.2 leaves 0.2 to come back down.
    const float stepRaise = std::max(0.0f, raised - std::max(vertical, 0.0f));
    if (horizontal.sqrMagnitude() > 1e-12f) {
        const SlideResult side = Slide(world, p, horizontal, true, edgeTop);
        p = side.position;
        a.flags |= side.flags;
    }
    const float down = stepRaise + std::max(-vertical, 0.0f);
    if (down > 1e-6f) {
        const SlideResult fall = Slide(world, p, Vector3(0.0f, -down, 0.0f), false, edgeTop);
        p = fall.position;
        a.flags |= fall.flags;
        // One walkable contact during the fall is enough to accept the landing, even if a steep
        // one came first.
        a.landedSteep = fall.hitSteep && !fall.hitWalkable;
    } else if (vertical <= 0.0f) {
        // No fall this move: still feel for the ground right underfoot.
        bool hit = false;
        Vector3 n;
        float travel = 0.0f;
        // A distance of 0 still sweeps the length of the gap, which is the space a resting capsule
        // keeps from the floor. Without this, a purely horizontal move with no step would lose its
        // ground flag.
        SweepStraight(world, p, Vector3::down(), 0.0f, hit, n, travel);
        if (hit) a.flags |= Classify(n);
    }
    a.position = p;
    return a;
}

// True only if nothing compared here has changed by even a bit since the recorded move: start,
// motion, grounded state, settings and capsule size. A new setting that affects Walk must be added
// here and to the record in Move.
bool CharacterController::RestsAt(Vector3 start, Vector3 motion) const {
    const auto* capsule = static_cast<const CapsuleShape*>(shape_.get());
    return rest_.valid && SameBits(rest_.start, start) && SameBits(rest_.motion, motion) &&
           rest_.grounded == isGrounded && SameBits(rest_.stepOffset, stepOffset) &&
           SameBits(rest_.slopeLimit, slopeLimit) && SameBits(rest_.skinWidth, skinWidth) &&
           SameBits(rest_.capsuleRadius, capsule->getRadius()) &&
           SameBits(rest_.capsuleHalfHeight, capsule->getHalfHeight());
}

uint32_t CharacterController::Move(Vector3 motion) {
    if (!world_) {
        Log::Debug("CharacterController.Move: the mover is disabled; no move");
        return kCollisionNone;
    }
    if (!motion.IsFinite()) {
        Log::Debug("CharacterController.Move: non-finite motion; no move");
        return kCollisionNone;
    }
    PhysicsWorld& world = *world_;
    world.SyncCollider(*this);  // a crouch or a teleport since the last step
    if (!inBullet_) {
        Log::Debug("CharacterController.Move: the capsule is invalid or not at a finite position; no move");
        return kCollisionNone;
    }
    // Too small to move: the flags and isGrounded of the last move stand, and only the velocity is
    // cleared.
    if (motion.magnitude() < minMoveDistance) {
        velocity = Vector3();
        return collisionFlags;
    }
    const Vector3 start = WorldCenter();
    Attempt a;
    if (RestsAt(start, motion)) {
        a.position = start;
        a.flags = rest_.flags;
    } else {
        world.BeginReach();
        const Vector3 p = start + world.Depenetrate(*this, start);
        const Vector3 horizontal(motion.x, 0.0f, motion.z);
        // Stepping needs ground from the previous move, some horizontal motion and no upward
        // motion, so a jump does not gain stepOffset in height.
        const bool step = isGrounded && stepOffset > 0.0f && horizontal.sqrMagnitude() > 1e-12f && motion.y <= 0.0f;
        a = Walk(world, p, horizontal, motion.y, step);
        // A step that lands on a slope too steep to stand on would let us climb it a step at a time.
        if (step && a.landedSteep) a = Walk(world, p, horizontal, motion.y, false);
        const auto* capsule = static_cast<const CapsuleShape*>(shape_.get());
        // Stored as not valid at first, with isGrounded as it was on entry, because that value
        // decided whether Walk could step. It must be recorded before the update below.
        rest_ = {false, start, motion, isGrounded, stepOffset, slopeLimit, skinWidth, capsule->getRadius(),
                 capsule->getHalfHeight(), {}, {}, a.flags};
        world.EndReach(rest_.reachMin, rest_.reachMax);
        world.SetResting(*this, SameBits(a.position, start));
    }

    Transform& t = transform();
    // Applied as a difference because the capsule's centre need not be the object's own position.
    t.SetPosition(t.position() + (a.position - start));
    world.SyncCollider(*this);
    object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(a.position)));
    world.MoveBox(*this);
    world.MarkChanged(*this);

    collisionFlags = a.flags;
    isGrounded = (a.flags & kCollisionBelow) != 0;
    const float dt = Time::deltaTime();
    // Measured from the distance really covered, including any push out of an overlap, so walking
    // into a wall reads as slow or still. With no time passing it is zero rather than a division
    // by zero.
    velocity = dt > 0.0f ? (a.position - start) / dt : Vector3();
    return a.flags;
}

}  // namespace platform
