#pragma once

#include <unordered_map>

#include "platform/render/Texture.h"

namespace platform {

// GPU copies of textures: each one uploaded once with its whole mipmap chain (repeat, linear
// filtering between mip levels) and kept for the run, as the textures themselves are.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture of the picture (0 for an empty one), uploaded on first use.
    unsigned int Get(const TexturePtr& texture);
    void Clear();
    size_t size() const { return entries_.size(); }
    int uploads() const { return uploads_; }

private:
    struct Entry {
        TexturePtr texture;   // held so the address stays this picture's
        unsigned int id = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    int uploads_ = 0;
};

}  // namespace platform
