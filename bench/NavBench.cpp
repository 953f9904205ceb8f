// Navigation costs: baking a twelve-room house, one crowd step of 64 agents walking between
// its rooms (with the heap allocations it makes), and planning a path across the house; each
// beside raw Detour doing the same work, for the ratio.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "DetourCommon.h"
#include "DetourCrowd.h"
#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBaker.h"
#include "platform/nav/NavMeshLink.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/Navigation.h"
#include "support/AllocCounter.h"

using namespace platform;

namespace {

// Times navigation in a generated house: the bake, a frame of a walking crowd and the planning of
// one path, with the last two also done by calling Detour directly. Crowd is the shared fixture;
// it builds the house, bakes it, places and sends its agents and lets them walk. The raw
// benchmarks take only the geometry, links and settings from it and build a second mesh of their
// own. Sources and links must exist before the bake, and random spots come from a fixed seed, so
// runs can be compared.
constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr float kRoom = 6.0f;
constexpr float kDt = 1.0f / 60.0f;

// center is the middle of the box and size its full extent. No engine is passed in, so callers
// create one first; the object then appears in its objects() list.
void Box(Vector3 center, Vector3 size, bool walkable) {
    GameObject* o = GameObject::Create(walkable ? "floor" : "wall");
    o->transform().SetPosition(center);
    auto* s = o->AddComponent<NavMeshSource>();
    s->size = size;
    s->walkable = walkable;
}

void Link(Vector3 a, Vector3 b) {
    GameObject* o = GameObject::Create("doorway");
    auto* l = o->AddComponent<NavMeshLink>();
    l->startPoint = a;
    l->endPoint = b;
    l->width = 1.0f;
}

// Twelve rooms of 6 m by 6 m in four columns and three rows, solid walls between them, a
// doorway link through the middle of every inner wall and a table in every room.
void BuildHouse() {
    const float w = kColumns * kRoom;
    const float d = kRows * kRoom;
    // Centred at -0.1 and 0.2 thick, so its top lies at y = 0, the height of the link ends and
    // random spots. The extra 0.2 in width and depth reaches under the outer half of the border
    // walls.
    Box({w * 0.5f, -0.1f, d * 0.5f}, {w + 0.2f, 0.2f, d + 0.2f}, true);
    // Inclusive bounds give five walls across x and four across z, border included. Each runs the
    // whole length with no gap, which leaves the links as the way from room to room.
    for (int c = 0; c <= kColumns; ++c) Box({c * kRoom, 1.5f, d * 0.5f}, {0.2f, 3.0f, d + 0.2f}, false);
    for (int r = 0; r <= kRows; ++r) Box({w * 0.5f, 1.5f, r * kRoom}, {w + 0.2f, 3.0f, 0.2f}, false);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Within its room the table covers x 1.2 to 2.4 and z 3.6 to 4.4, clear of the centre
            // lines where the doorways sit.
            const float x = c * kRoom + 1.8f;
            const float z = r * kRoom + 4.0f;
            Box({x, 0.5f, z}, {1.2f, 1.0f, 0.8f}, false);
            const float mz = r * kRoom + kRoom * 0.5f;
            const float mx = c * kRoom + kRoom * 0.5f;
            // Each room links only to its lower neighbour in x and in z, so no doorway is made
            // twice: 9 + 8 = 17 links. The ends stand 0.7 from the wall's middle, 0.6 from its
            // face.
            if (c > 0) Link({c * kRoom - 0.7f, 0.0f, mz}, {c * kRoom + 0.7f, 0.0f, mz});
            if (r > 0) Link({mx, 0.0f, r * kRoom - 0.7f}, {mx, 0.0f, r * kRoom + 0.7f});
        }
}

Vector3 RandomSpot() {
    // room has to lie in 0 to 11, so the upper bound is exclusive. Room 7 is column 3, row 1,
    // which gives x from 21 to 23.2 and z from 6.8 to 8.8. These ranges keep 0.7 from the nearest
    // wall faces and stay clear of the table.
    const int room = Random::Range(0, kColumns * kRows);
    const float x = (room % kColumns) * kRoom + Random::Range(3.0f, 5.2f);
    const float z = (room / kColumns) * kRoom + Random::Range(0.8f, 2.8f);
    return {x, 0.0f, z};
}

