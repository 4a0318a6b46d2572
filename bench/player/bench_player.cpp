// The physics-step cost of the player body on a map-like scene (a 100 x 100 floor with 200
// boxes), as steps per wall second and that against the 50 steps a second the game runs at
// (ratio > 1: faster than real time).
//   BM_PlayerBodyStep     the body's own step (movement step, surface and ladder rays, one
//                         controller move) and the head bob, running and bunny-hopping in
//                         a wide circle
//   BM_PlayerBodyCrouched the same crouched: four headroom rays more per step
//   BM_PlayerWorldStep    one whole World frame with the player in it (every component, the
//                         physics step and the frame's other passes)
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "bench/support/BoxField.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/common/Content.h"
#include "game/player/Player.h"
#include "game/player/PlayerHeadBob.h"
#include "game/player/PlayerSetup.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

struct Scene {
    World world{nbtest::QuietOptions()};
    WorldScope scope{world};
    game::Player* player = nullptr;
    game::PlayerHeadBob* bob = nullptr;

    explicit Scene(bool crouched) {
        game::SetContentRoot(world, NB_CONTENT_DIR);
        nbbench::BuildBoxField(world, "Concrete");
        GameObject* body = game::CreatePlayerBody(world, {0, 0, 0});
        player = body->GetComponent<game::Player>();
        bob = body->GetComponent<game::PlayerHeadBob>();
        world.RunFrames(5);
        player->infinityStamina = true;
        player->enableBunnyhop = !crouched;
        player->SpeedUpButton(true);
        player->UpButton(true);
        player->Move(0.2f, 1.0f, 1.0f);
        if (crouched) player->DownButton(1);
    }
    // Turns slowly so the body keeps meeting boxes and the floor's edge stays far.
    void Turn() { player->transform().Rotate(Vector3::up(), 0.6f); }
};

void Report(benchmark::State& state, std::chrono::steady_clock::time_point begin) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    double stepsPerSecond = seconds > 0 ? double(state.iterations()) / seconds : 0;
    state.counters["steps_per_s"] = stepsPerSecond;
    state.counters["ratio_vs_50Hz"] = stepsPerSecond / 50.0;
}

void BodySteps(benchmark::State& state, bool crouched) {
    Scene s(crouched);
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.Turn();
        s.player->FixedUpdate();
        s.bob->FixedUpdate();
    }
    Report(state, begin);
}

void BM_PlayerBodyStep(benchmark::State& state) {
    BodySteps(state, false);
}
BENCHMARK(BM_PlayerBodyStep);

void BM_PlayerBodyCrouched(benchmark::State& state) {
    BodySteps(state, true);
}
BENCHMARK(BM_PlayerBodyCrouched);

void BM_PlayerWorldStep(benchmark::State& state) {
    Scene s(false);
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.Turn();
        s.world.RunFrames(1);
    }
    Report(state, begin);
}
BENCHMARK(BM_PlayerWorldStep);

}  // namespace

BENCHMARK_MAIN();
