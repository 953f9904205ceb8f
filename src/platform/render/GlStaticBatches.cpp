/*
 * Groups the mergeable renderers of the registry by what they must share and bakes each group of
 * two or more into one world-space mesh. Refresh hashes the pieces and calls Build only when the
 * hash differs from the last one or nothing is built. Build clears the old batches, appends each
 * piece's geometry and sorts the member table that BatchOf searches.
 */
#include "platform/render/GlStaticBatches.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/Material.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 1099511628211ull; }

// Mixes the bit pattern, so even the smallest change of a pose value counts as a change.
uint64_t MixFloat(uint64_t h, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return Mix(h, bits);
}

// Dereferences mesh and material unchecked, so it may run only on renderers that passed Mergeable.
bool UsesMeshUv(const Renderer& r) {
    const Mesh* mesh = r.drawnMesh();
    return r.sharedMaterial->useMeshUv && mesh->uv.size() == mesh->vertices.size();
}

// What pieces must share to be drawn as one.
struct Key {
    // Compared by address: two materials with equal settings still make two batches.
    const Material* material;
    uint32_t rooms;
    int layer;
    bool castShadows;
    bool meshUv;

    static Key Of(const Renderer& r) {
        return {r.sharedMaterial.get(), r.roomMask, r.gameObject().layer, r.castShadows, UsesMeshUv(r)};
    }
    bool operator==(const Key&) const = default;
};

// Adds the piece's triangles to the batch's mesh, in world space. Normals are carried as the
// drawing carries them (by the inverse transpose, unnormalised), and a mesh without them gets
// the area-weighted ones the GPU copy would give it, so a merged piece is lit as it was alone.
void Append(const Renderer& r, bool meshUv, Mesh& out) {
    const Mesh& mesh = *r.drawnMesh();
    const Matrix4x4 model = r.transform().localToWorldMatrix();
    const Matrix4x4 inv = model.inverse().transpose();
    // Determinant of the upper 3x3 part. It is negative when the piece is mirrored: a scale of
    // (-1, 1, 1) gives -1.
    const float det = model(0, 0) * (model(1, 1) * model(2, 2) - model(2, 1) * model(1, 2)) -
                      model(0, 1) * (model(1, 0) * model(2, 2) - model(1, 2) * model(2, 0)) +
                      model(0, 2) * (model(1, 0) * model(2, 1) - model(1, 1) * model(2, 0));
    const size_t n = mesh.vertices.size();
    // Taken before any vertex is added, because the piece's indices count from its own 0. With 24
    // vertices already in the batch, its index 2 becomes 26.
    const int base = static_cast<int>(out.vertices.size());

    std::vector<Vector3> normals;
    if (mesh.normals.size() == n) {
        normals = mesh.normals;
    } else {
        normals.assign(n, Vector3::zero());
        for (int t = 0; t < mesh.triangleCount(); ++t) {
            if (!mesh.IsValidTriangle(t)) continue;
            const size_t a = static_cast<size_t>(mesh.triangles[static_cast<size_t>(t * 3)]);
            const size_t b = static_cast<size_t>(mesh.triangles[static_cast<size_t>(t * 3 + 1)]);
            const size_t c = static_cast<size_t>(mesh.triangles[static_cast<size_t>(t * 3 + 2)]);
            // The cross product is twice the triangle's area long, so summing it unnormalised
            // gives larger faces more weight.
            const Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            normals[a] = normals[a] + face;
            normals[b] = normals[b] + face;
            normals[c] = normals[c] + face;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        out.vertices.push_back(model.MultiplyPoint3x4(mesh.vertices[i]));
        const Vector3 v = normals[i];
        out.normals.push_back({inv(0, 0) * v.x + inv(0, 1) * v.y + inv(0, 2) * v.z,
                               inv(1, 0) * v.x + inv(1, 1) * v.y + inv(1, 2) * v.z,
                               inv(2, 0) * v.x + inv(2, 1) * v.y + inv(2, 2) * v.z});
        // The flag is part of the key, so a batch has coordinates for every vertex or for none.
        if (meshUv) out.uv.push_back(mesh.uv[i]);
    }
    // A mirrored piece winds the other way round; turned back, its front faces stay clockwise.
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        if (!mesh.IsValidTriangle(t)) continue;
        const int* tri = &mesh.triangles[static_cast<size_t>(t * 3)];
        out.triangles.push_back(base + tri[0]);
        // With base 24, the triangle 0, 1, 2 is written as 24, 25, 26, or as 24, 26, 25 when
        // mirrored.
        out.triangles.push_back(base + (det < 0.0f ? tri[2] : tri[1]));
        out.triangles.push_back(base + (det < 0.0f ? tri[1] : tri[2]));
    }
}

}  // namespace

