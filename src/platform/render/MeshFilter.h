#pragma once

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

// Holds the mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
public:
    MeshPtr sharedMesh;

    // This filter's own copy of the shared mesh, made on first use, to change without touching
    // other users of the shared one; an empty mesh if there was none.
    Mesh& mesh();

private:
    MeshPtr instance_;
};

}  // namespace platform
