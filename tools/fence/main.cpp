// fence --map maps/Yard.gltf --start X,Y,Z [--yaw DEG] [--distance D] [--height H] [--count N]
//
// Loads the map, stands a FenceSpawner at the start point facing the yaw, runs it, and prints
// one JSON line per fence: {"position": [x, y, z], "yaw": deg}. Places without ground within
// 100 units below are skipped, as the spawner skips them.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "game/world/FenceSpawner.h"

namespace {

// Turns command line options into a fence layout: it reads them, loads the map, lets a spawner
// place fences from the start point, and prints each one as a JSON line. Options are checked in
// full before the world is created. The exit code is 2 for bad arguments, 1 when the map fails to
// load and 0 otherwise, even if no fence was placed.
int Usage() {
    std::fprintf(
        stderr,
        "usage: fence --map FILE --start X,Y,Z [--yaw DEG] [--distance D] [--height H] [--count N]\n");
    return 2;
}

// Accepts text only if all of it is one finite number: "2.5x", an empty string, "nan" and values
// too large for a float fail. out is overwritten even on failure.
bool ParseFloat(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && std::isfinite(out);
}

bool ParseVector(const std::string& text, engine::Vector3& out) {
    float v[3];
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = text.find(',', from);
        // The first two parts must end in a comma and the third must not contain one, so both
        // "1,2" and "1,2,3,4" are refused.
        if ((i < 2) != (comma != std::string::npos)) return false;
        std::string part = text.substr(from, i < 2 ? comma - from : std::string::npos);
        if (!ParseFloat(part.c_str(), v[i])) return false;
        from = comma + 1;
    }
    // Reached only when all three parts parsed, so a failure leaves out unchanged.
    out = {v[0], v[1], v[2]};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string map;
    engine::Vector3 start{};
    bool haveStart = false;
    // count is a float so that it can share ParseFloat; the option check admits only whole numbers
    // from 0 to 10000, which makes the later cast to int exact.
    float yaw = 0.0f, distance = 2.0f, height = 0.0f, count = 10.0f;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Each option takes a value, so a name in last place is an error, whichever name it is.
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        bool ok = true;
        if (arg == "--map")
            map = value;
        else if (arg == "--start")
            ok = haveStart = ParseVector(value, start);
        else if (arg == "--yaw")
            ok = ParseFloat(value, yaw);
        else if (arg == "--distance")
            ok = ParseFloat(value, distance);
        else if (arg == "--height")
            ok = ParseFloat(value, height);
        else if (arg == "--count")
            ok = ParseFloat(value, count) && count >= 0 && count <= 10000 && count == std::floor(count);
        else
            return Usage();
        if (!ok) {
            std::fprintf(stderr, "fence: bad value for %s: %s\n", arg.c_str(), value);
            return 2;
        }
    }
    if (map.empty() || !haveStart) return Usage();

    engine::World world;
    // Declared after the world, so it is destroyed before it.
    engine::WorldScope scope(world);
    engine::MapLoadResult result;
    engine::MapLoadOptions options;
    options.bakeNavMesh = false;
    options.applyRenderSettings = false;
    if (!engine::MapLoader::Load(world, map, result, options)) return 1;  // the loader logged why

    engine::GameObject* object = world.CreateGameObject("Fences");
    object->transform().SetPositionAndRotation(start, engine::Quaternion::Euler(0, yaw, 0));
    auto* spawner = object->AddComponent<game::FenceSpawner>();
    spawner->fencesDistance = distance;
    spawner->fencesHeight = height;
    spawner->fencesCount = static_cast<int>(count);
    // The prefab's builder adds nothing, because only the position and heading of each fence are
    // read.
    spawner->fence = engine::Prefab{"Fence", [](engine::GameObject&) {}};
    world.RunFrames(1);  // the map's colliders wake
    spawner->SpawnFences();

    // The spawned fences are found as children of the spawner's object.
    for (engine::Transform* t : object->transform().children()) {
        const engine::Vector3 p = t->position();
        const engine::Vector3 f = t->forward();
        // Yaw is measured from +z towards +x and lies between -180 and 180: a forward of (1, 0, 0)
        // prints 90, and (-1, 0, 0) prints -90 rather than 270.
        const float deg = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
        std::printf("{\"position\": [%.3f, %.3f, %.3f], \"yaw\": %.2f}\n", p.x, p.y, p.z, deg);
    }
    return 0;
}