// The null checks here are what let Key::Of and Append dereference mesh and material. Fading a
// material below 0.999 alpha takes its pieces out of the signature, which brings a rebuild.
bool GlStaticBatches::Mergeable(const Renderer& r) {
    const Mesh* mesh = r.drawnMesh();
    const Material* m = r.sharedMaterial.get();
    return r.isStatic && mesh && mesh->isStatic && m && m->color.a >= 0.999f;
}

// The hash depends on the registry's order as well as on the pieces. A mesh enters by address
// only, so editing its vertices in place does not trigger a rebuild.
bool GlStaticBatches::Refresh(const RenderRegistry& registry, GlMeshCache& cache) {
    uint64_t h = 1469598103934665603ull;
    for (const Renderer* r : registry.renderers()) {
        if (!Mergeable(*r)) continue;
        const Key k = Key::Of(*r);
        h = Mix(h, reinterpret_cast<uintptr_t>(r));
        h = Mix(h, reinterpret_cast<uintptr_t>(r->drawnMesh()));
        h = Mix(h, reinterpret_cast<uintptr_t>(k.material));
        // Shadow flag in bit 0, coordinate flag in bit 1, layer from bit 2, rooms from bit 8:
        // rooms 1, layer 3 and both flags set give 256 + 12 + 1 + 2 = 271.
        h = Mix(h, (static_cast<uint64_t>(k.rooms) << 8) ^ (static_cast<uint64_t>(k.layer) << 2) ^
                       (k.castShadows ? 1u : 0u) ^ (k.meshUv ? 2u : 0u));
        const Matrix4x4 model = r->transform().localToWorldMatrix();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) h = MixFloat(h, model(row, col));
    }
    // Clear leaves the signature as it was, so built_ is what forces a rebuild after it, even when
    // no piece has changed.
    if (built_ && h == signature_) return false;
    signature_ = h;
    Build(registry, cache);
    return true;
}

void GlStaticBatches::Clear(GlMeshCache& cache) {
    // The cache is given the mesh itself, so this must come before the batches are destroyed.
    for (const std::unique_ptr<Batch>& b : batches_) cache.Release(b->mesh);
    batches_.clear();
    members_.clear();
    built_ = false;
}

void GlStaticBatches::Build(const RenderRegistry& registry, GlMeshCache& cache) {
    Clear(cache);
    built_ = true;
    ++builds_;

    // Pieces grouped by what they must share, each group in the registry's order.
    std::vector<std::pair<Key, std::vector<Renderer*>>> groups;
    for (Renderer* r : registry.renderers()) {
        if (!Mergeable(*r)) continue;
        const Key k = Key::Of(*r);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == k; });
        if (found == groups.end()) {
            groups.push_back({k, {}});
            // push_back may have moved the groups, so the iterator is taken afresh.
            found = groups.end() - 1;
        }
        found->second.push_back(r);
    }
    for (const auto& [key, pieces] : groups) {
        // A lone piece gets no entry in members_, so BatchOf answers null and it is drawn on its
        // own.
        if (pieces.size() < 2) continue;
        auto batch = std::make_unique<Batch>();
        batch->first = pieces.front();
        batch->members = static_cast<int>(pieces.size());
        batch->mesh.name = "merged " + (key.material->name.empty() ? std::string("material") : key.material->name);
        for (const Renderer* r : pieces) {
            Append(*r, key.meshUv, batch->mesh);
            // The batch lives on the heap, so this pointer stays good when its owner moves into
            // batches_ and when that vector grows.
            members_.push_back({r, batch.get()});
        }
        batch->mesh.RecalculateBounds();
        batch->mesh.isStatic = true;
        batches_.push_back(std::move(batch));
    }
    // std::less orders unrelated pointers consistently, which plain < does not promise. BatchOf
    // must search with the same order.
    std::sort(members_.begin(), members_.end(),
              [](const auto& a, const auto& b) { return std::less<const Renderer*>()(a.first, b.first); });
}

const GlStaticBatches::Batch* GlStaticBatches::BatchOf(const Renderer& renderer) const {
    const auto at = std::lower_bound(members_.begin(), members_.end(), &renderer, [](const auto& m, const Renderer* r) {
        return std::less<const Renderer*>()(m.first, r);
    });
    // lower_bound stops at the first address not less than the one sought, which may belong to
    // another renderer, hence the equality test.
    return at != members_.end() && at->first == &renderer ? at->second : nullptr;
}

}  // namespace platform
