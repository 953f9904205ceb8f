/*
 * Reads navigation settings from an asset, giving each value its allowed range, and checks that
 * climb and voxel height fit together. Load opens the asset by name and passes it to Read, which
 * collects everything in a local copy and hands it over only when the reader reports no error.
 */
#include "platform/nav/NavSettings.h"

#include "platform/assets/AssetReader.h"
#include "platform/assets/Assets.h"

namespace platform {

AssetError NavSettings::Read(const AssetReader& reader, NavSettings& out) {
    NavSettings s;
    const AssetReader agent = reader.Object("agent");
    s.agentRadius = agent.Float("radius", {.min = 0.05, .max = 5.0});
    s.agentHeight = agent.Float("height", {.min = 0.1, .max = 10.0});
    s.agentMaxClimb = agent.Float("maxClimb", {.min = 0.0, .max = 5.0});
    s.agentMaxSlope = agent.Float("maxSlope", {.min = 0.0, .max = 89.0});

    const AssetReader voxels = reader.Object("voxels");
    // The minimums stay above zero because NavMeshBaker::Build divides by both sizes.
    s.cellSize = voxels.Float("cellSize", {.min = 0.01, .max = 2.0});
    s.cellHeight = voxels.Float("cellHeight", {.min = 0.01, .max = 2.0});

    // From here on each read passes the struct's own default as its fallback; the agent and voxel
    // values above have none.
    const AssetReader polys = reader.OptionalObject("polygons");
    s.regionMinSize = polys.IntOr("regionMinSize", s.regionMinSize, {.min = 0, .max = 1000});
    s.regionMergeSize = polys.IntOr("regionMergeSize", s.regionMergeSize, {.min = 0, .max = 1000});
    s.edgeMaxLength = polys.FloatOr("edgeMaxLength", s.edgeMaxLength, {.min = 0.0, .max = 1000.0});
    s.edgeMaxError = polys.FloatOr("edgeMaxError", s.edgeMaxError, {.min = 0.1, .max = 100.0});
    s.detailSampleDistance =
        polys.FloatOr("detailSampleDistance", s.detailSampleDistance, {.min = 0.0, .max = 100.0});
    s.detailSampleMaxError =
        polys.FloatOr("detailSampleMaxError", s.detailSampleMaxError, {.min = 0.0, .max = 100.0});

    const AssetReader crowd = reader.OptionalObject("crowd");
    s.maxAgents = crowd.IntOr("maxAgents", s.maxAgents, {.min = 1, .max = 1024});
    // Navigation::Bake clamps this again to at most 256, so 1000 is accepted here but works as
    // 256.
    s.maxPathPolys = crowd.IntOr("maxPathPolys", s.maxPathPolys, {.min = 16, .max = 4096});
    s.maxSearchNodes = crowd.IntOr("maxSearchNodes", s.maxSearchNodes, {.min = 64, .max = 65535});
    s.pathsPerStep = crowd.IntOr("pathsPerStep", s.pathsPerStep, {.min = 1, .max = 1024});
    s.arrivalTolerance = crowd.FloatOr("arrivalTolerance", s.arrivalTolerance, {.min = 0.001, .max = 1.0});

    // The climb is measured in whole voxels; a climb below one voxel would make every
    // rasterised step a wall, so the pair must agree.
    if (reader.ok() && s.agentMaxClimb < s.cellHeight)
        agent.Fail("maxClimb", "must be at least voxels.cellHeight");

    // Finish comes after the climb check so that its result can include that failure. A climb of
    // 0.03 with 0.05 voxels would round down to 0 voxels in the baker.
    AssetError error = reader.Finish();
    if (error.ok()) out = s;
    return error;
}

AssetError NavSettings::Load(std::string_view assetName, NavSettings& out) {
    return Read(Assets::Open(assetName), out);
}

}  // namespace platform
