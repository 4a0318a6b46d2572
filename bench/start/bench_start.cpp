// The start of a map: from the moment its scene is asked for to its first frame, and the map
// load with the navigation bake alone. Each iteration builds a fresh game (so the nextbot
// content is decoded again, as in a new process); only the start itself is timed.
//   BM_MapLoad        MapLoader::Load with the nav bake, headless        goal: 0.2 s
//   BM_FirstFrame     scene asked for -> first frame drawn, 10 nextbots   goal: 0.4 s
//                     (window:1 draws in a real window: run under xvfb-run; skipped without
//                     a display)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/support/BenchGame.h"
#include "engine/map/MapLoader.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_MapLoad(benchmark::State& state) {
    const std::string& map = nbbench::ShippedMaps()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state) {
        engine::WorldOptions o;
        o.headless = true;
        o.echoLogToStderr = false;
        engine::World world(o);
        engine::WorldScope scope(world);
        engine::MapLoadResult result;
        const auto start = Clock::now();
        const bool ok = engine::MapLoader::Load(world, std::string(NB_CONTENT_DIR) + "/maps/" + map + ".gltf",
                                                result) != nullptr;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!ok || !result.navBaked) {
            state.SkipWithError("map did not load");
            return;
        }
    }
    state.SetLabel(map);
    state.counters["goal_s"] = 0.2;
}
BENCHMARK(BM_MapLoad)->ArgName("map")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_FirstFrame(benchmark::State& state) {
    const std::string& map = nbbench::ShippedMaps()[static_cast<std::size_t>(state.range(0))];
    const bool window = state.range(1) != 0;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window figure");
        return;
    }
    for (auto _ : state) {
        nbbench::BenchGame g(window);
        const auto start = Clock::now();
        if (!g.Load(map, 10)) {
            state.SkipWithError("nextbots list refused");
            return;
        }
        g.world.RunFrames(2);  // the load applies at the end of the first; the second is the map's
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetLabel(map + (window ? " window" : " headless"));
    state.counters["goal_s"] = 0.4;
}
BENCHMARK(BM_FirstFrame)
    ->ArgNames({"map", "window"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
