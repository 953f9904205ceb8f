/*
 * Gives a link's local end points in world space, computed afresh on each call, and keeps the link
 * registered with Navigation while enabled for bakes to read.
 */
#include "platform/nav/NavMeshLink.h"

#include "platform/core/Engine.h"
#include "platform/nav/Navigation.h"

namespace platform {

Vector3 NavMeshLink::worldStart() const { return transform().TransformPoint(startPoint); }

Vector3 NavMeshLink::worldEnd() const { return transform().TransformPoint(endPoint); }

void NavMeshLink::OnEnable() { Navigation::Of(gameObject().engine()).Register(*this); }

void NavMeshLink::OnDisable() { Navigation::Of(gameObject().engine()).Unregister(*this); }

}  // namespace platform
