#pragma once

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

// A character body: its own mesh (the animated pose is the drawing pass's business). The mesh
// and the material can be swapped at any time, which is how uniforms change colour.
class SkinnedMeshRenderer : public Renderer {
public:
    MeshPtr sharedMesh;

    const Mesh* drawnMesh() const override { return sharedMesh.get(); }
};

}  // namespace platform
