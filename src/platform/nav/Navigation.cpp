#include "platform/nav/Navigation.h"

#include <algorithm>
#include <cmath>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"

namespace platform {

static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "agents keep 32-bit Detour polygon refs");

namespace {

// The crowd never crosses a link on its own: it only walks the stretches between them, so a
// crossing always starts where the game can see it.
constexpr int kCrowdFilter = 0;
constexpr int kHighQualityAvoidance = 0;
// Corridors kept by the crowd's agents; longer paths are walked up to this many polygons.
constexpr int kCrowdCorridorPolys = 256;
// An agent starts over a link this many radii from its start, as Detour's own crowd does,
// so it does not brake in front of every doorway.
constexpr float kLinkTriggerRadii = 2.25f;
// Within this many radii of the end of its path an agent walks straight in.
constexpr float kFinalApproachRadii = 2.0f;
// Pushed further than this past its stopping distance, an agent that had arrived walks back.
constexpr float kResumeMargin = 0.25f;
// Velocity sampling has a dead end: an agent pressed against the mesh edge with a halted one
// in front (an officer coming through a doorway behind his stopped partner) finds no safe
// velocity but zero. One that wants to move and has barely moved for this long stops avoiding
// for a moment and shoulders through; the crowd's collisions push the other aside.
constexpr float kStuckSpeedFraction = 0.1f;
constexpr float kStuckSeconds = 0.5f;
constexpr float kShoulderSeconds = 1.0f;
// Below this speed an agent keeps the facing it has.
constexpr float kTurnMinSpeed = 0.05f;

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

void ToFloats(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Game code's values as the crowd can take them: a value that is not finite counts as the floor.
float Positive(float value, float floor) { return std::isfinite(value) ? std::max(value, floor) : floor; }

template <class T>
void RemoveOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

}  // namespace

void Navigation::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void Navigation::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
void Navigation::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

Navigation& Navigation::Of(Engine& engine) { return *engine.Service<Navigation>(); }

Navigation::Navigation() {
    const AssetError error = NavSettings::Load("nav.json", settings);
    if (error.failed()) Log::Error(error.message + " (navigation keeps its built-in settings)");
}

Navigation::~Navigation() {
    // Agents outliving the service (they never do in an engine) must not point at it.
    for (NavMeshAgent* agent : agents_) {
        agent->navigation_ = nullptr;
        agent->crowdIndex_ = -1;
    }
}

// ---- registration ----

void Navigation::Register(NavMeshSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void Navigation::Unregister(NavMeshSource& source) { RemoveOne(sources_, &source); }

void Navigation::Register(NavMeshLink& link) {
    if (std::find(linkComponents_.begin(), linkComponents_.end(), &link) == linkComponents_.end())
        linkComponents_.push_back(&link);
}

void Navigation::Unregister(NavMeshLink& link) { RemoveOne(linkComponents_, &link); }

void Navigation::Register(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    waiting_.reserve(agents_.capacity());
    agent.navigation_ = this;
    agent.path_.reserve(static_cast<size_t>(maxPath_));
    agent.links_.reserve(32);
    if (crowd_) Place(agent);
}

void Navigation::Unregister(NavMeshAgent& agent) {
    RemoveFromCrowd(agent);
    ForgetPath(agent);
    agent.pathPending_ = false;
    agent.velocity_ = Vector3::zero();
    agent.navigation_ = nullptr;
    RemoveOne(agents_, &agent);
}

// ---- baking ----

void Navigation::OnSceneLoaded(int) {
    // A scene without navigation has nothing to bake and nothing baked to clear: no warning.
    if (sources_.empty() && linkComponents_.empty() && agents_.empty() && !mesh_) return;
    Bake();
}

void Navigation::OnSceneUnloading() { Clear(); }

void Navigation::Clear() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->onMesh_ = false;
        agent->crossing_ = false;
        ForgetPath(*agent);
        agent->pathPending_ = false;
        agent->velocity_ = Vector3::zero();
    }
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    triangles_.clear();
    baker_.Clear();
}

