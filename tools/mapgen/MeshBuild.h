#pragma once
// Solid shapes for the map generator, in engine axes (clockwise front faces). Texture
// coordinates run one unit per `uvMetres` metres of surface, so a picture tiles at the same
// scale on every wall and floor.
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace mapgen {

using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;

inline constexpr float kUvMetres = 2.0f;

// A box of `size` centred at `center`, turned by `rotation` about that centre.
void AddBox(MeshData& mesh, Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());
// A wedge filling the box of `size` around `center`: its top slopes up from the -z end (height
// 0) to the +z end (full height).
void AddRamp(MeshData& mesh, Vector3 center, Vector3 size);
// `steps` solid steps from the origin along +z, each `rise` higher and `run` deeper, `width`
// wide (x), every step standing on the floor at y = 0.
void AddStairs(MeshData& mesh, int steps, float rise, float run, float width);
// A ladder's look: two rails and rungs, `width` wide and `height` tall, its back at z = 0
// and its front toward -z.
void AddLadderLook(MeshData& mesh, float width, float height);

}  // namespace mapgen
