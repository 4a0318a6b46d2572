// The chase on every shipped map: the headless game (built as the game binary builds it) with
// 1, 50, 200 and 500 nextbots of two kinds hunting a player who cannot die, with their sight,
// kicks, sound and the player's body. Each iteration is one simulated second (50 fixed steps)
// while the player runs a slow circle around the spawn so the paths keep changing; the first
// seconds of the chase run before the clock starts. Rates are
// per CPU second of the game's one thread: the shared machine's wall clock says more about
// its other users than about the game.
//   sim_x            simulated seconds per wall second (above 1: faster than real time)
//   goal_sim_x       what the game aims for: 20x up to 200 nextbots, 8x with 500
//   ms_per_step      wall time of one fixed step of 0.02 s
//   us_per_bot_step  that step's cost per nextbot (should stay flat as the count grows)
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "bench/support/BenchGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/nextbots/NextbotsController.h"
#include "game/player/Player.h"

namespace {

using engine::Vector3;

// The same chase in every run (a fixed seed, fixed lengths), so runs compare like for like.
constexpr int kWarmUpSeconds = 10;
constexpr int kMeasuredSeconds = 10;

void BM_Chase(benchmark::State& state) {
    const std::string& map = nbbench::ShippedMaps()[static_cast<std::size_t>(state.range(0))];
    const int count = static_cast<int>(state.range(1));
    nbbench::BenchGame g;
    if (!g.Load(map, count)) {
        state.SkipWithError("nextbots list refused");
        return;
    }
    g.world.RunFrames(3);  // the load applies after the first frame; then everything starts
    game::Player* player = game::Player::instance();
    if (!player) {
        state.SkipWithError("no player on the map");
        return;
    }
    player->godMode = true;
    engine::Transform& body = player->transform();
    const Vector3 centre = body.position();

    float t = 0;
    auto simulateSecond = [&] {
        for (int i = 0; i < 50; ++i) {
            t += 0.02f;
            body.SetPosition(centre + Vector3{std::cos(t * 0.3f) * 8, 0, std::sin(t * 0.3f) * 8});
            g.world.RunFrames(1);
        }
    };
    // Untimed: the nextbots leave their spawn points and close in, so every measured second
    // is a chase in full swing, however many seconds the run measures.
    for (int s = 0; s < kWarmUpSeconds; ++s) simulateSecond();
    long long steps = 0;
    for (auto _ : state) {
        simulateSecond();
        steps += 50;
    }
    const auto* controller = game::NextbotsController::instance();
    const double bots = controller ? static_cast<double>(controller->nextbots.size()) : 0.0;
    state.SetLabel(map);
    state.counters["nextbots"] = bots;
    state.counters["sim_x"] =
        benchmark::Counter(static_cast<double>(steps) * 0.02, benchmark::Counter::kIsRate);
    state.counters["goal_sim_x"] = count > 200 ? 8.0 : 20.0;
    state.counters["ms_per_step"] = benchmark::Counter(
        static_cast<double>(steps) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["us_per_bot_step"] =
        benchmark::Counter(static_cast<double>(steps) * std::fmax(bots, 1.0) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Chase)
    ->ArgNames({"map", "nextbots"})
    ->ArgsProduct({{0, 1, 2}, {1, 50, 200, 500}})
    ->Iterations(kMeasuredSeconds)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
