// The glTF map reader and the map loader behind it on arbitrary bytes, written as a map file
// beside copies of the shipped maps' buffers (so the shipped maps load whole as seeds). A
// bad map is refused with one error and no objects; a good one loads and bakes, bounded.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/World.h"
#include "engine/map/MapLoader.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("nb-fuzz-map-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(NB_CONTENT_DIR) / "maps", ec))
            if (e.path().extension() == ".bin")
                fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing, ec);
        return dir;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const fs::path file = Folder() / (binary ? "fuzz.glb" : "fuzz.gltf");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::WorldOptions options;
    options.echoLogToStderr = false;
    engine::World world(options);
    engine::WorldScope scope(world);
    engine::MapLoadResult result;
    engine::GameObject* root = engine::MapLoader::Load(world, file.string(), result);
    if (!root && result.errors.empty()) std::abort();  // a refusal always says why
    return 0;
}