bool Navigation::Bake() {
    // Agents that were on their way keep their destinations and plan again on the new mesh.
    std::vector<bool> replan(agents_.size());
    for (size_t i = 0; i < agents_.size(); ++i) replan[i] = agents_[i]->hasPath_ || agents_[i]->pathPending_;
    Clear();
    bakeError_.clear();

    for (const NavMeshSource* source : sources_) {
        bakeVertices_.clear();
        bakeIndices_.clear();
        if (!source->AppendWorldTriangles(bakeVertices_, bakeIndices_)) {
            Log::Warning("navmesh bake: source on '" + source->gameObject().name +
                         "' has bad geometry and is left out");
            continue;
        }
        baker_.AddTriangles(bakeVertices_, bakeIndices_, source->walkable);
    }
    for (const NavMeshLink* link : linkComponents_) {
        const Vector3 a = link->worldStart();
        const Vector3 b = link->worldEnd();
        if (!Finite(a) || !Finite(b) || !std::isfinite(link->width) || link->width <= 0.0f) {
            Log::Warning("navmesh bake: link on '" + link->gameObject().name + "' is not usable and is left out");
            continue;
        }
        baker_.links.push_back({a, b, link->width, link->bidirectional});
    }

    dtNavMesh* mesh = baker_.Build(settings, triangles_, bakeError_);
    if (!mesh) {
        Log::Warning(bakeError_);
        return false;
    }
    mesh_.reset(mesh);

    maxPath_ = std::clamp(settings.maxPathPolys, 16, kCrowdCorridorPolys);
    query_.reset(dtAllocNavMeshQuery());
    crowd_.reset(dtAllocCrowd());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), settings.maxSearchNodes)) || !crowd_ ||
        !crowd_->init(settings.maxAgents, settings.agentRadius * 2.5f, mesh_.get())) {
        bakeError_ = "navmesh bake: out of memory for the crowd";
        Log::Warning(bakeError_);
        Clear();
        return false;
    }

    dtQueryFilter* crowdFilter = crowd_->getEditableFilter(kCrowdFilter);
    crowdFilter->setIncludeFlags(NavMeshBaker::kGroundFlag);
    crowdFilter->setExcludeFlags(NavMeshBaker::kLinkFlag);
    planFilter_ = std::make_unique<dtQueryFilter>();
    planFilter_->setIncludeFlags(NavMeshBaker::kGroundFlag | NavMeshBaker::kLinkFlag);
    planFilter_->setExcludeFlags(0);

    dtObstacleAvoidanceParams high = *crowd_->getObstacleAvoidanceParams(kHighQualityAvoidance);
    high.velBias = 0.5f;
    high.adaptiveDivs = 5;
    high.adaptiveRings = 2;
    high.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(kHighQualityAvoidance, &high);

    pathScratch_.assign(static_cast<size_t>(maxPath_), 0);
    straightVerts_.assign(static_cast<size_t>(maxPath_) * 3, 0.0f);
    straightFlags_.assign(static_cast<size_t>(maxPath_), 0);
    straightRefs_.assign(static_cast<size_t>(maxPath_), 0);

    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_.get())->getTile(0);
    meshHalfExtent_ = 1.0f;
    if (tile && tile->header)
        for (int k = 0; k < 3; ++k)
            meshHalfExtent_ = std::max(meshHalfExtent_, tile->header->bmax[k] - tile->header->bmin[k]);

    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& agent = *agents_[i];
        agent.path_.reserve(static_cast<size_t>(maxPath_));
        Place(agent);
        if (replan[i]) AskForPath(agent);
    }
    return true;
}

// ---- queries ----

