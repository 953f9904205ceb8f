#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"

namespace platform {

class Mesh;

// Something drawn with a material. Active, enabled renderers are listed by the RenderRegistry,
// which the drawing pass walks.
//
// sharedMaterial is what is drawn and may be shared with other renderers. material() gives
// this renderer a copy of its own the first time it is asked for (named "<name> (Instance)"),
// so a colour change through it touches only this renderer; assigning sharedMaterial again
// drops that copy.
class Renderer : public Component {
public:
    // Bit 0 of a room mask stands for outdoors; a level numbers its rooms from bit 1.
    static constexpr uint32_t kOutdoors = 1u;

    MaterialPtr sharedMaterial;
    // The rooms this renderer stands in: the point lights of those rooms light it and, without
    // the sun's shadow map, the sun lights it only when outdoors is one of them.
    uint32_t roomMask = ~0u;
    // The object never moves (walls, floors, fixed furniture): its texture is projected in world
    // space and it casts the sun's shadow. Moving pieces keep false.
    bool isStatic = false;
    // Whether a static renderer blocks the sun in its shadow map (a lawn under everything need not).
    bool castShadows = true;

    Material& material();
    // The mesh drawn: the filter's for a MeshRenderer, the renderer's own for a skinned one.
    virtual const Mesh* drawnMesh() const = 0;
    // The mesh's bounds carried into world space (a zero box at the position without a mesh).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    MaterialPtr instance_;
};

}  // namespace platform
