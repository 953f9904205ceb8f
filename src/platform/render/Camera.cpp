/*
 * Turns a camera's pose, field of view and screen rectangle into matrices, picking rays and
 * conversions between world, viewport and screen points. Viewport space is the middle step: the
 * screen functions add the rectangle's pixel offset and size and leave the rest to the viewport
 * ones. Rays, conversions and the projection use the same clamped angle and aspect, so a picked
 * point matches the drawn picture. Enabling and disabling keep the registry that main() asks up to
 * date.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

namespace {

// Outside this range the projection has no meaning (0 divides by zero, 180 is infinite).
constexpr float kMinFieldOfView = 0.01f;
constexpr float kMaxFieldOfView = 179.0f;

}  // namespace

Camera* Camera::main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const RenderRegistry* registry = engine->Service<RenderRegistry>();
    return registry ? registry->mainCamera() : nullptr;
}

float Camera::pixelWidth() const { return rect.width * static_cast<float>(Screen::width()); }
float Camera::pixelHeight() const { return rect.height * static_cast<float>(Screen::height()); }

// An empty rectangle or window gives 1, which keeps a zero or infinite aspect out of the
// projection and the point conversions.
float Camera::aspect() const {
    const float h = pixelHeight();
    const float w = pixelWidth();
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

// Half the height at distance 1 is the tangent of half the angle: 90 degrees gives 1, and with an
// aspect of 2 the result is (2, 1).
Vector2 Camera::HalfExtentAtUnitDistance() const {
    const float fov = std::isfinite(fieldOfView) ? Mathf::Clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView) : 60.0f;
    const float halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Matrix4x4 Camera::projectionMatrix() const {
    // Has to stay the same clamp and fallback as in HalfExtentAtUnitDistance, or picked points
    // drift from drawn ones.
    const float fov = std::isfinite(fieldOfView) ? Mathf::Clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView) : 60.0f;
    return Matrix4x4::Perspective(fov, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform().position(), transform().rotation());
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Vector2 half = HalfExtentAtUnitDistance();
    // z is 1, so scaling by nearClipPlane puts the origin at exactly that depth. The middle (0.5,
    // 0.5) gives (0, 0, 1), straight ahead.
    const Vector3 local{(2.0f * viewportPoint.x - 1.0f) * half.x, (2.0f * viewportPoint.y - 1.0f) * half.y, 1.0f};
    const Quaternion rotation = transform().rotation();
    const Vector3 origin = transform().position() + rotation * (local * nearClipPlane);
    return Ray(origin, rotation * local);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const { return ViewportPointToRay(ScreenToViewportPoint(screenPoint)); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    const Vector2 half = HalfExtentAtUnitDistance();
    // Behind the camera z is negative and x and y come out mirrored, so they name a place in the
    // picture only when z is positive.
    return {0.5f + 0.5f * local.x / (local.z * half.x), 0.5f + 0.5f * local.y / (local.z * half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
    const Vector2 half = HalfExtentAtUnitDistance();
    const float z = viewportPoint.z;
    const Vector3 local{(2.0f * viewportPoint.x - 1.0f) * half.x * z, (2.0f * viewportPoint.y - 1.0f) * half.y * z, z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screenPoint) const {
    const float w = pixelWidth();
    const float h = pixelHeight();
    const float left = rect.x * static_cast<float>(Screen::width());
    const float bottom = rect.y * static_cast<float>(Screen::height());
    // With a rectangle that starts at pixel 100 and is 400 wide, x = 300 gives 0.5.
    return {w > 0.0f ? (screenPoint.x - left) / w : 0.0f, h > 0.0f ? (screenPoint.y - bottom) / h : 0.0f, screenPoint.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPoint) const {
    const float left = rect.x * static_cast<float>(Screen::width());
    const float bottom = rect.y * static_cast<float>(Screen::height());
    return {left + viewportPoint.x * pixelWidth(), bottom + viewportPoint.y * pixelHeight(), viewportPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

void Camera::OnEnable() { RenderRegistry::Of(gameObject().engine()).Register(*this); }

void Camera::OnDisable() {
    // Looks the registry up directly and does nothing when there is none.
    if (RenderRegistry* r = gameObject().engine().Service<RenderRegistry>()) r->Unregister(*this);
}

}  // namespace platform