bool Navigation::FindNearest(const float* position, unsigned int& ref, float* nearest) const {
    // Close by first: the usual case is a point on a floor. Then anywhere on the mesh, so a
    // destination inside a wall or on a roof still gives the agent somewhere to go.
    const float nearExtents[3] = {2.0f, 4.0f, 2.0f};
    const float farExtents[3] = {meshHalfExtent_, meshHalfExtent_, meshHalfExtent_};
    ref = 0;
    query_->findNearestPoly(position, nearExtents, crowd_->getFilter(kCrowdFilter), &ref, nearest);
    if (!ref) query_->findNearestPoly(position, farExtents, crowd_->getFilter(kCrowdFilter), &ref, nearest);
    return ref != 0;
}

bool Navigation::SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const {
    if (!query_ || !Finite(position) || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
    float p[3], nearest[3];
    ToFloats(position, p);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    query_->findNearestPoly(p, extents, crowd_->getFilter(kCrowdFilter), &ref, nearest);
    if (!ref || dtVdist(p, nearest) > maxDistance) return false;
    hit = ToVector(nearest);
    return true;
}

// ---- the crowd ----

void Navigation::FillParameters(const NavMeshAgent& agent, bool halted, dtCrowdAgentParams& p) const {
    // On the last metre or so the crowd's avoidance would keep the agent a radius away from
    // the mesh edge, so an end of path beside a wall could never be reached.
    const bool finalApproach = agent.hasPath_ && agent.segment_ >= static_cast<int>(agent.links_.size()) &&
                               agent.remainingDistance_ < agent.radius * kFinalApproachRadii;
    // Velocity sampling is the crowd's dearest work; an agent that had nobody near it in the
    // last step has nobody to avoid (its path already keeps it off the walls).
    const bool alone = agent.crowdIndex_ >= 0 && crowd_->getAgent(agent.crowdIndex_)->nneis == 0;
    p = dtCrowdAgentParams{};
    p.radius = Positive(agent.radius, 0.01f);
    p.height = Positive(agent.height, 0.01f);
    p.maxAcceleration = Positive(agent.acceleration, 0.0f);
    p.maxSpeed = halted ? 0.0f : Positive(agent.speed, 0.0f);
    // Without avoidance an agent takes no notice of the others at all (the squad switches it
    // off to squeeze into stack-up points); the others still steer around it and give way.
    p.collisionQueryRange = agent.obstacleAvoidance == ObstacleAvoidance::None ? 1e-3f : p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 10.0f;
    p.separationWeight = 2.0f;
    p.obstacleAvoidanceType = kHighQualityAvoidance;
    p.queryFilterType = kCrowdFilter;
    p.userData = nullptr;
    // A halted agent is only ever pushed aside by the others; it never steers.
    if (!halted) {
        // Paths are planned whole by A*, so the crowd's per-step visibility shortcut (a raycast
        // per agent per step) buys little; its periodic local replanning is kept.
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
        if (agent.obstacleAvoidance == ObstacleAvoidance::High && !finalApproach && !alone &&
            agent.shoulderTime_ <= 0.0f)
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
}

void Navigation::Place(NavMeshAgent& agent) {
    if (!crowd_ || agent.crowdIndex_ >= 0) return;
    float p[3];
    const Vector3 position = agent.transform().position();
    if (!Finite(position)) return;
    ToFloats(position, p);
    dtCrowdAgentParams params;
    FillParameters(agent, true, params);
    agent.crowdIndex_ = crowd_->addAgent(p, &params);
    agent.halted_ = true;
    if (agent.crowdIndex_ < 0) {
        Log::Warning("navigation: the crowd is full, '" + agent.gameObject().name + "' stands still");
        return;
    }
    agent.onMesh_ = crowd_->getAgent(agent.crowdIndex_)->state != DT_CROWDAGENT_STATE_INVALID;
    if (agent.onMesh_) agent.transform().SetPosition(ToVector(crowd_->getAgent(agent.crowdIndex_)->npos));
}

void Navigation::RemoveFromCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.onMesh_ = false;
    agent.crossing_ = false;
}

bool Navigation::MoveOntoMesh(NavMeshAgent& agent, const float* position, float reach) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const float extents[3] = {reach, reach, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    query_->findNearestPoly(position, extents, crowd_->getFilter(kCrowdFilter), &ref, nearest);
    if (!ref) return false;
    ag->corridor.reset(ref, nearest);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    dtVcopy(ag->npos, nearest);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    agent.onMesh_ = true;
    return true;
}

void Navigation::ForgetPath(NavMeshAgent& agent) {
    agent.hasPath_ = false;
    agent.pathStatus_ = NavPathStatus::Invalid;
    agent.remainingDistance_ = 0.0f;
    agent.path_.clear();
    agent.links_.clear();
    agent.segment_ = 0;
    agent.segmentPending_ = false;
    agent.arrived_ = false;
    agent.snapped_ = false;
}

void Navigation::ResetPath(NavMeshAgent& agent) {
    ForgetPath(agent);
    agent.pathPending_ = false;
    agent.velocity_ = Vector3::zero();
    if (!crowd_ || agent.crowdIndex_ < 0) return;
    if (agent.crossing_) {
        // Left halfway over a link: back onto the mesh where it stands.
        agent.crossing_ = false;
        const float* at = crowd_->getAgent(agent.crowdIndex_)->npos;
        float here[3];
        dtVcopy(here, at);
        if (MoveOntoMesh(agent, here, 2.0f))
            agent.transform().SetPosition(ToVector(crowd_->getAgent(agent.crowdIndex_)->npos));
    }
    crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool Navigation::Warp(NavMeshAgent& agent, Vector3 position) {
    if (!Finite(position)) {
        Log::Debug("navigation: Warp of '", agent.gameObject().name, "' to a point that is not finite ignored");
        return false;
    }
    if (!crowd_ || agent.crowdIndex_ < 0) {
        // No mesh yet: the agent is put on it from its transform when one is baked.
        ResetPath(agent);
        agent.transform().SetPosition(position);
        return crowd_ == nullptr;
    }
    float p[3];
    ToFloats(position, p);
    const bool wasCrossing = agent.crossing_;
    agent.crossing_ = false;
    if (!MoveOntoMesh(agent, p, 2.0f)) {
        agent.crossing_ = wasCrossing;
        Log::Debug("navigation: Warp of '", agent.gameObject().name, "' finds no mesh near the point");
        return false;
    }
    ResetPath(agent);
    agent.transform().SetPosition(ToVector(crowd_->getAgent(agent.crowdIndex_)->npos));
    return true;
}

void Navigation::PlanPath(NavMeshAgent& agent) {
    if (!agent.pathPending_ || !crowd_ || agent.crowdIndex_ < 0) return;
    agent.pathPending_ = false;
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);

    // During a crossing the new path starts where the link ends.
    dtPolyRef startRef = agent.crossing_ ? agent.crossEndPoly_ : ag->corridor.getFirstPoly();
    float start[3];
    if (agent.crossing_) ToFloats(agent.crossEnd_, start);
    else dtVcopy(start, ag->npos);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) startRef = 0;

    float target[3], end[3];
    ToFloats(agent.destination_, target);
    dtPolyRef endRef = 0;
    int count = 0;
    dtStatus status = DT_FAILURE;
    if (startRef && FindNearest(target, endRef, end))
        status = query_->findPath(startRef, endRef, start, end, planFilter_.get(), pathScratch_.data(), &count,
                                  maxPath_);
    if (dtStatusFailed(status) || count == 0) {
        Log::Debug("navigation: '", agent.gameObject().name, "' finds no path",
                   startRef ? "" : " (it is not on the mesh)");
        if (!agent.crossing_) ResetPath(agent);
        else ForgetPath(agent);
        agent.pathStatus_ = NavPathStatus::Invalid;
        return;
    }
    const dtPolyRef* path = pathScratch_.data();
    const bool partial = path[count - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (partial) query_->closestPointOnPoly(path[count - 1], end, end, nullptr);

    ForgetPath(agent);
    agent.path_.assign(path, path + count);
    agent.pathEnd_ = ToVector(end);
    agent.hasPath_ = true;
    agent.pathStatus_ = partial ? NavPathStatus::Partial : NavPathStatus::Complete;

    // The links on the path, in order, and how much path is left after each.
    for (int i = 1; i + 1 < count; ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        mesh_->getTileAndPolyByRefUnsafe(path[i], &tile, &poly);
        if (poly->getType() != DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        NavMeshAgent::LinkOnPath link;
        link.polyIndex = i;
        float a[3], b[3];
        if (dtStatusFailed(mesh_->getOffMeshConnectionPolyEndPoints(path[i - 1], path[i], a, b))) continue;
        link.start = ToVector(a);
        link.end = ToVector(b);
        agent.links_.push_back(link);
    }
    int straightCount = 0;
    query_->findStraightPath(start, end, path, count, straightVerts_.data(), straightFlags_.data(),
                             straightRefs_.data(), &straightCount, maxPath_, 0);
    float total = 0.0f;
    for (int i = 1; i < straightCount; ++i) total += dtVdist(&straightVerts_[(i - 1) * 3], &straightVerts_[i * 3]);
    // Walk the corners again, noting the length left at the far end of each link.
    float walked = 0.0f;
    size_t next = 0;
    for (int i = 0; i < straightCount && next < agent.links_.size(); ++i) {
        if (i > 0) walked += dtVdist(&straightVerts_[(i - 1) * 3], &straightVerts_[i * 3]);
        if ((straightFlags_[static_cast<size_t>(i)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) && i + 1 < straightCount) {
            const float linkLength = dtVdist(&straightVerts_[i * 3], &straightVerts_[(i + 1) * 3]);
            agent.links_[next].lengthAfter = std::max(0.0f, total - walked - linkLength);
            ++next;
        }
    }
    // Corners past the end of the scratch buffer: straight lines are the best we know.
    for (; next < agent.links_.size(); ++next)
        agent.links_[next].lengthAfter = Vector3::Distance(agent.links_[next].end, agent.pathEnd_);
    agent.remainingDistance_ = total;

    if (agent.crossing_) {
        agent.segmentPending_ = true;
        agent.crossLengthAfter_ = total;
    } else {
        ApplySegment(agent);
    }
}

void Navigation::ApplySegment(NavMeshAgent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const int linkCount = static_cast<int>(agent.links_.size());
    const int k = agent.segment_;
    const int begin = k == 0 ? 0 : agent.links_[static_cast<size_t>(k - 1)].polyIndex + 1;
    const int end = k < linkCount ? agent.links_[static_cast<size_t>(k)].polyIndex
                                  : static_cast<int>(agent.path_.size());
    if (end <= begin) return;
    const dtPolyRef last = agent.path_[static_cast<size_t>(end - 1)];
    float target[3];
    if (k < linkCount) {
        float linkStart[3];
        ToFloats(agent.links_[static_cast<size_t>(k)].start, linkStart);
        query_->closestPointOnPoly(last, linkStart, target, nullptr);
    } else {
        ToFloats(agent.pathEnd_, target);
    }
    const int polys = std::min(end - begin, kCrowdCorridorPolys);
    ag->corridor.setCorridor(target, &agent.path_[static_cast<size_t>(begin)], polys);
    ag->targetRef = agent.path_[static_cast<size_t>(begin + polys - 1)];
    dtVcopy(ag->targetPos, target);
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->partial = k == linkCount && agent.pathStatus_ == NavPathStatus::Partial;
}

void Navigation::UpdateParameters(NavMeshAgent& agent) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    const bool halted = agent.isStopped || agent.arrived_ || !agent.hasPath_ || agent.crossing_;
    dtCrowdAgentParams want;
    FillParameters(agent, halted, want);
    const dtCrowdAgentParams& have = ag->params;
    if (want.radius != have.radius || want.height != have.height || want.maxAcceleration != have.maxAcceleration ||
        want.maxSpeed != have.maxSpeed || want.updateFlags != have.updateFlags ||
        want.collisionQueryRange != have.collisionQueryRange)
        crowd_->updateAgentParameters(agent.crowdIndex_, &want);
    agent.halted_ = halted;
    if (halted && !agent.crossing_) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }
}

void Navigation::AskForPath(NavMeshAgent& agent) {
    agent.pathPending_ = true;
    agent.pathAsked_ = ++pathRequests_;
}

void Navigation::BudgetPaths() {
    waiting_.clear();
    for (NavMeshAgent* agent : agents_) {
        agent->planNow_ = agent->pathPending_;
        if (agent->pathPending_) waiting_.push_back(agent);
    }
    const size_t budget = static_cast<size_t>(std::max(settings.pathsPerStep, 1));
    if (waiting_.size() <= budget) return;
    std::nth_element(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(budget), waiting_.end(),
                     [](const NavMeshAgent* a, const NavMeshAgent* b) { return a->pathAsked_ < b->pathAsked_; });
    for (size_t i = budget; i < waiting_.size(); ++i) waiting_[i]->planNow_ = false;
}

void Navigation::OnNavigation(float deltaTime) {
    if (!crowd_) return;
    BudgetPaths();
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) Place(*agent);
        if (agent->crowdIndex_ < 0) continue;
        if (crowd_->getAgent(agent->crowdIndex_)->state == DT_CROWDAGENT_STATE_INVALID) {
            // Off the mesh (placed before it was there, or beside it): try again from the transform.
            float p[3];
            const Vector3 at = agent->transform().position();
            if (!Finite(at)) continue;
            ToFloats(at, p);
            if (!MoveOntoMesh(*agent, p, 2.0f)) continue;
        }
        if (agent->planNow_) PlanPath(*agent);
        UpdateParameters(*agent);
    }
    crowd_->update(deltaTime, nullptr);
    for (NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0 && agent->onMesh_) AfterCrowdStep(*agent, deltaTime);
}

