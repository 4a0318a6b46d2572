// Renders the menu pictures of the shipped maps: each map loaded as the game loads it, seen from
// high above at a slant, drawn by the game's renderer into a window, read back and written as
// "<map>.png" with a blurred twin "<map>_blur.png" for the loading screen.
//
//   gen_map_pictures CONTENT_DIR OUT_DIR      (needs a display: run it under Xvfb)
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;

// A box blur run three times, close to a Gaussian, on RGB rows.
std::vector<unsigned char> Blur(const std::vector<unsigned char>& rgb, int w, int h, int radius) {
    std::vector<float> a(rgb.begin(), rgb.end()), b(a.size());
    auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int line = 0; line < lines; ++line)
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < n; ++i) {
                    float sum = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        const int j = std::clamp(i + k, 0, n - 1);
                        const int x = horizontal ? j : line, y = horizontal ? line : j;
                        sum += src[static_cast<size_t>((y * w + x) * 3 + c)];
                    }
                    const int x = horizontal ? i : line, y = horizontal ? line : i;
                    dst[static_cast<size_t>((y * w + x) * 3 + c)] = sum / static_cast<float>(2 * radius + 1);
                }
    };
    for (int i = 0; i < 3; ++i) {
        pass(a, b, true);
        pass(b, a, false);
    }
    std::vector<unsigned char> out(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        out[i] = static_cast<unsigned char>(std::clamp(a[i] + 0.5f, 0.0f, 255.0f));
    return out;
}

bool Render(const std::string& contentDir, const std::string& map, const std::string& outDir) {
    engine::WorldOptions o;
    o.headless = false;
    o.echoLogToStderr = true;
    engine::World world(o);
    engine::WorldScope scope(world);
    engine::Display& display = world.Service<engine::Display>();
    engine::DisplayOptions d;
    d.width = kWidth;
    d.height = kHeight;
    d.vsync = false;
    d.resizable = false;
    if (!display.Open(d) || !display.IsReal()) {
        std::fprintf(stderr, "gen_map_pictures: no window (run it under Xvfb)\n");
        return false;
    }
    engine::MapLoadResult result;
    engine::MapLoadOptions options;
    options.bakeNavMesh = false;
    if (!engine::MapLoader::Load(world, contentDir + "/maps/" + map + ".gltf", result, options)) return false;
    // Fog would wash the far side out; the picture shows the whole map.
    world.Service<engine::RenderSettings>().fog = false;

    engine::Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const engine::NavBakeSource& s : result.bakeSources)
        for (const engine::Vector3& v : s.vertices) {
            lo = engine::Vector3::Min(lo, v);
            hi = engine::Vector3::Max(hi, v);
        }
    const engine::Vector3 centre = (lo + hi) * 0.5f;
    const float span = std::max(hi.x - lo.x, hi.z - lo.z);

    engine::GameObject* sun = world.CreateGameObject("Sun");
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Directional;
    sun->transform().SetRotation(engine::Quaternion::Euler(55, -30, 0));

    engine::GameObject* eye = world.CreateGameObject("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->farClipPlane = 2000.0f;
    // Seen from the south, 60 degrees down, far enough back to hold the whole map.
    const float pitch = 60.0f, distance = span * 1.05f;
    const float rad = pitch * 3.14159265f / 180.0f;
    eye->transform().SetPosition(centre +
                                 engine::Vector3{0, std::sin(rad) * distance, -std::cos(rad) * distance});
    eye->transform().SetRotation(engine::Quaternion::Euler(pitch, 0, 0));

    world.RunFrames(3);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!display.ReadPixels(rgba, w, h)) return false;
    std::vector<unsigned char> rgb(static_cast<size_t>(w * h * 3));
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[static_cast<size_t>(i * 3 + c)] = rgba[static_cast<size_t>(i * 4 + c)];
    const std::string plain = outDir + "/" + map + ".png", blurred = outDir + "/" + map + "_blur.png";
    std::vector<unsigned char> soft = Blur(rgb, w, h, 6);
    if (!stbi_write_png(plain.c_str(), w, h, 3, rgb.data(), w * 3) ||
        !stbi_write_png(blurred.c_str(), w, h, 3, soft.data(), w * 3)) {
        std::fprintf(stderr, "gen_map_pictures: cannot write into %s\n", outDir.c_str());
        return false;
    }
    std::printf("%s: %dx%d\n", plain.c_str(), w, h);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_map_pictures CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    std::filesystem::create_directories(argv[2]);
    // Every map shipped in the content folder.
    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(argv[1]) + "/maps"))
        if (entry.path().extension() == ".gltf") maps.push_back(entry.path().stem().string());
    std::sort(maps.begin(), maps.end());
    for (const std::string& map : maps)
        if (!Render(argv[1], map, argv[2])) return 1;
    return 0;
}
