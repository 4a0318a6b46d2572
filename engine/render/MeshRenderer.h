#pragma once
// A mesh drawn with a material at its object's transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter : public Component {
public:
    NB_TYPENAME(MeshFilter)
    std::shared_ptr<const MeshData> mesh;
};

class MeshRenderer : public Component {
public:
    NB_TYPENAME(MeshRenderer)
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool receiveShadows = true;
    // Per-object tint, multiplied with the material colour (leaves the shared material alone).
    Color instanceColor = Color::white();

    // World-space bounds of the mesh of this object's MeshFilter (empty box at the
    // position when there is none).
    void GetWorldBounds(Vector3& min, Vector3& max) const;
};

}  // namespace engine
