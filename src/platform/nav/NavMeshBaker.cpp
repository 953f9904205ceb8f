/*
 * Gathers world-space triangles and links, then runs them through Recast and Detour to make a
 * single-tile navmesh. Clear empties the input, AddTriangles and direct pushes to links fill it,
 * and Build reads it without changing it. Build marks the floors that are flat enough, voxelises
 * everything, shrinks the walkable space by the agent's radius, and traces what remains into
 * polygons. It then adds the links and packs the result for Detour. Each stage consumes the one
 * before, so their order is fixed, and a failing stage ends the bake with a message in error.
 */
#include "platform/nav/NavMeshBaker.h"

#include <cmath>
#include <memory>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

namespace platform {

namespace {

// Keeps Recast's first error so a failed bake can say what went wrong.
class BakeContext : public rcContext {
public:
    // Passing true switches logging on; with it off, rcContext drops messages before they reach
    // doLog and firstError would stay empty.
    BakeContext() : rcContext(true) {}
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// Recast objects come from its own allocators and must go back through the matching free function.
// Holding them in unique_ptr with these deleters lets Build return early at any stage without
// leaking.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Names the step and adds Recast's own message only when there is one, so a failed allocation
// reads just "navmesh bake failed at contours".
std::string Failed(const BakeContext& ctx, const char* step) {
    return std::string("navmesh bake failed at ") + step + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
}

// Flattens the baked tile into a plain triangle list, three points per triangle, by walking each
// ground polygon's detail triangles.
void CollectDebugTriangles(const dtNavMesh& mesh, std::vector<Vector3>& out) {
    out.clear();
    const dtNavMesh& nav = mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Links are polygons too, but have no detail mesh; detailMeshes holds entries for
            // ground polygons only, so indexing it with a link's number would read past its end.
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& detail = tile->detailMeshes[i];
            for (int j = 0; j < detail.triCount; ++j) {
                // Each detail triangle takes four bytes: three corner indices and a byte of edge
                // flags, hence the stride of 4.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    // A corner index below vertCount names one of the polygon's own vertices;
                    // higher ones continue into the detail vertices. In a polygon with 4 vertices,
                    // index 2 is its third vertex and index 5 is detail vertex vertBase + 1.
                    const float* v = tri[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[tri[k]] * 3]
                                         : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    out.push_back({v[0], v[1], v[2]});
                }
            }
        }
    }
}

}  // namespace

void NavMeshBaker::Clear() {
    vertices.clear();
    indices.clear();
    walkable.clear();
    links.clear();
}

void NavMeshBaker::AddTriangles(const std::vector<float>& worldVertices,
                                const std::vector<int>& worldIndices, bool isWalkable) {
    // Incoming indices count from zero within their own batch, so they are shifted past the
    // vertices already stored. With 12 floats present base is 4, and local index 2 becomes 6. It
    // must be taken before the insert.
    const int base = static_cast<int>(vertices.size() / 3);
    vertices.insert(vertices.end(), worldVertices.begin(), worldVertices.end());
    for (const int i : worldIndices) indices.push_back(base + i);
    // resize leaves earlier flags alone and gives the new value only to the triangles just added,
    // keeping one flag per triangle.
    walkable.resize(indices.size() / 3, isWalkable ? 1 : 0);
}

