// Navigation figures on the shipped maps:
//   BM_BakeLargestMap       time to bake the nav mesh of the map with the most geometry;
//   BM_ChaseNavStep/N       N agents chasing a moving target, the crowd step alone;
//   BM_ChaseFrame/N         the same with the whole physics step (colliders following the
//                           agents), as a game frame runs it.
// "sim_s_per_wall_s" is simulated seconds per wall-clock second, measured in the run itself.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/common/MarkerGroups.h"

namespace {

using namespace engine;

// The shipped map with the most triangles to bake.
std::string LargestMap() {
    // Stays empty when no map loads, and the benchmarks then skip with an error once loading that
    // path fails.
    std::string best;
    size_t most = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(NB_CONTENT_DIR) + "/maps")) {
        if (e.path().extension() != ".gltf") continue;
        // Each map gets a World of its own, so the triangles counted come from that map alone and
        // its objects are gone before the next one loads.
        World w;
        w.log().SetEchoToStderr(false);
        MapLoadResult r;
        MapLoadOptions o;
        // Only the bake sources are needed for counting; baking every map here would be wasted
        // work.
        o.bakeNavMesh = false;
        o.applyRenderSettings = false;
        if (!MapLoader::Load(w, e.path().string(), r, o)) continue;
        size_t tris = 0;
        for (const auto& s : r.bakeSources) tris += s.indices.size() / 3;
        // The strict comparison keeps the first map found when two have equally many triangles.
        if (tris > most) most = tris, best = e.path().string();
    }
    return best;
}

const std::string& MapPath() {
    // A function-local static is initialised once, so the directory scan and its map loads happen
    // on the first call and later benchmarks reuse the result.
    static const std::string path = LargestMap();
    return path;
}

void BM_BakeLargestMap(benchmark::State& state) {
    World world;
    world.log().SetEchoToStderr(false);
    MapLoadResult r;
    if (!MapLoader::Load(world, MapPath(), r)) {
        state.SkipWithError("no map to bake");
        return;
    }
    NavMesh& nav = world.Service<NavMesh>();
    size_t tris = 0;
    for (const auto& s : r.bakeSources) tris += s.indices.size() / 3;
    // Loading happens once, outside the loop. Every iteration bakes the same sources, settings and
    // links again, so the time is that of the bake alone.
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake(r.bakeSources, r.settings.nav, r.navLinks));
    state.SetLabel(std::filesystem::path(MapPath()).stem().string());
    state.counters["triangles"] = static_cast<double>(tris);
    // Read after the loop, so these figures describe the last bake.
    state.counters["polygons"] = nav.lastBake().polygons;
    state.counters["tiles"] = nav.lastBake().tiles;
}
BENCHMARK(BM_BakeLargestMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// A target running the map's respawn points in turn along nav paths, and N nextbot-like
// agents (tier speeds) set on it every step.
struct Chase {
    World world;
    MapLoadResult map;
    GameObject* target = nullptr;
    // Plain pointers to components that belong to `world`; they are valid only as long as this
    // Chase is.
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> route;
    size_t leg = 0;

    // Returns true only with a baked mesh and a route of at least one corner. MoveTarget takes a
    // remainder by route.size(), so it must not be called after a false result.
    bool Start(int n) {
        world.log().SetEchoToStderr(false);
        if (!MapLoader::Load(world, MapPath(), map) || !map.navBaked) return false;
        const auto& players = map.Group(game::MarkerGroups::RespawnPoints)->positions;
        const auto& spawns = map.Group(game::MarkerGroups::NextbotRespawnPoints)->positions;
        target = world.CreateGameObject("Target");
        target->transform().SetPosition(players[0]);
        // Joins the paths between neighbouring respawn points over nearly two rounds. With 3
        // points, i runs from 0 to 4 and the legs are 0-1, 1-2, 2-0, 0-1 and 1-2.
        for (size_t i = 0; i + 1 < players.size() * 2; ++i) {
            std::vector<Vector3> corners;
            world.Service<NavMesh>().CalculatePath(players[i % players.size()],
                                                   players[(i + 1) % players.size()], corners);
            route.insert(route.end(), corners.begin(), corners.end());
        }
        for (int i = 0; i < n; ++i) {
            GameObject* bot = world.CreateGameObject("Nextbot");
            Vector3 at = spawns[static_cast<size_t>(i) % spawns.size()];
            // Agents take the spawns in turn, and each further round is shifted 0.7 along x, with
            // five shifts before they repeat. With 10 spawns, agent 23 goes to spawn 3 with a
            // shift of 2 * 0.7 = 1.4.
            at.x += static_cast<float>(i / static_cast<int>(spawns.size()) % 5) * 0.7f;
            bot->transform().SetPosition(at);
            auto* agent = bot->AddComponent<NavMeshAgent>();
            agent->speed = 14.0f;
            agent->angularSpeed = 1440.0f;
            agent->acceleration = 32.0f;
            auto* body = bot->AddComponent<CapsuleCollider>();
            body->isTrigger = true;
            body->center = {0, 1, 0};
            agents.push_back(agent);
        }
        return !route.empty();
    }

    void MoveTarget(float dt) {
        Vector3 p = target->transform().position();
        Vector3 goal = route[leg % route.size()];
        // The target moves at 6 units a second against the agents' 14, so they can close in on it
        // and crowd together.
        Vector3 next = Vector3::MoveTowards(p, goal, 6.0f * dt);
        // A step ends at the corner at the latest, and the next corner is taken up on the
        // following call. `leg` only grows; the remainder above wraps it round the route.
        if (Vector3::Distance(next, goal) < 1e-3f) ++leg;
        target->transform().SetPosition(next);
        // Every agent gets a new destination each step, and this call lies inside the timed loop,
        // so its cost counts in both chase benchmarks.
        for (NavMeshAgent* a : agents) a->SetDestination(next);
    }
};

void RunChase(benchmark::State& state, bool wholeFrame) {
    Chase chase;
    if (!chase.Start(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the map did not load");
        return;
    }
    const float dt = chase.world.time().fixedDeltaTime;
    NavMesh& nav = chase.world.Service<NavMesh>();
    // These frames run before timing starts, and no destination has been set yet at this point;
    // the first one comes from MoveTarget in the loop.
    chase.world.RunFrames(10);  // everyone on the mesh and moving
    double simulated = 0;
    for (auto _ : state) {
        chase.MoveTarget(dt);
        if (wholeFrame)
            chase.world.RunFrames(1);
        else
            nav.Step(dt);
        simulated += dt;
    }
    state.counters["agents"] = static_cast<double>(state.range(0));
    // kIsRate divides the sum by the elapsed time, which UseRealTime makes wall time. For example,
    // 1000 steps of 0.02 s that take 0.5 s give 20 / 0.5 = 40.
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}

void BM_ChaseNavStep(benchmark::State& state) {
    RunChase(state, false);
}
void BM_ChaseFrame(benchmark::State& state) {
    RunChase(state, true);
}
BENCHMARK(BM_ChaseNavStep)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ChaseFrame)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
