/*
 * Builds solid shapes by appending flat polygons to a MeshData that the caller owns. Boxes and
 * ramps work out their corners from a centre and half sizes and hand each face to AddFace, the one
 * place that writes vertices, texture coordinates and indices. Stairs and ladders are made purely
 * of boxes. Since everything is appended, one mesh can collect many shapes.
 */
#include "tools/mapgen/MeshBuild.h"

#include <cmath>

namespace mapgen {

namespace {

// One flat polygon (3 or 4 corners) facing `normal`; the corner order is fixed up so that
// the front is clockwise whichever way the caller listed them.
void AddFace(MeshData& mesh, const Vector3* corners, int count, Vector3 normal) {
    // Each face gets its own vertices, so neighbouring faces keep separate normals and the edges
    // stay hard; a box adds 24 vertices and 36 indices.
    Vector3 n = normal.normalized();
    // Texture axes in the face's plane: horizontal faces use world x/z, others run along
    // the face horizontally and up.
    Vector3 u, v;
    // A 45 degree slope has n.y of about 0.707 and still counts as horizontal. Below the limit n
    // is far enough from vertical for the cross product with up to have a usable length.
    if (std::fabs(n.y) > 0.7f) {
        u = Vector3::right();
        v = Vector3::forward();
    } else {
        u = Vector3::Cross(Vector3::up(), n).normalized();
        v = Vector3::Cross(n, u).normalized();
        if (v.y < 0) v = -v;
    }
    // Taken before the corners are pushed, so the indices point at this face's vertices even when
    // the mesh already holds others.
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int i = 0; i < count; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(n);
        // Projected from the position itself rather than from the face's first corner, so the
        // picture runs on across adjoining coplanar faces. A floor corner at x = 3 gets 3 / 2 =
        // 1.5.
        mesh.uvs.push_back(
            {Vector3::Dot(corners[i], u) / kUvMetres, Vector3::Dot(corners[i], v) / kUvMetres});
    }
    Vector3 face = Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]);
    bool flip = Vector3::Dot(face, n) < 0;
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh.indices.push_back(base + a);
        mesh.indices.push_back(base + (flip ? c : b));
        mesh.indices.push_back(base + (flip ? b : c));
    };
    tri(0, 1, 2);
    if (count == 4) tri(0, 2, 3);
}

}  // namespace

void AddBox(MeshData& mesh, Vector3 c, Vector3 size, Quaternion r) {
    Vector3 h = size * 0.5f;
    auto P = [&](float x, float y, float z) { return c + r * Vector3{x * h.x, y * h.y, z * h.z}; };
    struct Face {
        Vector3 n;
        Vector3 k[4];
    };
    const Face faces[6] = {
        {{1, 0, 0}, {P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1)}},
        {{-1, 0, 0}, {P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1)}},
        {{0, 1, 0}, {P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1)}},
        {{0, -1, 0}, {P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1)}},
        {{0, 0, 1}, {P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1)}},
        {{0, 0, -1}, {P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1)}},
    };
    // A flat or negative box adds nothing. AddLadderLook can reach this: a width of 0.1 asks for
    // rungs 0.1 - 0.12 = -0.02 wide, and only the rails appear.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return;
    for (const Face& f : faces) AddFace(mesh, f.k, 4, r * f.n);
}

void AddRamp(MeshData& mesh, Vector3 c, Vector3 s) {
    Vector3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) { return c + Vector3{x * h.x, y * h.y, z * h.z}; };
    const Vector3 bottom[4] = {P(-1, -1, -1), P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1)};
    AddFace(mesh, bottom, 4, {0, -1, 0});
    const Vector3 back[4] = {P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), P(1, -1, 1)};
    AddFace(mesh, back, 4, {0, 0, 1});
    const Vector3 slope[4] = {P(-1, -1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, -1, -1)};
    // At right angles to the slope's direction (0, s.y, s.z), as s.z * s.y - s.y * s.z = 0.
    // AddFace normalises it. The -z end has no height, so no front face is needed.
    AddFace(mesh, slope, 4, Vector3{0, s.z, -s.y});
    const Vector3 left[3] = {P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1)};
    AddFace(mesh, left, 3, {-1, 0, 0});
    const Vector3 right[3] = {P(1, -1, -1), P(1, -1, 1), P(1, 1, 1)};
    AddFace(mesh, right, 3, {1, 0, 0});
}

void AddStairs(MeshData& mesh, int steps, float rise, float run, float width) {
    for (int i = 0; i < steps; ++i) {
        // Each step is a full column from the floor. With rise 0.2 and run 0.3 the third one is
        // 0.6 high and centred at y = 0.3, z = 0.75.
        float top = (i + 1) * rise;
        AddBox(mesh, {0, top * 0.5f, (i + 0.5f) * run}, {width, top, run});
    }
}

void AddLadderLook(MeshData& mesh, float width, float height) {
    const float rail = 0.06f, depth = 0.06f;
    for (float side : {-1.0f, 1.0f})
        AddBox(mesh, {side * (width * 0.5f - rail * 0.5f), height * 0.5f, -depth * 0.5f},
               {rail, height, depth});
    // Rungs stop short of the top: a height of 3 gives nine, from 0.3 to 2.7. At 0.04 deep they
    // sit inside the 0.06 deep rails.
    for (float y = 0.3f; y < height - 0.05f; y += 0.3f)
        AddBox(mesh, {0, y, -depth * 0.5f}, {width - rail * 2, 0.04f, 0.04f});
}

}  // namespace mapgen
