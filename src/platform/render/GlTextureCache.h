#pragma once

#include <string>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace platform {

// GPU copies of textures, by the name materials know them by: each one uploaded once with its
// whole mipmap chain (repeat, linear filtering within a mip level) and kept for the run. The
// cache holds no picture: once uploaded, the CPU copy is the caller's to let go.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture uploaded under the name; 0 when there is none yet.
    unsigned int Find(const std::string& name) const;
    // Uploads the picture under the name (once: a name already uploaded keeps its copy); 0 for
    // an empty picture.
    unsigned int Upload(const std::string& name, const Texture& texture);
    void Clear();
    size_t size() const { return entries_.size(); }
    int uploads() const { return uploads_; }

private:
    std::unordered_map<std::string, unsigned int> entries_;
    int uploads_ = 0;
};

}  // namespace platform
