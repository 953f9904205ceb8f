#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/ViewportRect.h"

namespace platform {

// A perspective view from its object's pose, looking along the object's forward (+z).
//
// Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right of the
// camera's rect; screen points are pixels with the origin at the bottom-left of the screen
// (Screen::width() x Screen::height()). In both, z is the distance along the camera's forward.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ViewportRect rect;          // part of the screen drawn to
    float depth = 0.0f;         // cameras draw from low depth to high
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xffffffffu;  // layers drawn

    // The first active, enabled camera tagged "MainCamera", in the order cameras became
    // enabled; null when there is none.
    static Camera* main();

    float aspect() const;               // width / height of the camera's pixel rect
    float pixelWidth() const;
    float pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // A ray from the near plane through the point; the origin lies on the near plane.
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector2 viewportPoint) const { return ViewportPointToRay(Vector3{viewportPoint.x, viewportPoint.y, 0}); }
    Ray ScreenPointToRay(Vector2 screenPoint) const { return ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0}); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // The half-size of the view at distance 1 along forward.
    Vector2 HalfExtentAtUnitDistance() const;
};

}  // namespace platform
