#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class GlMeshCache;
class RenderRegistry;
class Renderer;

// The static pieces of a scene merged into one mesh per room set and material, so a house of a
// hundred walls, floors and fixed pieces is drawn in a few calls. A piece is merged when its
// renderer is marked static, its mesh promises not to change and its material is opaque; pieces
// sharing the material, the rooms, the layer, whether they cast the sun's shadow and whether
// they use the mesh's own texture coordinates make one batch, its triangles carried into world
// space (mirrored pieces turned back to clockwise). A group of one stays as it is. Moving pieces
// are never merged, and nothing here touches a collider or a game object.
//
// Refresh checks the static pieces every frame without allocating (a signature of their poses,
// meshes, materials and rooms); when anything changed (a piece moved, appeared or went) the
// batches are built again.
class GlStaticBatches {
public:
    struct Batch {
        Renderer* first = nullptr;   // its material, rooms and layer stand for every member
        int members = 0;
        Mesh mesh;                   // world space, marked static
    };

    GlStaticBatches() = default;
    ~GlStaticBatches() = default;
    GlStaticBatches(const GlStaticBatches&) = delete;
    GlStaticBatches& operator=(const GlStaticBatches&) = delete;

    // Builds the batches again when the static pieces are not those of the last build; true
    // when it did. GPU copies of the old batches are freed from the cache.
    bool Refresh(const RenderRegistry& registry, GlMeshCache& cache);
    // The batch the renderer is drawn in, or null when it is drawn on its own.
    const Batch* BatchOf(const Renderer& renderer) const;
    // Drops every batch (and its GPU copy).
    void Clear(GlMeshCache& cache);

    size_t size() const { return batches_.size(); }
    const Batch& batch(size_t i) const { return *batches_[i]; }
    int builds() const { return builds_; }

    // Whether a renderer may be merged at all (static, a static mesh, an opaque material).
    static bool Mergeable(const Renderer& renderer);

private:
    void Build(const RenderRegistry& registry, GlMeshCache& cache);

    uint64_t signature_ = 0;
    bool built_ = false;
    int builds_ = 0;
    std::vector<std::unique_ptr<Batch>> batches_;
    // Every merged renderer with its batch, sorted by address for the lookup.
    std::vector<std::pair<const Renderer*, const Batch*>> members_;
};

}  // namespace platform
