#pragma once

#include <string_view>

#include "platform/render/Texture.h"

namespace platform {

// Where the renderer gets the texture a material names: the game installs a maker (its
// procedural textures) when it loads its materials. The maker is asked once per material, the
// first time it is drawn, and may return null for a name it does not know (drawn untextured).
class TextureSource {
public:
    using Maker = TexturePtr (*)(std::string_view name);
    static inline Maker maker = nullptr;

    static TexturePtr Make(std::string_view name) { return maker ? maker(name) : nullptr; }
};

}  // namespace platform
