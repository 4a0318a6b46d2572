/*
 * Collects a glTF document in memory, as JSON arrays plus one byte buffer, and converts engine
 * axes to glTF axes as data comes in. The Add calls return the index of their entry, and entries
 * refer to one another by these indices, so a material comes before its mesh, a mesh before its
 * node and a node before its place as child or root. Entries are never removed or moved, which
 * keeps every index already handed out valid. Write changes none of this state; it assembles the
 * arrays into one document and saves it with the buffer.
 */
#include "tools/mapgen/GltfWriter.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/map/GltfAxes.h"

namespace mapgen {

using nlohmann::json;
namespace axes = engine::gltf_axes;

// Rounds to five decimals in double, so that 0.1f, which widens to 0.100000001..., is written as
// 0.1. A value such as -0.000001 rounds to -0.0, which compares equal to 0.0 and is replaced by
// it.
double Tidy(float v) {
    double d = std::round(static_cast<double>(v) * 1e5) / 1e5;
    return d == 0.0 ? 0.0 : d;  // no "-0"
}

int GltfWriter::AddMaterial(const std::string& name, engine::Color c, const std::string& texture) {
    // The first call under a name decides the material: a later call gets the same index back, and
    // its colour and texture are ignored.
    for (size_t i = 0; i < materialNames.size(); ++i)
        if (materialNames[i] == name) return static_cast<int>(i);
    json m = {{"name", name},
              {"pbrMetallicRoughness",
               {{"baseColorFactor", {Tidy(c.r), Tidy(c.g), Tidy(c.b), Tidy(c.a)}},
                {"metallicFactor", 0.0},
                {"roughnessFactor", 0.9}}}};
    if (c.a < 1.0f) m["alphaMode"] = "BLEND";
    if (!texture.empty()) {
        // Materials with the same picture share one image entry. The image's index serves as the
        // texture index too, because Write emits one texture per image in the same order.
        size_t image = 0;
        while (image < images.size() && images[image] != texture) ++image;
        if (image == images.size()) images.push_back(texture);
        m["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", image}};
    }
    materials.push_back(m);
    materialNames.push_back(name);
    return static_cast<int>(materialNames.size() - 1);
}

// Appends a block of bytes to the shared buffer and describes it as a buffer view. The start is
// padded to a multiple of four, since glTF wants float and integer data aligned: after three
// 16-bit indices (6 bytes) the next block starts at 8.
int GltfWriter::AddView(const void* data, size_t bytes, int target) {
    while (bin.size() % 4) bin.push_back(0);
    size_t offset = bin.size();
    bin.resize(offset + bytes);
    std::memcpy(bin.data() + offset, data, bytes);
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}, {"target", target}});
    return static_cast<int>(views.size() - 1);
}

int GltfWriter::AddMesh(const std::string& name, const engine::MeshData& mesh, int material) {
    const size_t n = mesh.positions.size();
    std::vector<float> pos, nrm, uv;
    pos.reserve(n * 3);
    // glTF requires the bounds of the positions. They are gathered after the conversion, because
    // mirroring x would otherwise swap the lowest and highest x.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const auto& p : mesh.positions) {
        engine::Vector3 g = axes::PointToGltf(p);
        const float c[3] = {g.x, g.y, g.z};
        for (int k = 0; k < 3; ++k) {
            pos.push_back(c[k]);
            lo[k] = std::fmin(lo[k], c[k]);
            hi[k] = std::fmax(hi[k], c[k]);
        }
    }
    for (const auto& v : mesh.normals) {
        engine::Vector3 g = axes::PointToGltf(v);
        nrm.insert(nrm.end(), {g.x, g.y, g.z});
    }
    for (const auto& t : mesh.uvs) {
        engine::Vector2 g = axes::UvToGltf(t);
        uv.insert(uv.end(), {g.x, g.y});
    }
    constexpr int kArray = 34962, kElements = 34963, kFloat = 5126, kUShort = 5123, kUInt = 5125;
    json attributes;
    int posView = AddView(pos.data(), pos.size() * 4, kArray);
    accessors.push_back({{"bufferView", posView},
                         {"componentType", kFloat},
                         {"count", n},
                         {"type", "VEC3"},
                         {"min", {Tidy(lo[0]), Tidy(lo[1]), Tidy(lo[2])}},
                         {"max", {Tidy(hi[0]), Tidy(hi[1]), Tidy(hi[2])}}});
    attributes["POSITION"] = accessors.size() - 1;
    // Normals, like the texture coordinates below, are written only when there is one per vertex.
    // All attributes of a primitive must have the same count, so a partial set is left out.
    if (nrm.size() == n * 3) {
        accessors.push_back({{"bufferView", AddView(nrm.data(), nrm.size() * 4, kArray)},
                             {"componentType", kFloat},
                             {"count", n},
                             {"type", "VEC3"}});
        attributes["NORMAL"] = accessors.size() - 1;
    }
    if (uv.size() == n * 2) {
        accessors.push_back({{"bufferView", AddView(uv.data(), uv.size() * 4, kArray)},
                             {"componentType", kFloat},
                             {"count", n},
                             {"type", "VEC2"}});
        attributes["TEXCOORD_0"] = accessors.size() - 1;
    }
    // Mirroring x turns the winding around: swap two corners of every triangle.
    std::vector<std::uint32_t> idx(mesh.indices);
    // Triangle (0, 1, 2) becomes (0, 2, 1), so its front still faces outward.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
    int view;
    int type;
    // Short indices halve the index data. With 65535 vertices the highest index is 65534, which
    // keeps clear of 65535, a value glTF reserves in 16-bit indices.
    if (n <= 65535) {
        std::vector<std::uint16_t> small(idx.begin(), idx.end());
        view = AddView(small.data(), small.size() * 2, kElements);
        type = kUShort;
    } else {
        view = AddView(idx.data(), idx.size() * 4, kElements);
        type = kUInt;
    }
    accessors.push_back(
        {{"bufferView", view}, {"componentType", type}, {"count", idx.size()}, {"type", "SCALAR"}});
    json prim = {{"attributes", attributes}, {"indices", accessors.size() - 1}, {"mode", 4}};
    // A negative material leaves the key out, and glTF then uses its default material.
    if (material >= 0) prim["material"] = material;
    meshes.push_back({{"name", name}, {"primitives", json::array({prim})}});
    return static_cast<int>(meshes.size() - 1);
}

