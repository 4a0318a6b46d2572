// The renderer at 1280x720 in a real window (Mesa's software GL under Xvfb unless a display
// is already there), against the 60 fps budget of 16.7 ms a frame.
//
//   BM_MapFrame   a shipped map, played as the game binary plays it (HUD, vignette and noise
//                 overlay included), with 0 or 50 nextbots in view, at the quality a desktop
//                 player starts with ("High", tier 3) and at "Very Low" with the hardest
//                 difficulty's fog and the flashlight on.
//                 "In view": once the map runs, the player turns to the longest clear line of
//                 sight from the spawn and the nextbots are frozen (agents off, pictures still
//                 animating) on five rows 6-30 m ahead along it (less where a wall is nearer),
//                 spread across the field of view; walls may hide some of them, as in play.
//   BM_BoxField   the old synthetic scene (floor, 60 boxes, 50 billboards, fog, sun shadows
//                 and a flashlight): the renderer alone, without the game.
//   BM_FrameRecordHeadless  that scene's frame record built headless: the CPU walk that every
//                 frame pays before any GL.
//
// Each frame is timed whole on the wall clock (the World's frame: simulation, frame record,
// GL, overlay, swap), since most of the work is in the rasteriser's threads.
//   ms_frame      wall milliseconds a frame (the median frame)
//   budget_share  ms_frame / 16.7 (1: exactly the 60 fps budget)
//   goal_share    0.5 (8.3 ms a frame: twice the budget)
//   draws, triangles  what the last frame drew (after culling)
//   cpu_ms_frame  CPU milliseconds a frame of all the process's threads (the rasteriser's
//                 included): on a shared machine the steadier figure for before/after ratios
// With NB_RENDER_SHOTS=<folder> each map case saves its last frame there as a PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include "bench/support/BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/VirtualDisplay.h"
#include "game/nextbots/Nextbot.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/Player.h"
#include "game/world/WorldSettingsManager.h"

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kGoalShare = 0.5;
constexpr int kDefaultQuality = 3;  // "High": the settings screen's first choice on a desktop
constexpr int kLowQuality = 0;      // "Very Low"
constexpr int kHardestDifficulty = 3;

engine::VirtualDisplay& Xvfb() {
    static engine::VirtualDisplay xvfb;
    return xvfb;
}