float Navigation::SegmentRemaining(dtCrowdAgent& ag, float careWithin) {
    // The crowd's corners for this stretch, from the agent on. They were found before this
    // step's move, which is close enough while far away; near the end they are found again.
    const float* corners = ag.cornerVerts;
    const unsigned char* flags = ag.cornerFlags;
    int n = ag.ncorners;
    float freshVerts[16 * 3];
    unsigned char freshFlags[16];
    dtPolyRef freshPolys[16];
    auto measure = [&](const float* verts, int count) {
        float d = 0.0f;
        const float* from = ag.npos;
        for (int i = 0; i < count; ++i) {
            d += dtVdist(from, &verts[i * 3]);
            from = &verts[i * 3];
        }
        return d;
    };
    float d = n > 0 ? measure(corners, n) : dtVdist(ag.npos, ag.corridor.getTarget());
    const bool reachesEnd = n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END);
    if (d <= careWithin || !reachesEnd) {
        if (!reachesEnd && d > careWithin)
            return d + dtVdist(&corners[(n - 1) * 3], ag.corridor.getTarget());
        n = ag.corridor.findCorners(freshVerts, freshFlags, freshPolys, 16, query_.get(),
                                    crowd_->getFilter(kCrowdFilter));
        d = n > 0 ? measure(freshVerts, n) : dtVdist(ag.npos, ag.corridor.getTarget());
        if (n > 0 && !(freshFlags[n - 1] & DT_STRAIGHTPATH_END))
            d += dtVdist(&freshVerts[(n - 1) * 3], ag.corridor.getTarget());
    }
    return d;
}