void BM_BakeHouse(benchmark::State& state) {
    Engine engine;
    Navigation& nav = Navigation::Of(engine);
    BuildHouse();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    // Three vertices per triangle. A zero here would show that the bake produced no mesh.
    state.counters["triangles"] = static_cast<double>(nav.triangles().size() / 3);
}
BENCHMARK(BM_BakeHouse)->Unit(benchmark::kMillisecond);

struct Crowd {
    Engine engine;
    // Must stay below engine: members are initialized in declaration order and this one uses it.
    Navigation& nav = Navigation::Of(engine);
    std::vector<NavMeshAgent*> agents;

    explicit Crowd(int count) {
        BuildHouse();
        nav.Bake();
        // Seeded even when count is 0, so the raw crowd benchmark starts its own draws from the
        // same state.
        Random::InitState(7);
        for (int i = 0; i < count; ++i) {
            GameObject* o = GameObject::Create("agent");
            o->transform().SetPosition(RandomSpot());
            agents.push_back(o->AddComponent<NavMeshAgent>());
        }
        nav.OnNavigation(kDt);
        for (NavMeshAgent* a : agents) a->SetDestination(RandomSpot());
        // Walk for a while first, so the measured frames are a crowd under way.
        for (int i = 0; i < 120; ++i) Frame();
    }

    // One navigation step; agents that have arrived get somewhere new to go, as a squad or a
    // suspect would, so that planning is part of the steady state.
    void Frame() {
        // Destinations are handed out after the step, so their planning falls into the next frame.
        // pathPending is tested first because the remaining distance says nothing about a route
        // not yet planned.
        nav.OnNavigation(kDt);
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance) a->SetDestination(RandomSpot());
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        crowd.Frame();
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    // The loop has run at least once by now, so frames is not zero.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_CrowdUpdate)->Arg(64)->Unit(benchmark::kMicrosecond);

// The same crowd on bare Detour: requestMoveTarget and dtCrowd::update only.
void BM_RawCrowdUpdate(benchmark::State& state) {
    // No agents, only the house. The raw crowd draws a start and a target per agent in turn, while
    // Crowd draws all starts first, so the two crowds are alike but not identical.
    Crowd scene(0);
    const int count = static_cast<int>(state.range(0));
    NavMeshBaker baker;
    std::vector<float> v;
    std::vector<int> idx;
    for (const auto& o : scene.engine.objects())
        if (auto* s = o->GetComponent<NavMeshSource>()) {
            // AppendWorldTriangles adds to the vectors. Without clearing, earlier sources would be
            // fed in again under this source's walkable flag.
            v.clear();
            idx.clear();
            s->AppendWorldTriangles(v, idx);
            baker.AddTriangles(v, idx, s->walkable);
        }
    for (const NavMeshBaker::Link& l : scene.nav.links()) baker.links.push_back(l);
    std::vector<Vector3> tris;
    std::string error;
    // Detour objects are released by Detour's own free functions, not delete. The mesh is declared
    // before the crowd, so the crowd that refers to it is destroyed first.
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> nav(baker.Build(scene.nav.settings, tris, error), dtFreeNavMesh);
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), dtFreeCrowd);
    crowd->init(count, 1.0f, nav.get());
    dtNavMeshQuery* query = const_cast<dtNavMeshQuery*>(crowd->getNavMeshQuery());
    const dtQueryFilter* filter = crowd->getFilter(0);
    // Zeroed, so the agents use query filter 0 and avoidance slot 0, the slots read and changed
    // here.
    dtCrowdAgentParams p{};
    p.radius = 0.4f;
    p.height = 1.8f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = p.radius * 6.0f;
    p.pathOptimizationRange = p.radius * 10.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_SEPARATION;
    // Copied and then altered, so the remaining avoidance weights keep their defaults.
    dtObstacleAvoidanceParams high = *crowd->getObstacleAvoidanceParams(0);
    high.adaptiveDivs = 5;
    high.adaptiveRings = 2;
    high.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &high);
    // Half extents: the search box is 4 by 8 by 4 around the point.
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    auto send = [&](int i) {
        const Vector3 t = RandomSpot();
        const float target[3] = {t.x, t.y, t.z};
        dtPolyRef ref = 0;
        float nearest[3];
        // If no polygon lies in the box, ref stays 0 and requestMoveTarget turns the request down.
        query->findNearestPoly(target, extents, filter, &ref, nearest);
        crowd->requestMoveTarget(i, ref, nearest);
    };
    for (int i = 0; i < count; ++i) {
        const Vector3 s = RandomSpot();
        const float at[3] = {s.x, s.y, s.z};
        // A fresh crowd fills its slots in order, so agent i gets index i and send(i) reaches it.
        crowd->addAgent(at, &p);
        send(i);
    }
    auto frame = [&] {
        crowd->update(kDt, nullptr);
        for (int i = 0; i < count; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            // Arrived means the last known corner is the end of the path and lies within 0.3 on
            // the ground plane. ncorners is checked first because the index ncorners - 1 needs at
            // least one corner; with 4 corners the last one starts at float 9.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
                (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < 0.3f)
                send(i);
        }
    };
    for (int i = 0; i < 120; ++i) frame();
    for (auto _ : state) frame();
}
BENCHMARK(BM_RawCrowdUpdate)->Arg(64)->Unit(benchmark::kMicrosecond);

