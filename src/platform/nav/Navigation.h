#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/math/Vector3.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavSettings.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace platform {

class Engine;
class NavMeshAgent;
class NavMeshLink;
class NavMeshSource;

// The level's navmesh and the crowd of agents on it. A scene's walkable and obstacle
// geometry (NavMeshSource) and its doorways (NavMeshLink) are baked when the scene has been
// built; agents are moved in the navigation step of every frame that has game time.
class Navigation : public EngineService {
public:
    static constexpr ServiceSlot kSlot = ServiceSlot::Navigation;
    // The navigation of an engine, made with the engine (with the settings of nav.json).
    static Navigation& Of(Engine& engine);

    Navigation();
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Bake and crowd settings; a change takes effect at the next Bake.
    NavSettings settings;

    // Bakes from the sources and links enabled now and puts every enabled agent on the new
    // mesh. False, with a warning and no mesh, when nothing walkable is marked.
    bool Bake();
    // Drops the mesh and the crowd; agents keep their components but stand still.
    void Clear();
    bool isBaked() const { return mesh_ != nullptr; }
    const std::string& bakeError() const { return bakeError_; }

    // For debug drawing: the mesh surface, three vertices per triangle, and the doorway links.
    const std::vector<Vector3>& triangles() const { return triangles_; }
    const std::vector<NavMeshBaker::Link>& links() const { return baker_.links; }

    // The closest point of the mesh to position within maxDistance.
    bool SamplePosition(Vector3 position, float maxDistance, Vector3& hit) const;

    // Plans an agent's pending path now instead of in the next navigation step.
    void PlanPath(NavMeshAgent& agent);

    // Components join while they are enabled.
    void Register(NavMeshSource& source);
    void Unregister(NavMeshSource& source);
    void Register(NavMeshLink& link);
    void Unregister(NavMeshLink& link);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    // Used by NavMeshAgent.
    // Marks the agent's path pending; pending paths are searched in the order they were asked
    // for, at most settings.pathsPerStep in one navigation step.
    void AskForPath(NavMeshAgent& agent);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);

    void OnNavigation(float deltaTime) override;
    void OnSceneLoaded(int buildIndex) override;
    void OnSceneUnloading() override;

private:
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };

    void Place(NavMeshAgent& agent);
    // Picks this step's path searches: the longest-waiting pending agents, up to the budget.
    void BudgetPaths();
    void RemoveFromCrowd(NavMeshAgent& agent);
    bool MoveOntoMesh(NavMeshAgent& agent, const float* position, float reach);
    void ForgetPath(NavMeshAgent& agent);
    void ApplySegment(NavMeshAgent& agent);
    void UpdateParameters(NavMeshAgent& agent);
    void FillParameters(const NavMeshAgent& agent, bool halted, dtCrowdAgentParams& out) const;
    void AfterCrowdStep(NavMeshAgent& agent, float deltaTime);
    // Path length from the agent to the end of the stretch it walks; exact within careWithin.
    float SegmentRemaining(dtCrowdAgent& crowdAgent, float careWithin);
    void BeginCrossing(NavMeshAgent& agent, dtCrowdAgent& crowdAgent);
    void AdvanceCrossing(NavMeshAgent& agent, dtCrowdAgent& crowdAgent, float deltaTime);
    void FinishCrossing(NavMeshAgent& agent, dtCrowdAgent& crowdAgent);
    void FollowAgent(NavMeshAgent& agent, Vector3 position, float deltaTime);
    bool FindNearest(const float* position, unsigned int& ref, float* nearest) const;

    std::vector<NavMeshSource*> sources_;
    std::vector<NavMeshLink*> linkComponents_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> waiting_;  // scratch for BudgetPaths
    uint64_t pathRequests_ = 0;

    NavMeshBaker baker_;
    std::vector<float> bakeVertices_;
    std::vector<int> bakeIndices_;
    std::vector<Vector3> triangles_;
    std::string bakeError_;

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    std::unique_ptr<dtQueryFilter> planFilter_;  // ground and links: whole paths
    int maxPath_ = 256;
    float meshHalfExtent_ = 1.0f;

    // Planning scratch, sized once at bake.
    std::vector<unsigned int> pathScratch_;
    std::vector<float> straightVerts_;
    std::vector<unsigned char> straightFlags_;
    std::vector<unsigned int> straightRefs_;
};

}  // namespace platform
