#pragma once
// A map file read and checked, in engine axes, before any scene object exists: the loader
// builds objects from it only once the whole file has proved sound.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/map/MapLoader.h"

namespace engine {

enum class MapColliderKind { Default, Mesh, Box, None };

struct MapMaterialDoc {
    std::string name;
    std::optional<Color> color;  // base colour factor
    std::string texturePath;     // resolved inside the map's folder; empty for none
    bool transparent = false;
};

struct MapPrimitiveDoc {
    std::shared_ptr<const MeshData> mesh;
    int material = -1;  // index into MapDocument::materials, or -1
};

struct MapMeshDoc {
    std::vector<MapPrimitiveDoc> primitives;
};

struct MapNodeDoc {
    std::string name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    std::vector<int> children;
    int mesh = -1;

    std::string tag;  // empty: untagged
    int layer = 0;
    MapColliderKind collider = MapColliderKind::Default;
    bool trigger = false;
    bool walkable = true;
    bool nav = true;
    std::optional<Vector3> boxSize, boxCenter;  // node space, engine axes
    std::optional<NavOffMeshLink> navLink;      // world space, engine axes
    std::optional<Color> color;
    std::string texturePath;
};

struct MapDocument {
    std::string name;
    std::vector<MapNodeDoc> nodes;
    std::vector<int> roots;  // the scene's root nodes, in order
    std::vector<MapMeshDoc> meshes;
    std::vector<MapMaterialDoc> materials;
    MapSettings settings;
    std::vector<std::string> warnings;
};

// Reads and checks `path`; false with `error` set on the first fatal problem.
bool ReadMapDocument(const std::string& path, MapDocument& doc, std::string& error);

}  // namespace engine
