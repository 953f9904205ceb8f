/*
 * Finds objects around a character, keeps those a variant admits and hands them out by layer; it
 * also builds a mesh of the volume searched. Scan fills colliders_ and rebuilds objects from it
 * through Admits, and Filter later reads that list without searching again. InVolume and EyePoint
 * are the geometry a variant can build its sight test on. The mesh is a snapshot of viewDistance,
 * fov and height, and scanning does not use it.
 */
#include "perception/VisionSensor.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"

using platform::Vector3;

VisionSensor::VisionSensor(int capacity) : colliders_(static_cast<size_t>(capacity), nullptr) {
    objects.reserve(static_cast<size_t>(capacity));
}

void VisionSensor::Awake() { OnValidate(); }

void VisionSensor::OnValidate() { mesh = CreateWedgeMesh(); }

void VisionSensor::Scan() {
    // The buffer's size is passed as the limit, so the capacity given to the constructor bounds
    // the colliders handled in one scan.
    const int found = platform::Physics::OverlapSphere(transform().position(), viewDistance, colliders_.data(),
                                                       static_cast<int>(colliders_.size()), targetMask);
    objects.clear();
    for (int i = 0; i < found; ++i) {
        platform::Collider* collider = colliders_[static_cast<size_t>(i)];
        if (!collider) continue;
        // One entry per collider: an object with two colliders on the target layers is listed twice.
        platform::GameObject& object = collider->gameObject();
        if (Admits(object)) objects.emplace_back(&object);
    }
}

bool VisionSensor::InVolume(Vector3 target) const {
    const Vector3 origin = transform().position();
    const float dy = target.y - origin.y;
    // With height 2, a target origin 0.1 below the sensor's fails, while one exactly 2 above
    // passes.
    if (dy < 0.0f || dy > height) return false;
    Vector3 direction = target - origin;
    direction.y = 0.0f;
    // The angle is unsigned, so fov reaches to both sides: 45 gives a cone 90 degrees wide.
    return Vector3::Angle(direction, transform().forward()) <= fov;
}

Vector3 VisionSensor::EyePoint() const { return transform().position() + Vector3(0.0f, height * 0.5f, 0.0f); }

int VisionSensor::Filter(platform::Ref<platform::GameObject>* buffer, int capacity, std::string_view layerName) const {
    const int layer = platform::LayerMask::NameToLayer(layerName);
    int stored = 0;
    if (layer < 0) return 0;
    for (const platform::Ref<platform::GameObject>& entry : objects) {
        if (stored >= capacity) break;
        platform::GameObject* object = entry.get();
        // The list may be older than this frame, so an object destroyed since the scan is skipped
        // here and takes no buffer slot.
        if (!object || object->layer != layer) continue;
        buffer[stored++] = object;
    }
    return stored;
}

namespace {

// A unit vector in the horizontal plane, measured from +z towards +x: 0 gives (0, 0, 1) and 90
// gives about (1, 0, 0).
Vector3 Dir(float degrees) {
    const float a = degrees * 0.017453292519943295f;
    return {std::sin(a), 0.0f, std::cos(a)};
}

void Triangle(platform::Mesh& m, Vector3 a, Vector3 b, Vector3 c) {
    m.vertices.push_back(a);
    m.vertices.push_back(b);
    m.vertices.push_back(c);
}

}  // namespace

platform::MeshPtr VisionSensor::CreateWedgeMesh() const {
    constexpr int kSegments = 10;
    auto m = std::make_shared<platform::Mesh>();
    m->vertices.reserve(132);
    const Vector3 up(0.0f, height, 0.0f);
    const Vector3 bottomCenter;
    const Vector3 topCenter = up;
    const Vector3 bottomLeft = Dir(-fov) * viewDistance;
    const Vector3 bottomRight = Dir(fov) * viewDistance;
    const Vector3 topLeft = bottomLeft + up;
    const Vector3 topRight = bottomRight + up;
    // Two triangles close each flat side of the wedge, left then right.
    Triangle(*m, bottomCenter, bottomLeft, topLeft);
    Triangle(*m, topLeft, topCenter, bottomCenter);
    Triangle(*m, bottomCenter, topCenter, topRight);
    Triangle(*m, topRight, bottomRight, bottomCenter);
    // The arc runs from -fov to +fov: at 45 degrees each of the 10 segments spans 9.
    const float step = fov * 2.0f / static_cast<float>(kSegments);
    float a = -fov;
    for (int k = 0; k < kSegments; ++k) {
        const float b = a + step;
        const Vector3 p = Dir(a) * viewDistance;
        const Vector3 q = Dir(b) * viewDistance;
        const Vector3 pTop = p + up;
        const Vector3 qTop = q + up;
        Triangle(*m, p, q, qTop);
        Triangle(*m, qTop, pTop, p);
        Triangle(*m, topCenter, pTop, qTop);
        // The bottom is wound opposite to the top, so the two faces point away from each other.
        Triangle(*m, bottomCenter, q, p);
        a += step;
    }
    m->triangles.resize(m->vertices.size());
    // Each corner has its own vertex, so the indices simply count up and no normal is blended
    // across an edge.
    for (size_t i = 0; i < m->triangles.size(); ++i) m->triangles[i] = static_cast<int>(i);
    m->RecalculateNormals();
    return m;
}
