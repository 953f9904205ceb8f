/*
 * Checks an agent's orders and hands them to Navigation, which does the planning and moving.
 * OnEnable registers the agent, and Navigation then fills in navigation_; the other calls test
 * that pointer because it is null before registration and is cleared again on Unregister.
 * Destinations need a baked mesh with the agent on it, while Warp also works without a navigation.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/Navigation.h"

namespace platform {

namespace {
// Game code sets the destination it already has every frame while it waits; nearer than this
// it is the same destination.
constexpr float kSameDestination = 0.01f;
}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::Debug("navigation: '", gameObject().name, "' ignores a destination that is not finite");
        return false;
    }
    if (!navigation_ || !navigation_->isBaked() || !isOnNavMesh()) {
        Log::Debug("navigation: '", gameObject().name, "' is not on a navmesh and cannot walk anywhere");
        return false;
    }
    // destination_ outlives ResetPath, so it counts only while a path exists or is pending;
    // otherwise asking for the same point after a reset would do nothing. Lengths are compared
    // squared: a 0.005 shift gives 0.000025, under 0.0001, and keeps the path.
    if ((hasPath_ || pathPending_) && (target - destination_).sqrMagnitude() <= kSameDestination * kSameDestination)
        return true;
    destination_ = target;
    navigation_->AskForPath(*this);
    return true;
}

void NavMeshAgent::ResetPath() {
    if (navigation_) navigation_->ResetPath(*this);
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!navigation_) {
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
        transform().SetPosition(position);
        return true;
    }
    return navigation_->Warp(*this, position);
}

void NavMeshAgent::OnEnable() { Navigation::Of(gameObject().engine()).Register(*this); }

void NavMeshAgent::OnDisable() {
    if (navigation_) navigation_->Unregister(*this);
}

}  // namespace platform