void Navigation::AfterCrowdStep(NavMeshAgent& agent, float deltaTime) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The crowd lost the mesh under it; it is put back from its transform next step.
        agent.onMesh_ = false;
        agent.velocity_ = Vector3::zero();
        return;
    }
    if (agent.crossing_) {
        AdvanceCrossing(agent, *ag, deltaTime);
        FollowAgent(agent, ToVector(ag->npos), deltaTime);
        return;
    }
    agent.velocity_ = agent.halted_ ? Vector3::zero() : ToVector(ag->vel);
    Vector3 position = ToVector(ag->npos);
    if (agent.shoulderTime_ > 0.0f) agent.shoulderTime_ -= deltaTime;
    if (!agent.halted_ && agent.velocity_.magnitude() < kStuckSpeedFraction * Positive(agent.speed, 0.0f)) {
        agent.stuckTime_ += deltaTime;
        if (agent.stuckTime_ >= kStuckSeconds) {
            agent.stuckTime_ = 0.0f;
            agent.shoulderTime_ = kShoulderSeconds;
        }
    } else {
        agent.stuckTime_ = 0.0f;
    }
    if (!agent.hasPath_) {
        agent.remainingDistance_ = 0.0f;
        FollowAgent(agent, position, deltaTime);
        return;
    }

    const int linkCount = static_cast<int>(agent.links_.size());
    const bool lastStretch = agent.segment_ >= linkCount;
    const float tolerance = settings.arrivalTolerance;
    const float arriveWithin = std::max(agent.stoppingDistance, tolerance);
    const float triggerRadius = agent.radius * kLinkTriggerRadii;
    float after = 0.0f;
    if (!lastStretch) {
        const NavMeshAgent::LinkOnPath& link = agent.links_[static_cast<size_t>(agent.segment_)];
        after = Vector3::Distance(link.start, link.end) + link.lengthAfter;
    }
    const float careWithin = std::max(arriveWithin - after, lastStretch ? 0.0f : triggerRadius) + 0.5f;
    const float stretch = SegmentRemaining(*ag, careWithin);
    float remaining = stretch + after;

    float pathEnd[3];
    ToFloats(agent.pathEnd_, pathEnd);
    if (agent.snapped_ && dtVdist2DSqr(ag->npos, pathEnd) < 1e-8f) {
        // Still standing where it stepped onto the end of its path.
        agent.remainingDistance_ = 0.0f;
        agent.velocity_ = Vector3::zero();
        FollowAgent(agent, agent.pathEnd_, deltaTime);
        return;
    }
    agent.snapped_ = false;
    if (agent.arrived_ && remaining > arriveWithin + kResumeMargin) agent.arrived_ = false;  // pushed away

    if (!agent.arrived_ && !agent.isStopped) {
        if (lastStretch && agent.stoppingDistance < tolerance && remaining <= tolerance) {
            // Close enough to step onto the end of the path, exactly.
            float endPos[3];
            ToFloats(agent.pathEnd_, endPos);
            ag->corridor.movePosition(endPos, query_.get(), crowd_->getFilter(kCrowdFilter));
            dtVcopy(ag->npos, endPos);
            agent.arrived_ = true;
            agent.snapped_ = true;
            remaining = 0.0f;
            position = agent.pathEnd_;
        } else if (remaining <= agent.stoppingDistance) {
            agent.arrived_ = true;
        } else if (!lastStretch && stretch <= triggerRadius) {
            BeginCrossing(agent, *ag);
        }
        if (agent.arrived_) {
            // Stops dead: the arrival test reads a velocity of exactly zero.
            agent.halted_ = true;
            agent.velocity_ = Vector3::zero();
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
        }
    }
    agent.remainingDistance_ = remaining;
    FollowAgent(agent, position, deltaTime);
}