// Sending an agent from the first room to the far corner of the house and planning the path
// (what the next navigation step does with it).
void BM_SetDestination(benchmark::State& state) {
    Crowd scene(1);
    NavMeshAgent& agent = *scene.agents[0];
    agent.Warp({1.0f, 0.0f, 1.0f});
    const Vector3 far{kColumns * kRoom - 1.0f, 0.0f, kRows * kRoom - 1.0f};
    // Half a unit from far, in the same last room. Alternating the two makes every SetDestination
    // a real change.
    const Vector3 near{kColumns * kRoom - 1.0f, 0.0f, kRows * kRoom - 1.5f};
    bool flip = false;
    for (auto _ : state) {
        agent.SetDestination(flip ? far : near);
        // Plans at once instead of waiting for a navigation step. No step runs in this loop, so
        // the agent stays put and each plan starts from the same corner.
        scene.nav.PlanPath(agent);
        flip = !flip;
    }
    // Written by hand for this grid, (4 - 1) + (3 - 1); it must change along with kColumns or
    // kRows.
    state.counters["links"] = 5;  // doorways between the corners: 3 along x, 2 along z
}
BENCHMARK(BM_SetDestination)->Unit(benchmark::kMicrosecond);

// Raw Detour: nearest polygon, findPath and findStraightPath for the same trip.
void BM_RawFindPath(benchmark::State& state) {
    Crowd scene(1);
    dtNavMeshQuery query;
    NavMeshBaker baker;
    std::vector<float> v;
    std::vector<int> idx;
    for (const auto& o : scene.engine.objects())
        if (auto* s = o->GetComponent<NavMeshSource>()) {
            v.clear();
            idx.clear();
            s->AppendWorldTriangles(v, idx);
            baker.AddTriangles(v, idx, s->walkable);
        }
    for (const NavMeshBaker::Link& l : scene.nav.links()) baker.links.push_back(l);
    std::vector<Vector3> tris;
    std::string error;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> nav(baker.Build(scene.nav.settings, tris, error), dtFreeNavMesh);
    // The second argument caps the search nodes; a search that runs out returns a partial path.
    query.init(nav.get(), 4096);
    dtQueryFilter filter;
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    const float start[3] = {1.0f, 0.0f, 1.0f};
    // The same trip as far in BM_SetDestination, from the point its agent is warped to.
    const float end[3] = {kColumns * kRoom - 1.0f, 0.0f, kRows * kRoom - 1.0f};
    dtPolyRef path[256];
    float straight[256 * 3];
    unsigned char flags[256];
    dtPolyRef refs[256];
    for (auto _ : state) {
        dtPolyRef a = 0, b = 0;
        float pa[3], pb[3];
        query.findNearestPoly(start, extents, &filter, &a, pa);
        query.findNearestPoly(end, extents, &filter, &b, pb);
        int n = 0, ns = 0;
        query.findPath(a, b, pa, pb, &filter, path, &n, 256);
        // Takes the polygons findPath wrote and their number n. Options 0 add no extra points
        // where the path crosses polygon edges.
        query.findStraightPath(pa, pb, path, n, straight, flags, refs, &ns, 256, 0);
        benchmark::DoNotOptimize(ns);
    }
}
BENCHMARK(BM_RawFindPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
