#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "support/ExpectNear.h"

using namespace platform;
using test_support::ExpectNear;

namespace {

// The default 1280 x 720 screen, whatever a test before left.
struct ScreenSize {
    explicit ScreenSize(int w = 1280, int h = 720) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(1280, 720); }
};

Camera* MakeCamera(Vector3 position, Vector3 euler, float fov = 90.0f) {
    GameObject* o = GameObject::Create("camera");
    o->transform().SetPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->fieldOfView = fov;
    return c;
}

}  // namespace

TEST(Camera, ViewportRaysThroughTheCentreAndCornersAsComputedByHand) {
    Engine engine;
    ScreenSize screen;
    // 90 degrees vertical: at distance 1 the view is 1 up and 16/9 across from the centre.
    const float a = 16.0f / 9.0f;
    const float n = 0.3f;
    struct Case {
        const char* what;
        Vector3 position;
        Vector3 euler;
        Vector2 viewport;
        Vector3 origin;
        Vector3 direction;  // before normalising
    };
    const Case cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f}, {0, 0, n}, {0, 0, 1}},
        {"bottom-left", {0, 0, 0}, {0, 0, 0}, {0, 0}, {-a * n, -n, n}, {-a, -1, 1}},
        {"top-right", {0, 0, 0}, {0, 0, 0}, {1, 1}, {a * n, n, n}, {a, 1, 1}},
        {"top-left", {0, 0, 0}, {0, 0, 0}, {0, 1}, {-a * n, n, n}, {-a, 1, 1}},
        // Turned to face +x (yaw 90): its right is -z.
        {"yawed centre", {1, 2, 3}, {0, 90, 0}, {0.5f, 0.5f}, {1 + n, 2, 3}, {1, 0, 0}},
        {"yawed bottom-left", {1, 2, 3}, {0, 90, 0}, {0, 0}, {1 + n, 2 - n, 3 + a * n}, {1, -1, a}},
    };
    for (const Case& c : cases) {
        Camera* camera = MakeCamera(c.position, c.euler);
        const Ray ray = camera->ViewportPointToRay(c.viewport);
        ExpectNear(ray.origin, c.origin, 1e-5f, c.what);
        ExpectNear(ray.direction, c.direction.normalized(), 1e-5f, c.what);
    }
}

TEST(Camera, ScreenRaysUseThePixelsOfTheCamerasRect) {
    Engine engine;
    ScreenSize screen;
    Camera* camera = MakeCamera({0, 1.6f, 0}, {10, 30, 0}, 60.0f);
    struct Case {
        Vector2 pixel;
        Vector2 viewport;
    };
    const Case full[] = {{{640, 360}, {0.5f, 0.5f}}, {{0, 0}, {0, 0}}, {{1280, 720}, {1, 1}}, {{320, 540}, {0.25f, 0.75f}}};
    for (const Case& c : full) {
        const Ray s = camera->ScreenPointToRay(c.pixel);
        const Ray v = camera->ViewportPointToRay(c.viewport);
        ExpectNear(s.origin, v.origin, 1e-5f, "origin");
        ExpectNear(s.direction, v.direction, 1e-5f, "direction");
    }
    // A camera on the right half of the screen: its centre is pixel (960, 360) and its
    // aspect is 640 / 720.
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 720.0f);
    ExpectNear(camera->ScreenPointToRay(Vector2{960, 360}).direction, camera->transform().forward(), 1e-5f,
               "half centre");
    ExpectNear(camera->ScreenToViewportPoint({640, 0, 2}), {0, 0, 2}, 1e-5f, "half corner");
}

TEST(Camera, WorldToScreenAndBackIsTheSamePoint) {
    Engine engine;
    ScreenSize screen(1920, 1080);
    Camera* camera = MakeCamera({2, 1.5f, -4}, {15, 200, 5}, 70.0f);
    const Vector3 points[] = {{0, 0, 0}, {2, 1.5f, 10}, {-3, 4, -12}, {5, -1, -20}, {2.5f, 1.4f, -6}};
    for (const Vector3& p : points) {
        const Vector3 screenPoint = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(screenPoint), p, 1e-3f, "round trip");
        // z is the distance along the camera's forward.
        EXPECT_NEAR(screenPoint.z, Vector3::Dot(p - camera->transform().position(), camera->transform().forward()), 1e-4f);
        // And the projection matrices agree with the viewport mapping where the point is in front.
        if (screenPoint.z > camera->nearClipPlane) {
            const Matrix4x4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix();
            const Vector4 h = clip * Vector4{p.x, p.y, p.z, 1.0f};
            const Vector3 viewport = camera->WorldToViewportPoint(p);
            EXPECT_NEAR(h.x / h.w, 2.0f * viewport.x - 1.0f, 1e-4f);
            EXPECT_NEAR(h.y / h.w, 2.0f * viewport.y - 1.0f, 1e-4f);
        }
    }
    // A point straight ahead lands on the centre pixel.
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 7.0f;
    ExpectNear(camera->WorldToScreenPoint(ahead), {960, 540, 7}, 1e-3f, "ahead");
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {});
    first->gameObject().tag = "MainCamera";
    Camera* second = MakeCamera({}, {});
    second->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Coming back puts a camera at the end of the line.
    first->SetEnabled(true);
    second->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    untagged->gameObject().tag = "MainCamera";  // tags are read at lookup time
    EXPECT_EQ(Camera::main(), untagged);
    Destroy(&untagged->gameObject());
    engine.Step(0.016f);
    EXPECT_EQ(Camera::main(), first);
}
