/*
 * Finds the MeshFilter anew on each call, so a swapped mesh shows; null without filter or mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace platform {

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh.get() : nullptr;
}

}  // namespace platform
