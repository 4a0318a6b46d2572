// Cost of the chase: 1, 50 and 200 nextbots hunting a moving player on the largest shipped
// map (the biggest file in content/maps/, loaded with MapLoader; a generated 120 x 120 arena
// with walls when no map ships yet). Each iteration runs one simulated second (50 physics
// steps, each with every nextbot's chase step, the agents' crowd step and the physics step).
//   sim_s_per_wall_s   simulated seconds per wall second (above 1: faster than real time)
//   steps_per_wall_s   physics steps per wall second
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "game/common/Content.h"
#include "game/common/MapSceneContext.h"
#include "game/nextbots/NextbotsController.h"
#include "game/nextbots/NextbotsManager.h"
#include "game/nextbots/NextbotsSetup.h"
#include "game/player/Player.h"

namespace {

using engine::Vector3;

std::string LargestMap() {
    const std::filesystem::path dir = std::filesystem::path(NB_CONTENT_DIR) / "maps";
    std::string best;
    std::uintmax_t bestSize = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".glb" && ext != ".gltf")) continue;
        std::uintmax_t size = e.file_size(ec);
        if (ext == ".gltf")  // count the buffers beside it
            for (const auto& b : std::filesystem::directory_iterator(e.path().parent_path(), ec))
                if (b.path().extension() == ".bin") size += b.file_size(ec);
        if (size > bestSize) {
            bestSize = size;
            best = e.path().string();
        }
    }
    return best;
}

// A stand-in map: a floor with rows of walls, and nextbot spawn markers around the edge.
void BuildArena(engine::World& world, game::MapSceneContext& ctx) {
    std::vector<engine::NavBakeSource> sources;
    auto addBox = [&](Vector3 center, Vector3 size) {
        engine::GameObject* go = world.CreateGameObject("Box");
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->Rebuild();
        sources.push_back(engine::NavBakeSource::FromMesh(*engine::MeshData::Box(size), center,
                                                          engine::Quaternion::identity()));
    };
    addBox({0, -0.5f, 0}, {120, 1, 120});
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; j += 2)
            addBox({i * 12.0f + (j % 4 ? 6.0f : 0.0f), 1.5f, j * 12.0f}, {6, 3, 0.6f});
    world.Service<engine::NavMesh>().Bake(sources, engine::NavBakeSettings{});
    engine::GameObject* group = world.CreateGameObject("NextbotRespawnPoints");
    for (int k = 0; k < 16; ++k) {
        const float a = k * 0.3927f;
        engine::GameObject* m = world.CreateGameObject("Spawn", &group->transform());
        m->transform().SetPosition({std::cos(a) * 50, 0, std::sin(a) * 50});
        ctx.markers["NextbotRespawnPoints"].push_back(m);
    }
}

void BM_Chase(benchmark::State& state) {
    engine::WorldOptions options;
    options.echoLogToStderr = false;
    engine::World world(options);
    engine::WorldScope scope(world);
    game::SetContentRoot(world, NB_CONTENT_DIR);

    game::MapSceneContext ctx{world, "Bench", nullptr, {}, nullptr};
    const std::string map = LargestMap();
    engine::MapLoadResult loaded;
    if (!map.empty() && engine::MapLoader::Load(world, map, loaded)) {
        for (const auto& [name, group] : loaded.groups) ctx.markers[name] = group.markers;
        state.SetLabel(std::filesystem::path(map).filename().string());
    } else {
        BuildArena(world, ctx);
        state.SetLabel("generated arena");
    }

    engine::GameObject* playerGo = world.CreateGameObject("Player");
    playerGo->SetTag("Player");
    auto* player = playerGo->AddComponent<game::Player>();
    player->godMode = true;
    player->healthBar.value = 100;
    Vector3 centre{};
    if (const auto* spawns = loaded.Group("RespawnPoints"); spawns && !spawns->positions.empty())
        centre = spawns->positions.front();

    const int count = static_cast<int>(state.range(0));
    game::NextbotsManager::nbsInGame(world) = {game::NBInGame{2, count}};
    game::SetUpNextbots(ctx);
    game::SetUpNoise(ctx);
    world.RunFrames(2);  // start: the nextbots spawn and set up

    float t = 0;
    long long steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            // The player runs a slow circle so the paths keep changing.
            t += 0.02f;
            playerGo->transform().SetPosition(centre +
                                              Vector3{std::cos(t * 0.3f) * 8, 0, std::sin(t * 0.3f) * 8});
            world.RunFrames(1);
        }
        steps += 50;
    }
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(steps) * 0.02, benchmark::Counter::kIsRate);
    state.counters["steps_per_wall_s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["nextbots"] = static_cast<double>(game::NextbotsController::instance()->nextbots.size());
}
BENCHMARK(BM_Chase)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
