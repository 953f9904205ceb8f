#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {

class Navigation;

// How hard an agent works to steer around the others: not at all (it still never overlaps
// them, it just bumps), or with full velocity sampling. The squad switches it per order.
enum class ObstacleAvoidance { None, High };

enum class NavPathStatus { Complete, Partial, Invalid };

// A character that walks the navmesh: give it a destination and the crowd moves it there,
// around the walls, around the other agents and through doorway links. Its transform follows
// the crowd in the navigation step of the frame; moving the transform by hand does not move
// the agent (use Warp to teleport).
//
// Arriving: an agent within its stopping distance of the end of its path stops dead (its
// velocity reads exactly zero) and keeps its path; with a stopping distance of 0 it steps
// onto the end of its path, which is the destination itself, or the closest point of the
// mesh to it. Setting the destination it already has changes nothing, so game code may set
// the same destination every frame and still see it arrive.
class NavMeshAgent : public Component {
public:
    // editor
    float speed = 3.5f;            // metres per second
    float acceleration = 8.0f;     // metres per second squared
    float angularSpeed = 120.0f;   // degrees per second, turning toward the direction of travel
    float stoppingDistance = 0.0f;
    float radius = 0.4f;           // for steering around other agents
    float height = 1.8f;
    ObstacleAvoidance obstacleAvoidance = ObstacleAvoidance::High;
    bool updateRotation = true;    // false: game code faces the character itself

    // run time
    bool isStopped = false;        // halts where it is, keeping its path; false resumes it

    // Sends the agent to a point; the path is planned in the next navigation step
    // (pathPending until then). A destination off the mesh becomes the closest point of the
    // mesh to it; an unreachable one gives a partial path that ends as close as the mesh
    // allows. The destination the agent already has (within a centimetre) is kept as it is.
    // A point that is not finite is refused (false, and a debug line).
    bool SetDestination(Vector3 target);
    // Forgets the path: the agent stops where it is and has no destination.
    void ResetPath();
    // Teleports to the closest point of the mesh to position (within 2 m) and forgets the
    // path; false when there is no mesh there or the point is not finite.
    bool Warp(Vector3 position);

    const Vector3& destination() const { return destination_; }
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    // Length of what is left of the path, along its corners and links; 0 with no path.
    float remainingDistance() const { return remainingDistance_; }
    const Vector3& velocity() const { return velocity_; }
    // True from the moment the agent steps onto a link's start until it steps off its end.
    bool isOnOffMeshLink() const { return crossing_ && crossReachedStart_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0 && onMesh_; }
    NavPathStatus pathStatus() const { return pathStatus_; }
    // The end of the planned path: the destination, or the closest point to it on the mesh.
    const Vector3& pathEndPosition() const { return pathEnd_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    struct LinkOnPath {
        int polyIndex = 0;         // the link's place in path_
        Vector3 start;             // where the crossing begins and ends
        Vector3 end;
        float lengthAfter = 0.0f;  // path length from the end of this link to the end of the path
    };

    Navigation* navigation_ = nullptr;
    int crowdIndex_ = -1;
    bool onMesh_ = false;

    Vector3 destination_;
    bool pathPending_ = false;
    bool hasPath_ = false;
    NavPathStatus pathStatus_ = NavPathStatus::Invalid;
    float remainingDistance_ = 0.0f;
    Vector3 velocity_;
    Vector3 pathEnd_;

    // The planned path: polygons and the links on it. The crowd walks one stretch at a time,
    // from the agent (or the end of a link) to the next link's start or to the path's end.
    std::vector<unsigned int> path_;  // Detour polygon refs
    std::vector<LinkOnPath> links_;
    int segment_ = 0;              // the stretch being walked: links before it are crossed
    bool segmentPending_ = false;  // a path planned during a crossing starts when it ends
    bool arrived_ = false;         // stopped at the stopping distance
    bool snapped_ = false;         // stepped onto the end of the path and not pushed since
    bool planNow_ = false;         // its path search is in this navigation step's budget
    uint64_t pathAsked_ = 0;       // when it asked for its pending path (the navigation's count)
    bool halted_ = false;          // what the crowd was last told
    float stuckTime_ = 0.0f;       // how long it has wanted to move and barely has
    float shoulderTime_ = 0.0f;    // left of pushing through without avoidance

    // Crossing a link: the agent is taken off the crowd a little before the link's start (so it
    // does not brake there), walks to the start, then over the link.
    bool crossing_ = false;
    Vector3 crossFrom_;
    Vector3 crossStart_;
    Vector3 crossEnd_;
    unsigned int crossEndPoly_ = 0;
    float crossLengthAfter_ = 0.0f;
    bool crossReachedStart_ = false;
};

}  // namespace platform