bool NeedDisplay(benchmark::State& state) {
    std::string error;
    if (nbbench::EnsureDisplay(Xvfb(), error)) return true;
    state.SkipWithError(("no display could be started: " + error).c_str());
    return false;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Times whole frames and reports them against the budget.
template <typename FrameFn>
void TimeFrames(benchmark::State& state, FrameFn frame) {
    std::vector<double> walls;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        const double s = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(s);
        walls.push_back(s);
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    if (walls.empty()) return;
    std::sort(walls.begin(), walls.end());
    const double ms = walls[walls.size() / 2] * 1000.0;
    state.counters["ms_frame"] = ms;
    state.counters["budget_share"] = ms / kBudgetMs;
    state.counters["goal_share"] = kGoalShare;
    state.counters["cpu_ms_frame"] = cpu * 1000.0 / static_cast<double>(walls.size());
}

// The horizontal direction from `eye` with the longest clear line, up to `reach` metres.
float ClearestYaw(engine::World& world, Vector3 eye, float reach, float& clear) {
    auto& physics = world.Service<engine::PhysicsWorld>();
    float bestYaw = 0;
    clear = 0;
    for (int i = 0; i < 72; ++i) {
        const float yaw = static_cast<float>(i) * 5.0f;
        const float r = yaw * engine::Mathf::Deg2Rad;
        const Vector3 dir{std::sin(r), 0, std::cos(r)};
        engine::RaycastHit hit;
        const float free = physics.Raycast(eye, dir, reach, hit) ? hit.distance : reach;
        if (free > clear + 0.01f) {
            clear = free;
            bestYaw = yaw;
        }
    }
    return bestYaw;
}

// Turns the player down the clearest line and stands the nextbots along it, inside the view.
bool PutNextbotsInView(engine::World& world) {
    game::Player* player = game::Player::instance(world);
    engine::Camera* cam = engine::Camera::main(world);
    if (!player || !cam) return false;
    player->godMode = true;
    const Vector3 eye = cam->transform().position();
    float clear = 0;
    const float yaw = ClearestYaw(world, eye, 40.0f, clear);
    player->transform().SetRotation(engine::Quaternion::AngleAxis(yaw, Vector3::up()));
    const auto* controller = game::NextbotsController::instance(world);
    if (!controller) return true;
    const float r = yaw * engine::Mathf::Deg2Rad;
    const Vector3 forward{std::sin(r), 0, std::cos(r)}, right{std::cos(r), 0, -std::sin(r)};
    const float nearest = 6.0f, furthest = std::clamp(clear - 1.0f, nearest + 2.0f, 30.0f);
    const float halfTan = std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * cam->aspect();
    const Vector3 feet = player->transform().position();
    const int count = static_cast<int>(controller->nextbots.size()), perRow = 10;
    const int rows = std::max(1, (count + perRow - 1) / perRow);
    for (int i = 0; i < count; ++i) {
        game::Nextbot* bot = controller->nextbots[static_cast<std::size_t>(i)].get();
        if (!bot) continue;
        bot->freeze = true;
        if (engine::NavMeshAgent* agent = bot->nma.get()) agent->SetEnabled(false);
        const int row = i / perRow, col = i % perRow;
        const float ahead = nearest + (furthest - nearest) * static_cast<float>(row) / std::max(1, rows - 1);
        const float across = (static_cast<float>(col) / (perRow - 1) * 2.0f - 1.0f) * ahead * halfTan * 0.8f;
        bot->transform().SetPosition(feet + forward * ahead + right * across);
    }
    return true;
}

// What the last frame drew: the culling's effect.
void CountDraws(benchmark::State& state, engine::World& world) {
    double draws = 0, triangles = 0;
    for (const auto& cam : world.Service<engine::RenderStats>().lastFrame().cameras)
        for (const auto& d : cam.draws) {
            ++draws;
            if (d.mesh) triangles += static_cast<double>(d.mesh->indices.size() / 3);
        }
    state.counters["draws"] = draws;
    state.counters["triangles"] = triangles;
}

void BM_MapFrame(benchmark::State& state) {
    const std::string& map = nbbench::ShippedMaps()[static_cast<std::size_t>(state.range(0))];
    const int nextbots = static_cast<int>(state.range(1));
    const bool low = state.range(2) != 0;
    if (!NeedDisplay(state)) return;
    auto g = std::make_unique<nbbench::BenchGame>(true);
    if (!g->windowed()) {
        state.SkipWithError("no GL window could be opened");
        return;
    }
    if (!g->Load(map, nextbots)) {
        state.SkipWithError("nextbots list refused");
        return;
    }
    engine::World& world = g->world;
    world.RunFrames(3);  // the load applies after the first frame; then everything starts
    auto& quality = world.Service<engine::QualitySettings>();
    quality.SetQualityLevel(low ? kLowQuality : kDefaultQuality);
    quality.SetGraphicsTier(3);
    if (low) {
        if (auto* settings = game::WorldSettingsManager::instance(world))
            settings->ApplyFog(kHardestDifficulty);
        if (auto* player = game::Player::instance(world); player && player->FL) player->FL->SetEnabled(true);
    }
    if (!PutNextbotsInView(world)) {
        state.SkipWithError("no player or camera on the map");
        return;
    }
    world.RunFrames(10);  // uploads and first-use costs
    TimeFrames(state, [&] { world.Frame(1.0f / 60.0f); });
    state.SetLabel(map + (low ? " low+fog+flashlight" : " default"));
    state.counters["nextbots"] = nextbots;
    CountDraws(state, world);
    if (const char* dir = std::getenv("NB_RENDER_SHOTS"))
        world.Service<engine::Display>().SaveScreenshot(
            std::string(dir) + "/" + map + "_" + std::to_string(nextbots) + (low ? "_low" : "") + ".png");
    g.reset();
}
BENCHMARK(BM_MapFrame)
    ->ArgNames({"map", "nextbots", "low"})
    ->ArgsProduct({{0, 1, 2}, {0, 50}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.5)
    ->UseManualTime();

void BuildBoxField(engine::World& world) {
    using namespace engine;
    GameObject* cam = world.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 1.7f, -22});
    cam->transform().SetEulerAngles({6, 0, 0});
    cam->AddComponent<Camera>();
    GameObject* flash = world.CreateGameObject("Flashlight");
    flash->transform().SetParent(&cam->transform(), false);
    auto* spot = flash->AddComponent<Light>();
    spot->type = Light::Spot;
    spot->range = 25;
    spot->spotAngle = 50;
    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({45, 30, 0});
    sun->AddComponent<Light>();

    auto& settings = world.Service<RenderSettings>();
    settings.fog = true;
    settings.fogDensity = 0.02f;
    settings.skybox = std::make_shared<Material>(Color{0.5f, 0.6f, 0.8f}, "Sky");

    auto floor = world.CreateGameObject("Floor");
    floor->AddComponent<MeshFilter>()->mesh = MeshData::Box({60, 0.2f, 60});
    floor->AddComponent<MeshRenderer>()->material = std::make_shared<Material>(Color{0.45f, 0.45f, 0.45f});
    auto box = MeshData::Box({1.5f, 1.5f, 1.5f});
    auto crate = std::make_shared<Material>(Color{0.7f, 0.5f, 0.3f});
    for (int i = 0; i < 60; ++i) {
        GameObject* g = world.CreateGameObject("Box");
        g->transform().SetPosition({-20.0f + (i % 10) * 4.5f, 0.85f, -10.0f + (i / 10) * 6.0f});
        g->transform().SetEulerAngles({0, i * 17.0f, 0});
        g->AddComponent<MeshFilter>()->mesh = box;
        g->AddComponent<MeshRenderer>()->material = crate;
    }
    auto picture = Texture::SolidColor(64, 64, Color{0.9f, 0.2f, 0.8f});
    for (int i = 0; i < 50; ++i) {
        GameObject* g = world.CreateGameObject("Bot");
        g->transform().SetPosition({-18.0f + (i % 10) * 4.0f, 1.5f, -7.0f + (i / 10) * 6.0f});
        auto* b = g->AddComponent<Billboard>();
        b->size = {2, 3};
        b->SetTexture(picture);
    }
}

void BM_BoxField(benchmark::State& state) {
    if (!NeedDisplay(state)) return;
    engine::WorldOptions o;
    o.headless = false;
    o.echoLogToStderr = false;
    auto world = std::make_unique<engine::World>(o);
    engine::DisplayOptions d;
    d.vsync = false;
    d.resizable = false;
    if (!world->Service<engine::Display>().Open(d) || !world->Service<engine::Display>().IsReal()) {
        state.SkipWithError("no GL window could be opened");
        return;
    }
    BuildBoxField(*world);
    world->RunFrames(3);
    TimeFrames(state, [&] { world->Frame(1.0f / 60.0f); });
    world.reset();
}
BENCHMARK(BM_BoxField)->Unit(benchmark::kMillisecond)->MinTime(1.5)->UseManualTime();

void BM_FrameRecordHeadless(benchmark::State& state) {
    engine::WorldOptions o;
    o.echoLogToStderr = false;
    engine::World world(o);
    world.Service<engine::Display>().Open();
    BuildBoxField(world);
    world.RunFrames(1);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameRecordHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
