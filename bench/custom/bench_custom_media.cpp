// Loading a large picked picture, measured as ratios in one run:
//   stall_per_decode   the longest frame while the picture loads in the background, divided by
//                      the time the same file takes to read and decode on the main thread
//                      (well below 1: the frame only makes the texture of a finished decode)
// for square PNG pictures of `side` pixels (scaled to the texture side as they load).
#include <benchmark/benchmark.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"
#include "game/custom/BackgroundJobs.h"
#include "game/custom/DeviceMedia.h"

namespace {

class Host : public engine::Component {
public:
    NB_TYPENAME(Host)
};

std::string Picture(int side) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("nb_bench_pic_" + std::to_string(::getpid()) + "_" + std::to_string(side) + ".png");
    if (!std::filesystem::exists(path)) {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(side) * side * 4);
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
        stbi_write_png(path.c_str(), side, side, 4, px.data(), side * 4);
    }
    return path.string();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_LargePictureLoad(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::string file = Picture(side);
    engine::WorldOptions o;
    o.echoLogToStderr = false;
    double longest = 0, decode = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine::DecodedPicture p;
        std::string error;
        engine::LoadPictureFile(file, p, error, {}, true);
        decode += Seconds(t0);

        engine::World world(o);
        world.Service<game::BackgroundJobs>().SetThreaded(true);
        Host* host = world.CreateGameObject("host")->AddComponent<Host>();
        bool done = false;
        host->StartCoroutine(
            game::LoadTextureFromPath(world, file, [&](std::shared_ptr<engine::Texture>) { done = true; }));
        double worst = 0;
        while (!done) {
            auto f0 = std::chrono::steady_clock::now();
            world.Frame(0.016f);
            worst = std::max(worst, Seconds(f0));
        }
        longest += worst;
    }
    state.counters["stall_per_decode"] = longest / decode;
    std::filesystem::remove(file);
}
BENCHMARK(BM_LargePictureLoad)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