void Navigation::BeginCrossing(NavMeshAgent& agent, dtCrowdAgent& ag) {
    const NavMeshAgent::LinkOnPath& link = agent.links_[static_cast<size_t>(agent.segment_)];
    agent.crossing_ = true;
    agent.crossReachedStart_ = false;
    agent.crossFrom_ = ToVector(ag.npos);
    agent.crossStart_ = link.start;
    agent.crossEnd_ = link.end;
    agent.crossEndPoly_ = agent.path_[static_cast<size_t>(link.polyIndex + 1)];
    agent.crossLengthAfter_ = link.lengthAfter;
    agent.segment_ += 1;
    // The crowd leaves an agent in this state alone; it still sees it and steers around it.
    ag.state = DT_CROWDAGENT_STATE_OFFMESH;
    agent.remainingDistance_ = Vector3::Distance(agent.crossFrom_, link.start) +
                               Vector3::Distance(link.start, link.end) + link.lengthAfter;
}

void Navigation::AdvanceCrossing(NavMeshAgent& agent, dtCrowdAgent& ag, float deltaTime) {
    const Vector3 from = ToVector(ag.npos);
    Vector3 at = from;
    if (!agent.isStopped) {
        float budget = Positive(agent.speed, 0.0f) * deltaTime;
        if (!agent.crossReachedStart_) {
            const float toStart = Vector3::Distance(at, agent.crossStart_);
            if (toStart <= budget) {
                at = agent.crossStart_;
                budget -= toStart;
                agent.crossReachedStart_ = true;
            } else {
                at = Vector3::MoveTowards(at, agent.crossStart_, budget);
                budget = 0.0f;
            }
        }
        if (agent.crossReachedStart_) at = Vector3::MoveTowards(at, agent.crossEnd_, budget);
    }
    agent.velocity_ = deltaTime > 0.0f ? (at - from) / deltaTime : Vector3::zero();
    ToFloats(at, ag.npos);
    ToFloats(agent.velocity_, ag.vel);
    ToFloats(agent.velocity_, ag.dvel);
    ToFloats(agent.velocity_, ag.nvel);
    const float linkLeft = agent.crossReachedStart_
                               ? Vector3::Distance(at, agent.crossEnd_)
                               : Vector3::Distance(at, agent.crossStart_) +
                                     Vector3::Distance(agent.crossStart_, agent.crossEnd_);
    agent.remainingDistance_ = linkLeft + agent.crossLengthAfter_;
    if (agent.crossReachedStart_ && at == agent.crossEnd_) FinishCrossing(agent, ag);
}

