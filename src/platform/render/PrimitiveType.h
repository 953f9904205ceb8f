#pragma once

namespace platform {

// The built-in shapes Mesh::CreatePrimitive builds, at the engine's usual unit sizes.
enum class PrimitiveType {
    Cube,      // 1 x 1 x 1, centred
    Sphere,    // radius 0.5
    Capsule,   // height 2, radius 0.5, along y
    Cylinder,  // height 2, radius 0.5, along y
    Plane,     // 10 x 10 in x and z, facing up
    Quad,      // 1 x 1 in x and y, facing -z (towards a camera looking along +z)
};

}  // namespace platform
