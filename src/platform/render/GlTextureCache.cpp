/*
 * Keeps one GL texture per name. Upload creates it with its mip levels on first request and
 * returns the stored id afterwards, while Find only looks. Clear deletes them all, so ids handed
 * out earlier must not be used after it.
 */
#include "platform/render/GlTextureCache.h"

#include "platform/render/GlApi.h"

namespace platform {

GlTextureCache::~GlTextureCache() { Clear(); }

unsigned int GlTextureCache::Find(const std::string& name) const {
    const auto found = entries_.find(name);
    return found != entries_.end() ? found->second : 0;
}

unsigned int GlTextureCache::Upload(const std::string& name, const Texture& texture) {
    // A known name wins over the pixels passed in; new content under the same name needs a Clear
    // first.
    if (const unsigned int id = Find(name)) return id;
    if (texture.levels.empty() || texture.width <= 0 || texture.height <= 0) return 0;
    ++uploads_;
    unsigned int id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int levels = static_cast<int>(texture.levels.size());
    for (int l = 0; l < levels; ++l)
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, texture.LevelWidth(l), texture.LevelHeight(l), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.levels[static_cast<size_t>(l)].data());
    // GL expects a full mip chain unless told where it ends, and treats a shorter one as
    // incomplete. Three levels give a maximum of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Leaves the active unit without a 2D texture, so the caller has to bind the returned id
    // before drawing.
    glBindTexture(GL_TEXTURE_2D, 0);
    entries_.emplace(name, id);
    return id;
}

void GlTextureCache::Clear() {
    for (auto& [name, id] : entries_) {
        (void)name;
        if (id) glDeleteTextures(1, &id);
    }
    entries_.clear();
}

}  // namespace platform