void Navigation::FinishCrossing(NavMeshAgent& agent, dtCrowdAgent& ag) {
    agent.crossing_ = false;
    float end[3];
    ToFloats(agent.crossEnd_, end);
    ag.corridor.reset(agent.crossEndPoly_, end);
    ag.boundary.reset();
    ag.ncorners = 0;
    dtVcopy(ag.npos, end);
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    if (agent.segmentPending_) {
        agent.segmentPending_ = false;
        agent.segment_ = 0;
    }
    if (agent.hasPath_) ApplySegment(agent);
    else crowd_->resetMoveTarget(agent.crowdIndex_);
}

void Navigation::FollowAgent(NavMeshAgent& agent, Vector3 position, float deltaTime) {
    Transform& t = agent.transform();
    t.SetPosition(position);
    if (!agent.updateRotation) return;
    const float vx = agent.velocity_.x;
    const float vz = agent.velocity_.z;
    const float flat = vx * vx + vz * vz;
    if (flat < kTurnMinSpeed * kTurnMinSpeed) return;
    // The upright facing along the travel direction (a yaw about y), from its half angle.
    const float dz = vz / std::sqrt(flat);
    const float halfCos = std::sqrt(std::max(0.0f, (1.0f + dz) * 0.5f));
    const float halfSin = std::sqrt(std::max(0.0f, (1.0f - dz) * 0.5f)) * (vx >= 0.0f ? 1.0f : -1.0f);
    const Quaternion facing{0.0f, halfSin, 0.0f, halfCos};
    const Quaternion current = t.rotation();
    if (std::fabs(Quaternion::Dot(current, facing)) > 0.9999999f) return;  // already facing its way
    t.SetRotation(Quaternion::RotateTowards(current, facing, Positive(agent.angularSpeed, 0.0f) * deltaTime));
}

}  // namespace platform
