#pragma once
// Small hand-made glTF files for the loader tests: a model described in JSON, with its
// binary buffer written next to it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace maptest {

inline std::string TestDir(const std::string& name) {
    std::string dir = std::string(NB_BINARY_DIR) + "/map_test_files/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteFile(const std::string& path, const std::string& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A 10 x 10 m floor quad at y = 0, facing up (glTF axes, counter-clockwise from above),
// as node 0 under the scene, plus whatever the test adds to `gltf`.
struct FloorModel {
    nlohmann::json gltf;
    std::vector<unsigned char> bin;

    FloorModel() {
        const float pos[] = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
        const std::uint16_t idx[] = {0, 2, 1, 0, 3, 2};  // counter-clockwise seen from +y (glTF)
        bin.resize(sizeof(pos) + sizeof(idx));
        std::memcpy(bin.data(), pos, sizeof(pos));
        std::memcpy(bin.data() + sizeof(pos), idx, sizeof(idx));
        gltf = {
            {"asset", {{"version", "2.0"}}},
            {"scene", 0},
            {"scenes", {{{"name", "Test"}, {"nodes", {0}}}}},
            {"nodes", {{{"name", "Floor"}, {"mesh", 0}, {"extras", {{"tag", "Wood"}}}}}},
            {"meshes",
             {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
            {"materials", {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}}},
            {"accessors",
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", 4},
               {"type", "VEC3"},
               {"min", {-5, 0, -5}},
               {"max", {5, 0, 5}}},
              {{"bufferView", 1}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}}}},
            {"bufferViews",
             {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", sizeof(pos)}},
              {{"buffer", 0}, {"byteOffset", sizeof(pos)}, {"byteLength", sizeof(idx)}}}},
            {"buffers", {{{"uri", "test.bin"}, {"byteLength", bin.size()}}}},
        };
    }
    int AddNode(nlohmann::json node, int parent = -1) {
        gltf["nodes"].push_back(std::move(node));
        int i = static_cast<int>(gltf["nodes"].size() - 1);
        if (parent < 0)
            gltf["scenes"][0]["nodes"].push_back(i);
        else
            gltf["nodes"][parent]["children"].push_back(i);
        return i;
    }
    // Text put in place of the JSON string "@RAW@" when written (what JSON values cannot
    // hold, such as nesting thousands deep).
    std::string raw;
    std::string Write(const std::string& dir) const {
        std::string text = gltf.dump(1);
        if (auto at = text.find("\"@RAW@\""); at != std::string::npos) text.replace(at, 7, raw);
        WriteFile(dir + "/test.gltf", text);
        WriteFile(dir + "/test.bin", std::string(bin.begin(), bin.end()));
        return dir + "/test.gltf";
    }
};

}  // namespace maptest
