#pragma once
// Per-World memory of the renderer between frames: pictures loaded from material paths
// (a missing file is reported once) and the bounds of each mesh.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class World;

class RenderCache {
public:
    explicit RenderCache(World& world) : owner(world) {}

    // nullptr when the picture cannot be loaded (logged the first time only).
    std::shared_ptr<Texture> TextureAt(const std::string& path);

    struct Sphere {
        Vector3 center;
        float radius = 0;
    };
    Sphere LocalBounds(const std::shared_ptr<const MeshData>& mesh);
    // Forgets bounds of meshes nobody holds any more.
    void Prune();

private:
    World& owner;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    struct Bounds {
        std::weak_ptr<const MeshData> mesh;
        Sphere sphere;
    };
    std::unordered_map<const MeshData*, Bounds> bounds;
};

}  // namespace engine
