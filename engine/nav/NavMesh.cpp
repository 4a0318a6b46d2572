/*
 * Keeps one Detour nav mesh together with the query and the crowd that both point into it, and
 * moves the registered agents once per physics step. Bake and Adopt end in the same swap: the old
 * crowd, query and mesh go, the new ones come in, and RebuildCrowd places the agents again. A
 * failed build leaves no mesh, and then queries return false and steps do nothing. Position, path
 * and ray queries first snap their points to a polygon through Snap, and lastTarget remembers one
 * snapped target until the mesh changes.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {
// Nodes the path search may hold at once. A search that runs out of them ends in a partial path,
// not in an error.
constexpr int kQueryNodes = 8192;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
}  // namespace

// Detour objects come from Detour's own allocator, so they must go back through its free
// functions, not through delete.
void NavMesh::MeshDeleter::operator()(dtNavMesh* p) const {
    dtFreeNavMesh(p);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* p) const {
    dtFreeNavMeshQuery(p);
}
void NavMesh::CrowdDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

NavMesh::NavMesh(World& w) : world(w), queryFilter(std::make_unique<dtQueryFilter>()) {
    stepLink = world.onPhysicsStep.Subscribe([this] { Step(world.time().fixedDeltaTime); });
}

// Agents may outlive the service, so each one loses its pointer to it and its crowd slot here.
NavMesh::~NavMesh() {
    stepLink.Disconnect();
    for (NavMeshAgent* a : agents) {
        a->service = nullptr;
        a->crowdIndex = -1;
    }
}

const dtQueryFilter& NavMesh::filter() const {
    return *queryFilter;
}

// With the default agent (radius 0.5, height 2) this gives 2, 4, 2. A radius of 1 widens the sides
// to 4, while smaller agents keep the minimum.
Vector3 NavMesh::queryExtents() const {
    return {std::max(2.0f, bakeSettings.agentRadius * 4.0f), std::max(4.0f, bakeSettings.agentHeight * 2.0f),
            std::max(2.0f, bakeSettings.agentRadius * 4.0f)};
}

bool NavMesh::Bake(const std::vector<NavBakeSource>& sources, const NavBakeSettings& s,
                   const std::vector<NavOffMeshLink>& links) {
    auto t0 = std::chrono::steady_clock::now();
    NavBuildResult built = BuildNavMesh(sources, s, links);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return Adopt(std::move(built), s, ms);
}

// Takes ownership of the built mesh. A failed build also drops the mesh in use, so the World never
// walks on the floor of an earlier map.
bool NavMesh::Adopt(NavBuildResult built, const NavBakeSettings& s, double ms) {
    char timing[64];
    std::snprintf(timing, sizeof(timing), "%.1f ms", ms);
    if (!built.mesh) {
        Clear();
        world.log().Error("Nav mesh bake failed after " + std::string(timing) + ": " + built.error);
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> q(dtAllocNavMeshQuery());
    if (!q || dtStatusFailed(q->init(built.mesh.get(), kQueryNodes))) {
        Clear();
        world.log().Error("Nav mesh bake failed: could not set up the path query");
        return false;
    }
    // The crowd points into the old mesh: drop it before the mesh goes.
    crowdSim.reset();
    // The old query is freed here while its mesh still exists. The new one was initialised with
    // the raw mesh pointer, which stays valid because release() only moves the ownership.
    navQuery = std::move(q);
    mesh.reset(built.mesh.release());
    lastTarget = {};
    detailFocus.clear();  // the players of the old mesh's map are not this one's
    // Must be set before RebuildCrowd, which sizes the crowd by agentRadius.
    bakeSettings = s;
    stats.milliseconds = ms;
    stats.tiles = built.tileCount;
    stats.polygons = built.polyCount;
    stats.links = built.linkCount;
    stats.boundsMin = built.boundsMin;
    stats.boundsMax = built.boundsMax;
    RebuildCrowd();
    world.log().Info("Nav mesh baked: " + std::to_string(stats.tiles) + " tiles, " +
                     std::to_string(stats.polygons) + " polygons, " + std::to_string(stats.links) +
                     " links in " + timing);
    return true;
}

void NavMesh::Clear() {
    for (NavMeshAgent* a : agents) a->crowdIndex = -1;
    crowdSim.reset();
    navQuery.reset();
    mesh.reset();
    lastTarget = {};
    stats = {};
}

// Slot numbers belong to one crowd, so all are cleared before the new one exists. If the setup
// fails, the mesh and the query stay usable and only the crowd is missing.
void NavMesh::RebuildCrowd() {
    for (NavMeshAgent* a : agents) a->crowdIndex = -1;
    crowdSim.reset(dtAllocCrowd());
    const float maxRadius = std::max(1.0f, bakeSettings.agentRadius);
    if (!crowdSim || !crowdSim->init(kMaxAgents, maxRadius, mesh.get())) {
        crowdSim.reset();
        world.log().Error("Nav mesh: could not set up the agent crowd");
        return;
    }
    // Avoidance type 1: a middle ground between cost and smoothness, for every agent.
    dtObstacleAvoidanceParams p;
    // Starts from the crowd's defaults, so the weights not set below keep their values. The same
    // struct is then reused for types 2 and 3, which inherit velBias.
    std::memcpy(&p, crowdSim->getObstacleAvoidanceParams(0), sizeof(p));
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    crowdSim->setObstacleAvoidanceParams(1, &p);
    // Type 2: coarse sampling for agents away from every player.
    p.adaptiveDivs = 5;
    p.adaptiveRings = 1;
    p.adaptiveDepth = 1;
    crowdSim->setObstacleAvoidanceParams(2, &p);
    // Type 3: for agents a few metres from a player, half the samples of type 1 (one
    // refinement instead of two).
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowdSim->setObstacleAvoidanceParams(3, &p);
    warnedFull = false;
    for (NavMeshAgent* a : agents) a->Place();
}

// On failure ref is 0 and onMesh is left untouched. Detour reports success even when the box holds
// no polygon, hence the extra test of r.
bool NavMesh::Snap(Vector3 point, Vector3 extents, unsigned int& ref, Vector3& onMesh) const {
    ref = 0;
    if (!navQuery || !std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    float p[3] = {point.x, point.y, point.z}, e[3] = {extents.x, extents.y, extents.z}, out[3];
    dtPolyRef r = 0;
    if (dtStatusFailed(navQuery->findNearestPoly(p, e, queryFilter.get(), &r, out)) || r == 0) return false;
    ref = r;
    onMesh = {out[0], out[1], out[2]};
    return true;
}

bool NavMesh::SnapTarget(Vector3 point, unsigned int& ref, Vector3& onMesh) const {
    if (lastTarget.valid && lastTarget.point == point) {
        ref = lastTarget.ref;
        onMesh = lastTarget.onMesh;
        return ref != 0;
    }
    const bool found = Snap(point, queryExtents(), ref, onMesh);
    // Misses are remembered too, as ref 0, so an unreachable point is not searched for again by
    // each agent. onMesh means something only when the result is true.
    if (navQuery) lastTarget = SnapMemo{point, found ? onMesh : Vector3{}, found ? ref : 0u, true};
    return found;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    if (!(maxDistance > 0)) return false;
    unsigned int ref;
    Vector3 on;
    if (!Snap(point, {maxDistance, maxDistance, maxDistance}, ref, on)) return false;
    float d = Vector3::Distance(point, on);
    // The search covers a box, whose corners lie beyond maxDistance. With maxDistance 2, a point
    // offset by 1.5 on both x and z is 2.12 away and is refused.
    if (d > maxDistance) return false;
    hit.position = on;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    unsigned int startRef, endRef;
    Vector3 s, e;
    if (!Snap(from, queryExtents(), startRef, s) || !Snap(to, queryExtents(), endRef, e)) return false;
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    dtStatus st =
        navQuery->findPath(startRef, endRef, &s.x, &e.x, queryFilter.get(), path, &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // The search ends at the closest polygon it reached when the goal is cut off, so the last
    // polygon is compared with the wanted one as well.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || path[n - 1] != endRef;
    float end[3] = {e.x, e.y, e.z};
    // Moves the end onto the last polygon reached, since the corners must stay inside the corridor
    // that was found.
    if (partial) navQuery->closestPointOnPoly(path[n - 1], &e.x, end, nullptr);
    float straight[kMaxCorners * 3];
    int ns = 0;
    if (dtStatusFailed(
            navQuery->findStraightPath(&s.x, end, path, n, straight, nullptr, nullptr, &ns, kMaxCorners)))
        return false;
    corners.reserve(static_cast<size_t>(ns));
    for (int i = 0; i < ns; ++i)
        corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return !partial;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    hit = {};
    unsigned int startRef;
    Vector3 s;
    if (!Snap(from, queryExtents(), startRef, s)) return false;
    float t = 0, normal[3];
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    // Detour casts the ray on the ground plane only, so the end takes the start's height.
    float end[3] = {to.x, s.y, to.z};
    if (dtStatusFailed(
            navQuery->raycast(startRef, &s.x, end, queryFilter.get(), &t, normal, path, &n, kMaxPathPolys)))
        return false;
    // FLT_MAX is Detour's sign that no edge was met. Otherwise t is a fraction of the way: from x
    // = 0 to x = 10, t = 0.3 stops at x = 3.
    if (t == FLT_MAX) {
        hit.position = {to.x, s.y, to.z};
        hit.distance = Vector3::Distance(s, hit.position);
        return false;
    }
    hit.position = Vector3::LerpUnclamped(s, {to.x, s.y, to.z}, t);
    if (n > 0) {
        float h = hit.position.y;
        // The interpolated point still has the start's height. The last polygon visited supplies
        // the real one, and if it can't, the start's height stays.
        if (dtStatusSucceed(navQuery->getPolyHeight(path[n - 1], &hit.position.x, &h))) hit.position.y = h;
    }
    hit.distance = Vector3::Distance(s, hit.position);
    hit.hit = true;
    return true;
}

void NavMesh::Register(NavMeshAgent* agent) {
    if (std::find(agents.begin(), agents.end(), agent) != agents.end()) return;
    agents.push_back(agent);
    agent->service = this;
    agent->Place();
}

void NavMesh::Unregister(NavMeshAgent* agent) {
    auto it = std::find(agents.begin(), agents.end(), agent);
    if (it == agents.end()) return;
    agent->Leave();
    agent->service = nullptr;
    agents.erase(it);
}

// Compares squared distances to the nearest focus point. At 8 m, 64 is not below 36 but is below
// 100, giving level 1; 20 m gives 2, and exactly 25 m gives 3.
int NavMesh::DetailLevel(Vector3 p) const {
    if (detailFocus.empty()) return 0;
    float best = FLT_MAX;
    for (const Vector3& f : detailFocus) best = std::min(best, (f - p).sqrMagnitude());
    if (best < kFullDetail * kFullDetail) return 0;
    if (best < kNearDetail * kNearDetail) return 1;
    return best < kFarDetail * kFarDetail ? 2 : 3;
}

void NavMesh::Step(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!crowdSim || !(dt > 0)) return;
    for (NavMeshAgent* a : agents) a->BeforeStep();
    // Agents off their steering phase sit out the crowd's update (it only visits active
    // slots) and coast instead; the flag is theirs again before anything else sees it.
    ++stepCount;
    coasting.clear();
    for (NavMeshAgent* a : agents)
        if (a->CoastsThisStep(stepCount)) {
            crowdSim->getEditableAgent(a->crowdIndex)->active = false;
            coasting.push_back(a);
        }
    crowdSim->update(dt, nullptr);
    for (NavMeshAgent* a : coasting) {
        // An inactive slot counts as free when the crowd adds an agent, so no agent may be added
        // between clearing the flag and this line.
        crowdSim->getEditableAgent(a->crowdIndex)->active = true;
        a->Coast(dt);
    }
    for (NavMeshAgent* a : agents) a->AfterStep(dt);
}

}  // namespace engine