int GltfWriter::AddNode(const NodeSpec& nodeDesc) {
    json node = {{"name", nodeDesc.name}};
    engine::Vector3 t = axes::PointToGltf(nodeDesc.position);
    if (t != engine::Vector3::zero()) node["translation"] = {Tidy(t.x), Tidy(t.y), Tidy(t.z)};
    engine::Quaternion r = axes::RotationToGltf(nodeDesc.rotation.normalized());
    // A turn is dropped when |w| is almost 1, which is less than about 0.16 degrees. The absolute
    // value matters because q and -q are the same rotation; the normalizing above makes w
    // comparable at all.
    if (std::fabs(r.w) < 0.999999f) node["rotation"] = {Tidy(r.x), Tidy(r.y), Tidy(r.z), Tidy(r.w)};
    if (nodeDesc.mesh >= 0) node["mesh"] = nodeDesc.mesh;
    if (!nodeDesc.extras.is_null()) node["extras"] = nodeDesc.extras;
    nodes.push_back(node);
    return static_cast<int>(nodes.size() - 1);
}

void GltfWriter::AddChild(int parent, int child) {
    // The first child creates the "children" array: push_back on the new null value turns it into
    // one. The parent must be an index that AddNode returned.
    nodes[static_cast<size_t>(parent)]["children"].push_back(child);
}

bool GltfWriter::Write(const std::string& dir, const std::string& stem, std::string& error,
                       size_t& bytesWritten) const {
    json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "nextbots mapgen"}};
    doc["scene"] = 0;
    json scene = {{"name", sceneName}, {"nodes", roots}};
    if (!sceneExtras.is_null()) scene["extras"] = sceneExtras;
    doc["scenes"] = json::array({scene});
    doc["nodes"] = nodes;
    doc["meshes"] = meshes;
    doc["materials"] = materials;
    if (!images.empty()) {
        json imageList = json::array(), textureList = json::array();
        for (size_t i = 0; i < images.size(); ++i) {
            imageList.push_back({{"uri", images[i]}});
            // Texture i shows image i, which AddMaterial relies on; all of them share the one
            // sampler.
            textureList.push_back({{"source", i}, {"sampler", 0}});
        }
        doc["images"] = imageList;
        doc["textures"] = textureList;
        // 10497: repeat; 9729/9987: linear, with mipmaps.
        doc["samplers"] =
            json::array({{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 10497}, {"wrapT", 10497}}});
    }
    doc["accessors"] = accessors;
    doc["bufferViews"] = views;
    // The uri is relative to the .gltf file, so the two files have to stay side by side.
    doc["buffers"] = json::array({{{"uri", stem + ".bin"}, {"byteLength", bin.size()}}});

    std::filesystem::create_directories(dir);
    std::string text = doc.dump(1);
    text += '\n';
    // Binary mode keeps line ends the same on every platform, so the size of the text is also its
    // size on disk.
    std::ofstream g(dir + "/" + stem + ".gltf", std::ios::binary);
    std::ofstream b(dir + "/" + stem + ".bin", std::ios::binary);
    if (!g || !b) {
        error = "cannot write into " + dir;
        return false;
    }
    g.write(text.data(), static_cast<std::streamsize>(text.size()));
    b.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    if (!g || !b) {
        error = "writing " + stem + " failed";
        return false;
    }
    bytesWritten = text.size() + bin.size();
    return true;
}

}  // namespace mapgen
