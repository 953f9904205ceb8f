#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/assets/FieldTable.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"

namespace platform {
class Collider;
}

// What the suspect's and the officer's vision sensors share: a sphere query of the target
// layers into a fixed buffer at a fixed interval, a sight test per object found, and the
// list of what passed, which the sensory memory copies from by layer. The variants decide
// when to scan and how a sight line is cast.
//
// The sight test's first two steps are common: the target's origin must lie in the height
// band [0, height] above the sensor's origin, and its horizontal bearing from the sensor's
// forward (the direction flattened, the forward not) must be at most fov; both edges count.
class VisionSensor : public platform::Component {
public:
    float viewDistance = 10.0f;  // query radius, wedge length, distance scale of scoring
    float fov = 45.0f;           // half-angle of the cone, degrees
    float height = 2.0f;         // vertical extent of the vision volume above the origin
    platform::Color meshColor{0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t targetMask = 0;
    uint32_t obstructionMask = 0;
    uint32_t obstructionMask2 = 0;  // while the squad executes a door operation
    std::vector<platform::Ref<platform::GameObject>> objects;  // the last scan's result
    platform::MeshPtr mesh;

    // Copies the live objects of `objects` on the named layer, in list order, into
    // buffer[0..capacity) and returns how many; an unknown layer name matches nothing.
    int Filter(platform::Ref<platform::GameObject>* buffer, int capacity, std::string_view layerName) const;

    // The vision volume for a level designer: 10 segments, 44 triangles, 132 vertices, none shared.
    platform::MeshPtr CreateWedgeMesh() const;
    // Stores CreateWedgeMesh() in mesh; call after changing viewDistance, fov or height.
    void OnValidate();

    void Awake() override;

protected:
    explicit VisionSensor(int capacity);

    // The editor values both variants share, in their order, for a variant's own table.
    template <class T>
    static platform::FieldTable& SharedFields(platform::FieldTable& table) {
        return table.Float<T>("viewDistance", &T::viewDistance, {.min = 0.0, .max = 500.0, .unit = "m"})
            .template Float<T>("fov", &T::fov, {.min = 0.0, .max = 180.0, .unit = "deg"})
            .template Float<T>("height", &T::height, {.min = 0.0, .max = 50.0, .unit = "m"})
            .template Color<T>("meshColor", &T::meshColor)
            .template LayerMask<T>("targetMask", &T::targetMask)
            .template LayerMask<T>("obstructionMask", &T::obstructionMask)
            .template LayerMask<T>("obstructionMask2", &T::obstructionMask2);
    }

    // Refills objects from one sphere query; Admits decides each object found.
    void Scan();
    virtual bool Admits(platform::GameObject& object) = 0;

    // The height band and the cone.
    bool InVolume(platform::Vector3 target) const;
    // The eye point: the origin raised by half the height.
    platform::Vector3 EyePoint() const;

    std::vector<platform::Collider*> colliders_;  // the query buffer, sized once
};
