#pragma once
// Collects a map's nodes, meshes and materials (engine axes) and writes them as a glTF 2.0
// file plus one binary buffer beside it (<name>.gltf, <name>.bin).
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace mapgen {

struct NodeSpec {
    std::string name;
    engine::Vector3 position;
    engine::Quaternion rotation;
    int mesh = -1;
    nlohmann::json extras;  // null: none
};

class GltfWriter {
public:
    // Same name: same material. `texture` (a path inside the map's folder, or empty) is drawn
    // times the colour, repeating along the meshes' texture coordinates.
    int AddMaterial(const std::string& name, engine::Color color, const std::string& texture = {});
    int AddMesh(const std::string& name, const engine::MeshData& mesh, int material);
    int AddNode(const NodeSpec& node);
    void AddChild(int parent, int child);
    void AddRoot(int node) { roots.push_back(node); }
    void SetScene(const std::string& name, nlohmann::json extras) {
        sceneName = name;
        sceneExtras = std::move(extras);
    }
    // Writes `<dir>/<stem>.gltf` and `<dir>/<stem>.bin`; false with `error` set on failure.
    bool Write(const std::string& dir, const std::string& stem, std::string& error,
               size_t& bytesWritten) const;

private:
    int AddView(const void* data, size_t bytes, int target);
    nlohmann::json materials = nlohmann::json::array();
    std::vector<std::string> images;  // one glTF image and texture per picture
    nlohmann::json meshes = nlohmann::json::array();
    nlohmann::json nodes = nlohmann::json::array();
    nlohmann::json accessors = nlohmann::json::array();
    nlohmann::json views = nlohmann::json::array();
    std::vector<unsigned char> bin;
    std::vector<std::string> materialNames;
    std::vector<int> roots;
    std::string sceneName;
    nlohmann::json sceneExtras;
};

// Rounds for the file: keeps it readable and the same from run to run.
double Tidy(float v);

}  // namespace mapgen
