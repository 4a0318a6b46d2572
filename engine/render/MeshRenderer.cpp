/*
 * Computes a renderer's world-space box from its mesh's local box, or a single point at its
 * position when there is no mesh to measure.
 */
#include "engine/render/MeshRenderer.h"

#include <cfloat>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::GetWorldBounds(Vector3& min, Vector3& max) const {
    const Transform& t = transform();
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->positions.empty()) {
        min = max = t.position();
        return;
    }
    const Vector3 lo = filter->mesh->boundsMin(), hi = filter->mesh->boundsMax();
    // Starts inside out so that the first corner replaces both ends.
    min = {FLT_MAX, FLT_MAX, FLT_MAX};
    max = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // Bits of `i` choose each corner, so 5 is (hi.x, lo.y, hi.z). All eight are needed because
    // rotation can make any of them extreme.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 w = t.TransformPoint(corner);
        min = Vector3::Min(min, w);
        max = Vector3::Max(max, w);
    }
}

}  // namespace engine
