// Frames per second of a small map (floor, ~60 boxes, 50 billboards, fog, sun shadows and a
// flashlight) at 1280x720, against the 60 fps budget. Under Xvfb with Mesa's software
// renderer unless a display is already there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/VirtualDisplay.h"

using namespace engine;

namespace {

void BuildMap(World& world) {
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
    auto sky = std::make_shared<Material>(Color{0.5f, 0.6f, 0.8f}, "Sky");
    settings.skybox = sky;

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

void BM_FrameGl1280x720(benchmark::State& state) {
    VirtualDisplay xvfb;
    if (!std::getenv("DISPLAY") && !xvfb.Start(1280, 720)) {
        state.SkipWithError(("no display could be started: " + xvfb.error()).c_str());
        return;
    }
    WorldOptions o;
    o.headless = false;
    o.echoLogToStderr = false;
    auto world = std::make_unique<World>(o);
    DisplayOptions d;
    d.vsync = false;
    d.resizable = false;
    if (!world->Service<Display>().Open(d) || !world->Service<Display>().IsReal()) {
        state.SkipWithError("no GL window could be opened");
        return;
    }
    BuildMap(*world);
    world->RunFrames(3);  // uploads and first-frame costs
    const auto start = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    for (auto _ : state) {
        world->Frame(1.0f / 60.0f);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double fps = seconds > 0 ? frames / seconds : 0;
    state.counters["fps"] = fps;
    state.counters["budget_ratio"] = fps / 60.0;  // > 1: faster than the 60 fps budget
    world.reset();
}
BENCHMARK(BM_FrameGl1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The same map recorded headless: the scene walk that every frame pays before any GL.
void BM_FrameRecordHeadless(benchmark::State& state) {
    WorldOptions o;
    o.echoLogToStderr = false;
    World world(o);
    world.Service<Display>().Open();
    BuildMap(world);
    world.RunFrames(1);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameRecordHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
