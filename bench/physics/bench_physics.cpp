// Physics figures on a map-like scene: a 100 x 100 floor with 200 boxes of assorted sizes.
//   BM_CapsuleMove        one character controller walking with gravity: moves per second
//   BM_Raycast            rays up to 50 m long from body height: rays per second (with and
//                         without the per-query transform sync)
//   BM_TwoHundredBodies   200 controllers, one Move each per physics step, through the World
//                         loop: physics steps per wall second, and that against the 50 steps a
//                         second the game runs at (ratio > 1: faster than real time)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "bench/support/BoxField.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

// Walks in a slow circle with gravity, as the player's step would move it.
class Wanderer : public Component {
public:
    float angle = 0, turn = 0.5f, speed = 4, vertical = 0;
    void FixedUpdate() override { Step(world().time().deltaTime()); }
    void Step(float dt) {
        auto* cc = GetComponent<CharacterController>();
        vertical = cc->isGrounded() ? -0.1f : vertical - 9.81f * dt;
        angle += turn * dt;
        Vector3 v{std::sin(angle) * speed, vertical, std::cos(angle) * speed};
        cc->Move(v * dt);
    }
};

CharacterController* AddBody(World& world, Vector3 feet, float turn) {
    GameObject* go = world.CreateGameObject("Body");
    go->transform().SetPosition(feet);
    auto* cc = go->AddComponent<CharacterController>();
    cc->height = 1.7f;
    cc->radius = 0.3f;
    cc->center = {0, 0.85f, 0};
    go->AddComponent<Wanderer>()->turn = turn;
    return cc;
}

void BM_CapsuleMove(benchmark::State& state) {
    World world(nbtest::QuietOptions());
    WorldScope scope(world);
    nbbench::BuildBoxField(world);
    auto* cc = AddBody(world, {0, 0.5f, 0}, 0.7f);
    auto* w = cc->GetComponent<Wanderer>();
    for (auto _ : state) w->Step(0.02f);
    state.SetItemsProcessed(state.iterations());
    state.counters["moves_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CapsuleMove);

void BM_Raycast(benchmark::State& state) {
    World world(nbtest::QuietOptions());
    WorldScope scope(world);
    nbbench::BuildBoxField(world);
    auto& physics = world.Service<PhysicsWorld>();
    physics.autoSyncTransforms = state.range(0) != 0;
    physics.SyncTransforms();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-45, 45), dir(-1, 1);
    struct Ray {
        Vector3 origin, direction;
    };
    std::vector<Ray> rays(1024);
    for (auto& r : rays)
        r = {{pos(rng), 1.2f, pos(rng)}, Vector3{dir(rng), dir(rng) * 0.2f, dir(rng)}.normalized()};
    std::size_t i = 0, hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 1023];
        hits += physics.Raycast(r.origin, r.direction, 50, hit);
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.counters["rays_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hit_share"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_Raycast)->ArgName("autoSync")->Arg(1)->Arg(0);

void BM_TwoHundredBodies(benchmark::State& state) {
    World world(nbtest::QuietOptions());
    WorldScope scope(world);
    nbbench::BuildBoxField(world);
    for (int i = 0; i < 200; ++i)
        AddBody(world, {-40.0f + float(i % 20) * 4.0f, 0.5f, -40.0f + float(i / 20) * 8.0f},
                0.2f + 0.01f * i);
    world.RunFrames(10);  // settle
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world.RunFrames(1);  // one physics step, 200 moves
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    double stepsPerSecond = seconds > 0 ? double(state.iterations()) / seconds : 0;
    state.counters["steps_per_s"] = stepsPerSecond;
    state.counters["ratio_vs_50Hz"] = stepsPerSecond / 50.0;
}
BENCHMARK(BM_TwoHundredBodies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
