// Audio figures, each a ratio measured in one run:
//   sim_per_wall     seconds of game the headless service updates per second of wall time
//   mix_per_wall     seconds of sound the loopback device mixes per second of wall time
// with `voices` 3D sources spread around the listener.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Tone() {
    auto clip = AudioClip::Create("tone", 44100, 1, 44100);
    std::vector<float> s(44100);
    for (int i = 0; i < 44100; ++i)
        s[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.0627f * static_cast<float>(i));
    clip->SetData(s.data(), 44100, 0);
    return clip;
}

// The listener stays at the origin and source i sits 0.7 * i radians round a circle of radius 20.
// Nine steps make 6.3 radians, just over a full turn, so source 9 lands slightly past source 0 and
// larger counts fill the gaps.
void Populate(World& world, int voices) {
    world.CreateGameObject("Camera")->AddComponent<AudioListener>();
    auto clip = Tone();
    for (int i = 0; i < voices; ++i) {
        auto* go = world.CreateGameObject("src");
        const float a = static_cast<float>(i) * 0.7f;
        go->transform().SetPosition({std::cos(a) * 20.0f, 0.0f, std::sin(a) * 20.0f});
        auto* s = go->AddComponent<AudioSource>();
        s->clip = clip;
        // The clip lasts one second, so without looping the voices would run out and later
        // iterations would time a quieter scene.
        s->loop = true;
        s->spatialBlend = 1.0f;
        // Priorities repeat from voice 200 on, which the 256-voice run reaches.
        s->priority = i % 200;
        s->Play();
    }
}

WorldOptions Quiet() {
    WorldOptions o;
    o.echoLogToStderr = false;
    return o;
}

void BM_HeadlessUpdate(benchmark::State& state) {
    World world(Quiet());
    Populate(world, static_cast<int>(state.range(0)));
    auto& audio = world.Service<AudioSystem>();
    double wall = 0, sim = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        audio.Update(0.02f);
        // Only the update is inside the timed span; the world and its sources are built before the
        // loop.
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        sim += 0.02;
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
    state.counters["sim_per_wall"] = wall > 0 ? sim / wall : 0;
}
BENCHMARK(BM_HeadlessUpdate)->Arg(32)->Arg(256);

void BM_LoopbackMix(benchmark::State& state) {
    World world(Quiet());
    // The loopback service has to be in place before Populate, because the sources start playing
    // there.
    auto& audio = world.SetService(std::make_unique<AudioSystem>(world, AudioBackend::Loopback));
    Populate(world, static_cast<int>(state.range(0)));
    // 882 frames are 0.02 s at 44100 Hz, with two floats per frame for stereo, so each render
    // matches the step given to Update.
    std::vector<float> out(2 * 882);
    double wall = 0, mixed = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        audio.Update(0.02f);
        audio.RenderLoopback(out.data(), 882);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        mixed += 0.02;
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
    state.counters["mix_per_wall"] = wall > 0 ? mixed / wall : 0;
}
BENCHMARK(BM_LoopbackMix)->Arg(32)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
