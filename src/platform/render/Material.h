#pragma once

#include <memory>
#include <string>

#include "platform/math/Color.h"

namespace platform {

// How a surface is coloured. Materials are shared between renderers through std::shared_ptr;
// changing a shared material changes every renderer that uses it (see Renderer::material()).
class Material {
public:
    std::string name;
    Color color = Color::white();

    Material() = default;
    Material(std::string materialName, Color materialColor) : name(std::move(materialName)), color(materialColor) {}

    static std::shared_ptr<Material> Create(std::string materialName, Color materialColor = Color::white()) {
        return std::make_shared<Material>(std::move(materialName), materialColor);
    }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
