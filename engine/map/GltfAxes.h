#pragma once
// glTF is right-handed (+y up, +z forward, -x right) with counter-clockwise front faces; the
// engine is left-handed (x right) with clockwise front faces. Mirroring x maps one onto the
// other; triangles then swap two corners so that their front stays the front, and texture
// rows flip because glTF counts v from the top. The map loader and the map generator both
// convert through these functions, so a map written and read back is unchanged.
#include "engine/core/Math.h"

namespace engine::gltf_axes {

inline Vector3 PointToEngine(Vector3 p) {
    return {-p.x, p.y, p.z};
}
inline Vector3 PointToGltf(Vector3 p) {
    return {-p.x, p.y, p.z};
}
inline Quaternion RotationToEngine(Quaternion q) {
    return {q.x, -q.y, -q.z, q.w};
}
inline Quaternion RotationToGltf(Quaternion q) {
    return {q.x, -q.y, -q.z, q.w};
}
inline Vector2 UvToEngine(Vector2 uv) {
    return {uv.x, 1.0f - uv.y};
}
inline Vector2 UvToGltf(Vector2 uv) {
    return {uv.x, 1.0f - uv.y};
}

}  // namespace engine::gltf_axes
