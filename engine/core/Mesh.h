#pragma once
// Triangle geometry shared by the renderer (MeshFilter), physics (MeshCollider) and the
// navigation bake. Immutable once built: hold it by std::shared_ptr<const MeshData>.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty, or one per position
    std::vector<Vector2> uvs;      // empty, or one per position
    std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from the front

    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
    // Fills `normals` from the triangles (flat per face where vertices are not shared).
    void RecalculateNormals();
    static std::shared_ptr<MeshData> Box(Vector3 size);        // centred on the origin
    static std::shared_ptr<MeshData> Quad(float width, float height);  // facing -z, in the xy plane
};

}  // namespace engine