dtNavMesh* NavMeshBaker::Build(const NavSettings& s, std::vector<Vector3>& debugTriangles,
                               std::string& error) const {
    debugTriangles.clear();
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(indices.size() / 3);
    bool anyWalkable = false;
    for (const unsigned char w : walkable) anyWalkable = anyWalkable || w != 0;
    if (triangleCount == 0 || !anyWalkable) {
        error = "navmesh bake: the scene marks nothing walkable";
        return nullptr;
    }

    BakeContext ctx;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in whole voxels, rounded to the cautious side: height and radius up,
    // climb down. With 0.05 m cells a height of 1.83 m is 36.6 and becomes 37, while a climb of
    // 0.37 m is 7.4 and becomes 7.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells and Recast wants its area: 8 becomes 64
    // cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    // Six is also Detour's limit per polygon; dtCreateNavMeshData refuses a larger value.
    cfg.maxVertsPerPoly = 6;
    // Recast takes either 0, meaning no height sampling, or a spacing of at least 0.9 cells, so
    // smaller settings turn sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    // The bounds cover floors and obstacles alike, but not the links. The grid size below is
    // computed from them, so they must be final by then.
    rcCalcBounds(vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    // Room above the highest floor, so that link ends standing on it are inside the tile.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // Floors are walkable where they are flat enough; obstacles never are, and their spans
    // cover whatever floor lies under them.
    const float walkableY = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
    // Triangles start as unwalkable and are still rasterised that way, so obstacles and steep
    // faces block space instead of vanishing.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    for (int t = 0; t < triangleCount; ++t) {
        if (!walkable[static_cast<size_t>(t)]) continue;
        const float* a = &vertices[static_cast<size_t>(indices[t * 3]) * 3];
        const float* b = &vertices[static_cast<size_t>(indices[t * 3 + 1]) * 3];
        const float* c = &vertices[static_cast<size_t>(indices[t * 3 + 2]) * 3];
        float e0[3], e1[3], n[3];
        rcVsub(e0, b, a);
        rcVsub(e1, c, a);
        rcVcross(n, e0, e1);
        const float len = std::sqrt(rcVdot(n, n));
        // The y of the unit normal is the cosine of the slope. With a limit of 45 degrees
        // walkableY is about 0.707: a 30 degree ramp gives 0.866 and passes, a 60 degree one gives
        // 0.5 and fails. Faces wound to look down have a negative y and fail too. The length test
        // skips degenerate triangles and avoids dividing by zero.
        if (len > 0.0f && n[1] / len > walkableY) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    }

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = Failed(ctx, "heightfield");
        return nullptr;
    }
    if (!rcRasterizeTriangles(&ctx, vertices.data(), vertexCount, indices.data(), areas.data(), triangleCount,
                              *solid, cfg.walkableClimb)) {
        error = Failed(ctx, "rasterising");
        return nullptr;
    }
    // This filter can make a span walkable again when its top is within the climb of a walkable
    // span below it. The next two take walkability away at ledges and under low ceilings, so they
    // run afterwards and have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = Failed(ctx, "compact heightfield");
        return nullptr;
    }
    // The compact heightfield holds all that later stages need, so the voxels are freed now to
    // keep peak memory down.
    solid.reset();
    // Pulls the walkable area back from walls and drops by the agent's radius, so an agent's
    // centre may go right up to a polygon's edge. Regions are built from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        error = Failed(ctx, "erosion");
        return nullptr;
    }
    // Region building reads the distance field, so it must come second; the border size is 0
    // because a lone tile has no neighbours.
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = Failed(ctx, "regions");
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = Failed(ctx, "contours");
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = Failed(ctx, "polygons");
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = Failed(ctx, "detail mesh");
        return nullptr;
    }
    // Tested before Detour sees the mesh, so that an empty result gets a message of its own.
    if (pmesh->npolys == 0) {
        error = "navmesh bake: no floor is wide and tall enough for an agent";
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Read the Recast area before the next line overwrites it. A polygon left with flag 0
        // matches no query filter that goes by include flags.
        const bool ground = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = kGroundArea;
        pmesh->flags[i] = ground ? kGroundFlag : 0;
    }

    const size_t linkCount = links.size();
    // Six floats per link, start then end, in the layout Detour expects. All these arrays must
    // live until dtCreateNavMeshData has copied them.
    std::vector<float> linkVerts(linkCount * 6);
    std::vector<float> linkRadii(linkCount);
    std::vector<unsigned short> linkFlags(linkCount, kLinkFlag);
    std::vector<unsigned char> linkAreas(linkCount, kLinkArea);
    std::vector<unsigned char> linkDirs(linkCount);
    std::vector<unsigned int> linkIds(linkCount);
    for (size_t i = 0; i < linkCount; ++i) {
        const Link& l = links[i];
        const float v[6] = {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z};
        for (int k = 0; k < 6; ++k) linkVerts[i * 6 + static_cast<size_t>(k)] = v[k];
        linkRadii[i] = l.width * 0.5f;
        linkDirs[i] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        linkIds[i] = static_cast<unsigned int>(i);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirs.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(linkCount);
    // Unlike the voxel counts in cfg, Detour takes these three in metres.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "navmesh bake: Detour refused the polygon mesh (too many vertices for one tile?)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds and frees it along with itself.
    // When init fails the buffer is still ours, so it is freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "navmesh bake: Detour could not load the baked tile";
        return nullptr;
    }
    CollectDebugTriangles(*mesh, debugTriangles);
    return mesh;
}

}  // namespace platform
