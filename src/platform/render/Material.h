#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace platform {

// How a surface is coloured. Materials are shared between renderers through std::shared_ptr;
// changing a shared material changes every renderer that uses it (see Renderer::material()).
//
// A texture multiplies the colour (its tint). It is named here and made by the texture source
// the first time a renderer draws the material, so runs that draw nothing make no textures; the
// renderer keeps its GPU copy under the name and lets the picture go.
// The texture's alpha multiplies the colour's (a see-through material, alpha below 1, blends it).
// Unless the material asks for the mesh's own texture coordinates (and the mesh has them), the
// texture is projected along the surface normal's main axis, one repeat every `tiling` metres:
// in world space for static renderers, in the object's space for moving ones so the pattern
// travels with them.
class Material {
public:
    std::string name;
    Color color = Color::white();
    std::string textureName;      // empty: no texture
    TexturePtr texture;           // filled from textureName when first drawn, let go once uploaded
    float tiling = 1.0f;          // metres per repeat of a projected texture
    bool useMeshUv = false;       // the mesh's uv (in repeats) instead of a projection
    bool unlit = false;           // drawn in its colour as it is: lamp fittings, screens

    Material() = default;
    Material(std::string materialName, Color materialColor) : name(std::move(materialName)), color(materialColor) {}

    static std::shared_ptr<Material> Create(std::string materialName, Color materialColor = Color::white()) {
        return std::make_shared<Material>(std::move(materialName), materialColor);
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
