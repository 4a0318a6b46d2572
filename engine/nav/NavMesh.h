#pragma once
// The navigation service of a World: one baked nav mesh, path and position queries on it, and
// the crowd that moves every enabled NavMeshAgent.
//
// Agents move once per physics step: the service runs on world.onPhysicsStep, so after every
// component's FixedUpdate (a destination set in FixedUpdate is taken in the same step) and
// with the fixed step length. A new bake replaces the mesh and places the enabled agents on
// it again.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBake.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace engine {

class World;
class NavMeshAgent;
struct NavBuildResult;

struct NavMeshHit {
    Vector3 position;       // the point found on the mesh
    float distance = 0.0f;  // from the query point
    bool hit = false;
};

struct NavBakeStats {
    double milliseconds = 0;
    int tiles = 0;
    int polygons = 0;
    int links = 0;
    Vector3 boundsMin, boundsMax;
};

class NavMesh {
public:
    // Most agents the crowd moves at once; more stay off the mesh and log a warning.
    static constexpr int kMaxAgents = 512;

    explicit NavMesh(World& world);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh from the sources; on failure logs an Error, keeps no mesh and returns
    // false. Logs the bake time either way.
    bool Bake(const std::vector<NavBakeSource>& sources, const NavBakeSettings& settings,
              const std::vector<NavOffMeshLink>& links = {});
    // Takes a mesh built elsewhere (BuildNavMesh, on another thread), as Bake would; the
    // time is what that build took.
    bool Adopt(NavBuildResult built, const NavBakeSettings& settings, double milliseconds);
    void Clear();
    bool HasMesh() const { return mesh != nullptr; }
    const NavBakeSettings& settings() const { return bakeSettings; }
    const NavBakeStats& lastBake() const { return stats; }

    // The nearest point of the mesh within maxDistance of `point`.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // Corners of the shortest path, `from` first; true only when the path reaches `to` (a
    // partial path still fills the corners up to where it stops). Both ends snap to the mesh
    // within a few metres below and above.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    // Walks the mesh surface from `from` toward `to`; true when an edge stops it (hit holds
    // where), false when `to` is reached unobstructed.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

    // Crowd access for NavMeshAgent and for tests; nullptr without a mesh.
    dtCrowd* crowd() const { return crowdSim.get(); }
    dtNavMeshQuery* query() const { return navQuery.get(); }
    const dtQueryFilter& filter() const;
    const dtNavMesh* detourMesh() const { return mesh.get(); }
    int agentCount() const { return static_cast<int>(agents.size()); }

    // One step of every agent; the service calls it on each physics step.
    void Step(float dt);

    // Where players watch: agents within kFullDetail of the nearest point steer with the full
    // query range and avoidance sampling, every step; out to kNearDetail still every step but
    // with a smaller range and fewer avoidance samples (the player sees them move, not the
    // samples they weighed); farther out with cheaper settings again (a smaller range, coarse
    // sampling, and past kFarDetail separation only) and only about every kSteerEvery[level]
    // steps, agents close to each other in the same step (so the crowd still keeps them
    // apart); in between they coast on along their corridor at the velocity they have.
    // Nobody can tell that apart from that far. No points (the default): every agent gets
    // the full settings every step.
    void SetDetailFocus(const std::vector<Vector3>& points) {
        detailFocus.assign(points.begin(), points.end());
    }
    void ClearDetailFocus() { detailFocus.clear(); }
    static constexpr float kFullDetail = 6.0f;
    static constexpr float kNearDetail = 10.0f;
    static constexpr float kFarDetail = 25.0f;
    static constexpr int kDetailLevels = 4;
    static constexpr int kSteerEvery[kDetailLevels] = {1, 1, 2, 4};

    // Half extents of the box searched when an agent or query point is put on the mesh.
    Vector3 queryExtents() const;

private:
    friend class NavMeshAgent;
    struct MeshDeleter {
        void operator()(dtNavMesh*) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery*) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd*) const;
    };

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void RebuildCrowd();
    bool Snap(Vector3 point, Vector3 extents, unsigned int& ref, Vector3& onMesh) const;
    // Snap with the query extents, remembering the last point: every agent chasing the same
    // target asks for the same point in a step, and the mesh does not change between bakes.
    bool SnapTarget(Vector3 point, unsigned int& ref, Vector3& onMesh) const;
    // 0 (full) to kDetailLevels - 1 (cheapest) for an agent at `p`.
    int DetailLevel(Vector3 p) const;

    World& world;
    NavBakeSettings bakeSettings;
    NavBakeStats stats;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> navQuery;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowdSim;
    std::unique_ptr<dtQueryFilter> queryFilter;
    std::vector<NavMeshAgent*> agents;    // enabled agents, in the order they were enabled
    std::vector<NavMeshAgent*> coasting;  // agents the crowd leaves out of this step
    unsigned stepCount = 0;
    std::vector<Vector3> detailFocus;
    struct SnapMemo {
        Vector3 point, onMesh;
        unsigned int ref = 0;  // 0: no polygon near `point`
        bool valid = false;
    };
    mutable SnapMemo lastTarget;
    Connection stepLink;
    bool warnedFull = false;
};

}  // namespace engine
