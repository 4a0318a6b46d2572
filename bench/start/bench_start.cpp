// The start of a map, and the map load with the navigation bake alone.
//   BM_MapLoad       MapLoader::Load with the nav bake, headless                  goal: 0.2 s
//                    (the bake builds its tiles on threads of its own: the CPU column
//                    counts only the thread that waits for them)
//   BM_FirstFrame    from the menu, as a player starts a map (10 nextbots):       goal: 0.4 s
//                    the menu is built and has drawn its frames (fonts, UI and its GL
//                    programs are ready), then its play action loads "Loading Scene", which
//                    asks for the map's scene after its set idle delay (0.2 s) and loads it
//                    on its worker. Timed: from the start of the frame in which the map's
//                    scene is asked for to the end of the map's first drawn frame. Frames run
//                    in real time as the game's own loop runs them. from_play_s is the whole
//                    way from the play action, the loading screen's idle delay included;
//                    built_s the part until the map's scene is built (the rest is its
//                    first frame).
//   BM_FirstFrameCold  a fresh process straight into the map (no menu before it):  goal: 0.4 s
//                    from the map's scene being asked for to its first drawn frame; each
//                    iteration runs in a new process so nothing the process keeps helps it;
//                    built_s the part until the map's scene is built.
// window:1 draws in a real window (run under xvfb-run); skipped without a display.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/support/BenchGame.h"
#include "engine/map/MapLoader.h"
#include "game/frontend/FrontendKeys.h"
#include "game/frontend/Menu.h"
#include "game/frontend/SceneLoader.h"
#include "game/scenes/MenuScene.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kColdChildFlag = "--cold-first-frame";
constexpr int kNextbots = 10;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Frames of real length, as the game's loop at the desktop runs them.
struct RealTimeFrames {
    Clock::time_point last = Clock::now();
    void Frame(engine::World& world) {
        const auto now = Clock::now();
        world.Frame(static_cast<float>(Seconds(last, now)));
        last = now;
    }
};

bool SceneIs(engine::World& world, const std::string& name) {
    engine::Scene& s = world.scenes().activeScene();
    return s.name() == name && s.isLoaded();
}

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
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (!ok || !result.navBaked) {
            state.SkipWithError("map did not load");
            return;
        }
    }
    state.SetLabel(map);
    state.counters["goal_s"] = 0.2;
}
BENCHMARK(BM_MapLoad)->ArgName("map")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();

bool SkipWithoutDisplay(benchmark::State& state, bool window) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run for the window figure");
        return true;
    }
    return false;
}

void BM_FirstFrame(benchmark::State& state) {
    const std::string& map = nbbench::ShippedMaps()[static_cast<std::size_t>(state.range(0))];
    const bool window = state.range(1) != 0;
    if (SkipWithoutDisplay(state, window)) return;
    double fromPlay = 0, toBuilt = 0;
    for (auto _ : state) {
        nbbench::BenchGame g(window);
        RealTimeFrames frames;
        g.world.scenes().LoadScene(game::MenuSceneName);
        // The menu's first-run loader may clear the store in its first frame: the choices
        // come after it, as the menu's panels write them.
        frames.Frame(g.world);
        frames.Frame(g.world);
        std::string error;
        if (!game::ParseNextbotsOption(g.world, nbbench::NextbotsList(kNextbots), error)) {
            state.SkipWithError("nextbots list refused");
            return;
        }
        g.world.prefs().SetString(game::FrontendKeys::Scene, map);
        for (int i = 0; i < 20; ++i) frames.Frame(g.world);
        auto* menu = g.world.FindObjectOfType<game::Menu>();
        if (!menu) {
            state.SkipWithError("the menu scene has no Menu");
            return;
        }
        const auto play = Clock::now();
        menu->Play();
        Clock::time_point asked{};
        bool askedSeen = false;
        while (!SceneIs(g.world, map)) {
            const auto before = Clock::now();
            frames.Frame(g.world);
            // Headless, the whole load runs in the frame that asks for it, which then
            // replaces the loading scene.
            if (!askedSeen) {
                auto* loader = g.world.FindObjectOfType<game::SceneLoader>();
                if ((loader && loader->asyncOperation) || SceneIs(g.world, map)) {
                    asked = before;
                    askedSeen = true;
                }
            }
            if (Seconds(play, Clock::now()) > 30) {
                state.SkipWithError("the map did not load within 30 s");
                return;
            }
        }
        const auto activated = Clock::now();
        frames.Frame(g.world);  // the map's first frame
        const auto end = Clock::now();
        if (!askedSeen) asked = play;
        state.SetIterationTime(Seconds(asked, end));
        fromPlay += Seconds(play, end);
        toBuilt += Seconds(asked, activated);
    }
    state.SetLabel(map + (window ? " window, from the menu" : " headless, from the menu"));
    const double n = static_cast<double>(state.iterations());
    state.counters["from_play_s"] = fromPlay / n;
    state.counters["built_s"] = toBuilt / n;
    state.counters["goal_s"] = 0.4;
}
BENCHMARK(BM_FirstFrame)
    ->ArgNames({"map", "window"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The child's side of the cold figure: prints the seconds from asking for the map to its
// first drawn frame, or nothing when the load failed.
int RunColdChild(const std::string& map, bool window) {
    nbbench::BenchGame g(window);
    const auto start = Clock::now();
    if (!g.Load(map, kNextbots)) return 1;
    g.world.RunFrames(1);  // the load applies at the end of the first frame
    const double built = Seconds(start, Clock::now());
    g.world.RunFrames(1);  // the map's first frame
    const double s = Seconds(start, Clock::now());
    if (!SceneIs(g.world, map)) return 1;
    std::printf("%.6f %.6f\n", s, built);
    return 0;
}

// Runs one cold start in a new process of this program: the seconds to the first frame
// (negative when it failed) and to the scene built.
double ColdChild(const std::string& map, bool window, double& built) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = "/proc/self/exe", windowArg = window ? "1" : "0";
    std::string flag = kColdChildFlag, mapArg = map;
    char* argv[] = {self.data(), flag.data(), mapArg.data(), windowArg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[128];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) return -1;
    char* rest = nullptr;
    const double s = std::strtod(text.c_str(), &rest);
    built = std::strtod(rest, nullptr);
    return s;
}

void BM_FirstFrameCold(benchmark::State& state) {
    const std::string& map = nbbench::ShippedMaps()[static_cast<std::size_t>(state.range(0))];
    const bool window = state.range(1) != 0;
    if (SkipWithoutDisplay(state, window)) return;
    double toBuilt = 0;
    for (auto _ : state) {
        double built = 0;
        const double s = ColdChild(map, window, built);
        if (s < 0) {
            state.SkipWithError("the cold start failed");
            return;
        }
        state.SetIterationTime(s);
        toBuilt += built;
    }
    state.counters["built_s"] = toBuilt / static_cast<double>(state.iterations());
    state.SetLabel(map + (window ? " window, fresh process" : " headless, fresh process"));
    state.counters["goal_s"] = 0.4;
}
BENCHMARK(BM_FirstFrameCold)
    ->ArgNames({"map", "window"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kColdChildFlag) == 0)
        return RunColdChild(argv[2], std::strcmp(argv[3], "1") == 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
