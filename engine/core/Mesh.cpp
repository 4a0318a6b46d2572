#include "engine/core/Mesh.h"

namespace engine {

Vector3 MeshData::boundsMin() const {
    if (positions.empty()) return Vector3::zero();
    Vector3 m = positions.front();
    for (const Vector3& p : positions) m = Vector3::Min(m, p);
    return m;
}

Vector3 MeshData::boundsMax() const {
    if (positions.empty()) return Vector3::zero();
    Vector3 m = positions.front();
    for (const Vector3& p : positions) m = Vector3::Max(m, p);
    return m;
}

void MeshData::RecalculateNormals() {
    // Area-weighted sum of the face normals at each vertex; clockwise winding seen from the
    // front gives Cross(b - a, c - a) pointing out of the front in this left-handed frame.
    normals.assign(positions.size(), Vector3::zero());
    std::size_t n = positions.size();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& v : normals) v = v.normalized();
}

namespace {

// Appends one face centred at `centre` with outward normal `normal`; `up` is the face's up as
// seen from outside, and its half extents along right and up are `halfRight` and `halfUp`.
void AddFace(MeshData& mesh, Vector3 centre, Vector3 normal, Vector3 up, float halfRight, float halfUp) {
    // Seen from outside we look along -normal, so right = Cross(up, -normal).
    Vector3 right = Vector3::Cross(up, -normal);
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    const Vector3 corners[4] = {
        centre - right * halfRight - up * halfUp,  // bottom left
        centre - right * halfRight + up * halfUp,  // top left
        centre + right * halfRight + up * halfUp,  // top right
        centre + right * halfRight - up * halfUp,  // bottom right
    };
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uvs[i]);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

}  // namespace

std::shared_ptr<MeshData> MeshData::Box(Vector3 size) {
    auto mesh = std::make_shared<MeshData>();
    Vector3 h = size * 0.5f;
    AddFace(*mesh, {0, 0, -h.z}, Vector3::back(), Vector3::up(), h.x, h.y);
    AddFace(*mesh, {0, 0, h.z}, Vector3::forward(), Vector3::up(), h.x, h.y);
    AddFace(*mesh, {-h.x, 0, 0}, Vector3::left(), Vector3::up(), h.z, h.y);
    AddFace(*mesh, {h.x, 0, 0}, Vector3::right(), Vector3::up(), h.z, h.y);
    AddFace(*mesh, {0, h.y, 0}, Vector3::up(), Vector3::forward(), h.x, h.z);
    AddFace(*mesh, {0, -h.y, 0}, Vector3::down(), Vector3::back(), h.x, h.z);
    return mesh;
}

std::shared_ptr<MeshData> MeshData::Quad(float width, float height) {
    auto mesh = std::make_shared<MeshData>();
    AddFace(*mesh, Vector3::zero(), Vector3::back(), Vector3::up(), width * 0.5f, height * 0.5f);
    return mesh;
}

}  // namespace engine
