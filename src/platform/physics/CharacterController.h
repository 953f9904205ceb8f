#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace platform {

// Which sides of the capsule the last move touched something on.
enum CollisionFlags : uint32_t {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

// The character mover: an upright capsule that walks by collide-and-slide on swept shapes.
// It never passes through solid colliders (it sweeps, it does not teleport), slides along
// walls, climbs steps up to stepOffset, does not climb slopes steeper than slopeLimit, and
// ignores triggers while moving. It is itself a solid collider on its object's layer that
// queries and trigger volumes see. Height and centre may change at any time (crouching).
class CharacterController : public Collider {
public:
    // editor
    float height = 2.0f;        // full height including both caps
    float radius = 0.5f;
    Vector3 center;             // of the capsule, in the object's local frame
    float stepOffset = 0.3f;    // highest step it walks up
    float slopeLimit = 45.0f;   // steepest walkable slope, degrees
    float skinWidth = 0.08f;    // gap kept between the capsule and what it touches
    float minMoveDistance = 0.0f;

    // run time, written by Move
    bool isGrounded = false;    // the last move touched ground below
    Vector3 velocity;           // the last move divided by the frame time it was made in
    uint32_t collisionFlags = kCollisionNone;

    // Moves by motion (world metres), stopping at and sliding along solid colliders.
    // Non-finite motion moves nothing. Returns the collision flags of this move.
    uint32_t Move(Vector3 motion);

protected:
    bool BuildShape(Vector3 lossyScale) override;
    bool ShapeOutdated() const override {
        return height != builtHeight_ || radius != builtRadius_ || center != builtCenter_;
    }
    Vector3 LocalCenter() const override { return builtCenter_; }
    bool KeepsUpright() const override { return true; }

private:
    friend class PhysicsWorld;

    struct SlideResult {
        Vector3 position;
        uint32_t flags = kCollisionNone;
        bool hitWalkable = false;
        bool hitSteep = false;
    };
    struct Attempt {
        Vector3 position;
        uint32_t flags = kCollisionNone;
        bool landedSteep = false;
    };
    // A move that ended where it began, with everything it depended on: the same move from
    // the same place, with the same capsule, ends the same way while no solid within the
    // move's reach (the box round every sweep, ray and push it made) changes. A mover at rest
    // repeats it without sweeping; the world clears `valid` when a solid in reach changes.
    struct Rest {
        bool valid = false;
        Vector3 start;
        Vector3 motion;
        bool grounded = false;
        float stepOffset = 0.0f;
        float slopeLimit = 0.0f;
        float skinWidth = 0.0f;
        float capsuleRadius = 0.0f;
        float capsuleHalfHeight = 0.0f;
        Vector3 reachMin;
        Vector3 reachMax;
        uint32_t flags = kCollisionNone;
    };

    Vector3 WorldCenter() const;
    float ScaledRadius() const;
    float Gap() const;
    bool Walkable(Vector3 normal) const;
    // Sweeps from position by motion, sliding along what it meets (up to a few bends).
    // Sideways, slopes too steep are walls; falling, edges no higher than edgeTop count as
    // ground (the capsule may rest its round bottom on a step's edge).
    SlideResult Slide(PhysicsWorld& world, Vector3 position, Vector3 motion, bool sideways, float edgeTop) const;
    // Sweeps distance along the unit dir and stops a gap short of the first solid; hit tells
    // whether one lies within the distance and the gap beyond it.
    Vector3 SweepStraight(PhysicsWorld& world, Vector3 position, Vector3 dir, float distance, bool& hit,
                          Vector3& normal, float& travel, Vector3* point = nullptr) const;
    // Whether a hit is ground to stand on: judged by the face under the contact, since the
    // capsule's round bottom meets a step's edge at a slant.
    bool WalkableAt(PhysicsWorld& world, Vector3 contactNormal, Vector3 contactPoint, float edgeTop) const;
    // Up by the step (or the jump), across with sliding, then down by the step and the fall.
    Attempt Walk(PhysicsWorld& world, Vector3 position, Vector3 horizontal, float vertical, bool step) const;
    uint32_t Classify(Vector3 normal) const;
    bool RestsAt(Vector3 start, Vector3 motion) const;

    float builtHeight_ = -1.0f;
    float builtRadius_ = -1.0f;
    Vector3 builtCenter_;
    Rest rest_;
    int restingAt_ = -1;  // in the world's list of resting movers
};

}  // namespace platform
