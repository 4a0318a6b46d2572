/*
 * Remembers textures by path and a bounding sphere per mesh, so later lookups reuse them. Textures
 * stay as long as the cache, while bounds hold their mesh weakly until Prune drops the expired
 * ones.
 */
#include "engine/render/RenderCache.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

std::shared_ptr<Texture> RenderCache::TextureAt(const std::string& path) {
    auto it = textures.find(path);
    if (it != textures.end()) return it->second;
    auto t = Texture::Load(path, &owner.log());
    textures.emplace(path, t);  // a failure is kept too, so it is logged once
    return t;
}

RenderCache::Sphere RenderCache::LocalBounds(const std::shared_ptr<const MeshData>& mesh) {
    auto it = bounds.find(mesh.get());
    // A new mesh can reuse a freed mesh's address, so a hit also needs the same shared ownership.
    if (it != bounds.end() && !it->second.mesh.owner_before(mesh) && !mesh.owner_before(it->second.mesh))
        return it->second.sphere;
    Sphere s;
    if (!mesh->positions.empty()) {
        Vector3 lo = mesh->positions[0], hi = lo;
        for (const Vector3& p : mesh->positions) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        s.center = (lo + hi) * 0.5f;
        // Half the box diagonal: a 2x4x4 box gives radius 3.
        s.radius = (hi - lo).magnitude() * 0.5f;
    }
    bounds[mesh.get()] = {mesh, s};
    return s;
}

void RenderCache::Prune() {
    std::erase_if(bounds, [](const auto& kv) { return kv.second.mesh.expired(); });
}

}  // namespace engine
