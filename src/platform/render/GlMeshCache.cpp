/*
 * Keeps a vertex array and two buffers on the GPU for each mesh asked for, keyed by the mesh's
 * address. Get is the way in: it hashes a mesh at most once a frame, lets Upload rebuild the
 * buffers when the hash changed, and stamps the entry with the frame number. Trim reads that stamp
 * to find copies nobody asked for lately. Calls that upload or delete need the GL context current,
 * and entry pointers last until Trim, Release or Clear removes the entry.
 */
#include "platform/render/GlMeshCache.h"

#include <cmath>
#include <cstring>

#include "platform/render/GlApi.h"
#include "platform/render/Mesh.h"

namespace platform {

namespace {

constexpr size_t kStride = 8;  // position, normal, uv

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The byte count goes in first, so the same bytes split differently between two arrays hash
// differently. The rest is read eight bytes at a time through memcpy, which needs no alignment: 28
// bytes make three words and a 4-byte tail padded with zeros.
template <class T>
uint64_t HashBytes(uint64_t h, const std::vector<T>& items) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
    const size_t n = items.size() * sizeof(T);
    h = Mix(h, n);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = Mix(h, word * 0xff51afd7ed558ccdull);
    }
    uint64_t tail = 0;
    if (i < n) std::memcpy(&tail, bytes + i, n - i);
    return Mix(h, tail);
}

}  // namespace

GlMeshCache::~GlMeshCache() { Clear(); }

uint64_t GlMeshCache::Fingerprint(const Mesh& mesh) {
    uint64_t h = 1469598103934665603ull;
    h = HashBytes(h, mesh.vertices);
    h = HashBytes(h, mesh.normals);
    h = HashBytes(h, mesh.triangles);
    return h;
}

const GlMeshCache::Entry* GlMeshCache::Get(const Mesh& mesh, uint64_t frame) {
    Entry& entry = entries_[&mesh];
    // A static mesh skips the hash but is still stamped, or Trim would drop it while it is being
    // drawn.
    if (mesh.isStatic && entry.vao != 0) {
        entry.checkedFrame = frame;
    } else if (entry.checkedFrame != frame || entry.vao == 0) {
        // The test for a missing vertex array above matters in frame 0, where a new entry's
        // checkedFrame already equals the frame.
        ++fingerprints_;
        const uint64_t fingerprint = Fingerprint(mesh);
        if (entry.vao == 0 || fingerprint != entry.fingerprint) {
            entry.fingerprint = fingerprint;
            Upload(mesh, entry);
        }
        entry.checkedFrame = frame;
    }
    // A mesh without valid triangles keeps its entry, so it is not uploaded again while its hash
    // stays the same; callers just get null.
    return entry.indexCount > 0 ? &entry : nullptr;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
    ++uploads_;
    const size_t n = mesh.vertices.size();
    // Normals count only when there is one per vertex; with any other number they are ignored and
    // summed up from the faces below.
    const bool haveNormals = mesh.normals.size() == n;

    // Indices first: triangles naming a missing vertex are skipped, as the mesh promises.
    indexScratch_.clear();
    const int triangles = mesh.triangleCount();
    for (int t = 0; t < triangles; ++t) {
        if (!mesh.IsValidTriangle(t)) continue;
        for (int k = 0; k < 3; ++k) indexScratch_.push_back(static_cast<uint32_t>(mesh.triangles[static_cast<size_t>(t * 3 + k)]));
    }

    const bool haveUv = mesh.uv.size() == n;
    entry.bounds = Bounds{};
    for (size_t i = 0; i < n; ++i) {
        // The first vertex starts the box, so the origin is not drawn into the bounds of a mesh
        // that lies away from it.
        if (i == 0)
            entry.bounds = Bounds(mesh.vertices[0], Vector3::zero());
        else
            entry.bounds.Encapsulate(mesh.vertices[i]);
    }
    vertexScratch_.assign(n * kStride, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh.vertices[i];
        vertexScratch_[i * kStride + 0] = p.x;
        vertexScratch_[i * kStride + 1] = p.y;
        vertexScratch_[i * kStride + 2] = p.z;
        if (haveNormals) {
            const Vector3 nn = mesh.normals[i];
            vertexScratch_[i * kStride + 3] = nn.x;
            vertexScratch_[i * kStride + 4] = nn.y;
            vertexScratch_[i * kStride + 5] = nn.z;
        }
        if (haveUv) {
            vertexScratch_[i * kStride + 6] = mesh.uv[i].x;
            vertexScratch_[i * kStride + 7] = mesh.uv[i].y;
        }
    }
    if (!haveNormals) {
        // A mesh built without normals still gets shading: each vertex takes the area-weighted
        // normal of the faces around it, as RecalculateNormals would give it.
        for (size_t t = 0; t + 2 < indexScratch_.size(); t += 3) {
            const uint32_t a = indexScratch_[t], b = indexScratch_[t + 1], c = indexScratch_[t + 2];
            // The length of the cross product is twice the face's area, so adding it unnormalised
            // gives the weighting. The scene shader normalises the sum.
            const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            for (const uint32_t v : {a, b, c}) {
                vertexScratch_[v * kStride + 3] += face.x;
                vertexScratch_[v * kStride + 4] += face.y;
                vertexScratch_[v * kStride + 5] += face.z;
            }
        }
    }

    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ebo);
    }
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(float)), vertexScratch_.data(),
                 GL_STATIC_DRAW);
    // The vertex array remembers its index buffer, so it has to be bound before this line and
    // released before any other index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                 indexScratch_.data(), GL_STATIC_DRAW);
    // Locations 0, 1 and 2 match the scene shader's inputs. A vertex is 8 floats, 32 bytes, with
    // the normal at byte 12 and the uv at byte 24.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride * sizeof(float), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride * sizeof(float), reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    entry.indexCount = static_cast<int>(indexScratch_.size());
}

// Addresses are collected first because erasing inside the loop would break its iterator. With
// frame 400 and 300 idle frames, an entry last used in frame 99 goes and one from frame 100 stays.
void GlMeshCache::Trim(uint64_t frame, uint64_t maxIdleFrames) {
    trimScratch_.clear();
    for (const auto& [mesh, entry] : entries_)
        if (frame > entry.checkedFrame + maxIdleFrames) trimScratch_.push_back(mesh);
    for (const Mesh* mesh : trimScratch_) {
        Entry& e = entries_[mesh];
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ebo);
        entries_.erase(mesh);
    }
}

void GlMeshCache::Release(const Mesh& mesh) {
    const auto found = entries_.find(&mesh);
    if (found == entries_.end()) return;
    Entry& e = found->second;
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ebo) glDeleteBuffers(1, &e.ebo);
    entries_.erase(found);
}

// Makes no GL call when the cache is empty, so the destructor needs no context once the cache has
// been cleared.
void GlMeshCache::Clear() {
    for (auto& [mesh, e] : entries_) {
        (void)mesh;
        if (e.vao) glDeleteVertexArrays(1, &e.vao);
        if (e.vbo) glDeleteBuffers(1, &e.vbo);
        if (e.ebo) glDeleteBuffers(1, &e.ebo);
    }
    entries_.clear();
}

}  // namespace platform
