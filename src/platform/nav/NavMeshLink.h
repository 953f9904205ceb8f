#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace platform {

// A doorway: an off-mesh link between two points on the mesh, in its object's space. Rooms
// are baked as separate islands and agents pass from one to the other only over a link, so
// a door is crossed at a known place and the crossing can be seen (isOnOffMeshLink).
class NavMeshLink : public Component {
public:
    // editor
    Vector3 startPoint;
    Vector3 endPoint = Vector3::forward();
    float width = 1.0f;          // the ends attach to the mesh within half of it
    bool bidirectional = true;

    Vector3 worldStart() const;
    Vector3 worldEnd() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform
