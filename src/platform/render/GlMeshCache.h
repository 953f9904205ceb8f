#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Bounds.h"

namespace platform {

class Mesh;

// GPU copies of the meshes being drawn. Meshes are plain data that game code may rebuild at any
// time, so each mesh drawn in a frame is fingerprinted (a hash of its vertices, normals and
// triangles) and uploaded again only when the fingerprint changes. Copies of meshes not drawn
// for a while are dropped: the mesh may be gone, and its address reused by another. A mesh
// marked static is uploaded once and not fingerprinted again.
class GlMeshCache {
public:
    struct Entry {
        unsigned int vao = 0;
        unsigned int vbo = 0;
        unsigned int ebo = 0;
        int indexCount = 0;
        uint64_t fingerprint = 0;
        uint64_t checkedFrame = 0;
        Bounds bounds;   // of the uploaded vertices, local space (whatever the mesh's field says)
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of the mesh, current for this frame; null for a mesh with nothing to draw.
    const Entry* Get(const Mesh& mesh, uint64_t frame);
    // Drops copies not drawn in the last maxIdleFrames frames.
    void Trim(uint64_t frame, uint64_t maxIdleFrames);
    // Frees the copy of a mesh about to be destroyed, so a new mesh at its address is uploaded.
    void Release(const Mesh& mesh);
    void Clear();
    size_t size() const { return entries_.size(); }
    int uploads() const { return uploads_; }
    int fingerprints() const { return fingerprints_; }

    static uint64_t Fingerprint(const Mesh& mesh);

private:
    void Upload(const Mesh& mesh, Entry& entry);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> vertexScratch_;    // position, normal and uv per vertex
    std::vector<uint32_t> indexScratch_;
    std::vector<const Mesh*> trimScratch_;
    int uploads_ = 0;
    int fingerprints_ = 0;
};

}  // namespace platform
