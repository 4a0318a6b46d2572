// Reads a glTF map into a MapDocument, checking everything the loader will rely on.
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include "engine/core/FileRead.h"
#include "engine/nav/NavBake.h"

#include "engine/map/GltfAxes.h"
#include "engine/map/MapDocument.h"

namespace engine {

namespace fs = std::filesystem;
namespace axes = gltf_axes;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 256u << 20;  // far beyond any map we ship
// Limits the recursion of ReadNode. The roots count as depth 0.
constexpr int kMaxDepth = 64;

// File access for tinygltf, kept inside the map's folder: a buffer or image URI cannot reach
// anywhere else on the device.
struct Sandbox {
    // Must be a canonical path: Inside compares it with the resolved file as text.
    fs::path root;
};

// Resolves links and ".." as far as the path exists, then looks at the way from the root to the
// result. With the root /maps/a, "/maps/a/tex/../b.bin" gives "b.bin" and is accepted, while
// "/maps/c.bin" gives "../c.bin" and is refused. Callers go on with the resolved path, the one
// that was checked.
bool Inside(const Sandbox& box, const std::string& file, fs::path& resolved) {
    std::error_code ec;
    resolved = fs::weakly_canonical(fs::path(file), ec);
    if (ec) return false;
    auto rel = resolved.lexically_relative(box.root);
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

bool SandboxExists(const std::string& file, void* user) {
    fs::path p;
    std::error_code ec;
    return Inside(*static_cast<Sandbox*>(user), file, p) && fs::is_regular_file(p, ec);
}

// Returns the name as it is, so no "~" or environment variable in a URI is expanded.
std::string SandboxExpand(const std::string& file, void*) {
    return file;
}

bool SandboxRead(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    fs::path p;
    if (!Inside(*static_cast<Sandbox*>(user), file, p)) {
        if (err) *err += "refusing to read '" + file + "' outside the map's folder\n";
        return false;
    }
    std::error_code ec;
    auto size = fs::file_size(p, ec);
    // The size is tested before the resize, so a huge file is refused without memory being taken
    // for it.
    if (ec || size > kMaxFileBytes) {
        if (err) *err += "cannot read '" + file + "'\n";
        return false;
    }
    std::ifstream in(p, std::ios::binary);
    out->resize(static_cast<size_t>(size));
    // An empty file skips the read and succeeds with an empty buffer.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
        if (err) *err += "cannot read '" + file + "'\n";
        return false;
    }
    return true;
}

bool SandboxWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "maps are read only\n";
    return false;
}

// Pictures are loaded by the renderer from their path; the reader only keeps the URI.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Reports success without decoding, so that the parser accepts the image entry and goes on.
    return true;
}

bool Finite(double v) {
    return std::isfinite(v);
}

// The JSON text handed to the glTF parser is checked first: the parser recurses once per
// nesting level, so a file nested thousands deep would overflow the stack inside it.
constexpr std::size_t kMaxJsonBytes = 64u << 20;
constexpr int kMaxJsonDepth = 128;

// Not a syntax check: it follows just strings and brackets, and leaves malformed text to the
// parser. Brackets inside strings do not count, so {"a": "[["} has depth 1.
bool CheckJsonText(std::string_view json, std::string& error) {
    // The comma expression first fills in the error and then yields false as the result.
    if (json.size() > kMaxJsonBytes)
        return error = "its JSON is larger than " + std::to_string(kMaxJsonBytes >> 20) + " MB", false;
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        // The character after a backslash is skipped, so an escaped quote does not end the string
        // and a bracket after it is still text.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth)
                return error = "its JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                       false;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return true;
}

// The JSON chunk of a binary glTF (.glb), or the whole text of a .gltf.
bool JsonOf(const std::vector<unsigned char>& bytes, bool binary, std::string_view& json,
            std::string& error) {
    if (!binary) {
        // The view points into bytes, here and in the binary case, so bytes must outlive it and
        // stay unchanged.
        json = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    // Builds the number byte by byte in little-endian order, whatever the machine's own order and
    // the alignment. The caller must know that four bytes are there.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    };
    // The file header takes 12 bytes, then come the chunk length at 12, the chunk type at 16 and
    // the chunk's content from 20. The size test stands first, so the later reads stay within the
    // buffer.
    if (bytes.size() < 20 || std::memcmp(bytes.data(), "glTF", 4) != 0 || u32(16) != 0x4E4F534Au)
        return error = "it is not a valid glTF file (no binary header with a JSON chunk)", false;
    const std::uint32_t length = u32(12);
    // Compared by subtraction, which cannot wrap because the size is at least 20 here; adding 20
    // to a length near the 32-bit limit could.
    if (length > bytes.size() - 20)
        return error = "it is not a valid glTF file (the JSON chunk is cut short)", false;
    json = std::string_view(reinterpret_cast<const char*>(bytes.data()) + 20, length);
    return true;
}

// A number from the file as a float, or nothing when it is not finite as a float (1e300 is a
// finite double but not a float).
bool ToFloat(double v, float& out) {
    // The range is tested before the cast, because converting a double that a float cannot hold is
    // undefined.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

// Takes an HTML colour string or an array of three or four numbers. Alpha is 1 when left out: [1,
// 0.5, 0] gives (1, 0.5, 0, 1). Anything else, including the null value of a missing key, gives
// nothing.
std::optional<Color> ParseColor(const tinygltf::Value& v) {
    if (v.IsString()) return Color::ParseHtml(v.Get<std::string>());
    if (v.IsArray() && (v.ArrayLen() == 3 || v.ArrayLen() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.ArrayLen(); ++i) {
            const tinygltf::Value& e = v.Get(static_cast<int>(i));
            if (!e.IsNumber() || !Finite(e.GetNumberAsDouble())) return std::nullopt;
            c[i] = static_cast<float>(e.GetNumberAsDouble());
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    return std::nullopt;
}

// Needs exactly three finite numbers and returns them in the file's axes; the caller converts them
// when they are a point.
std::optional<Vector3> ParseVec3(const tinygltf::Value& v) {
    if (!v.IsArray() || v.ArrayLen() != 3) return std::nullopt;
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const tinygltf::Value& e = v.Get(i);
        if (!e.IsNumber() || !Finite(e.GetNumberAsDouble())) return std::nullopt;
        c[i] = static_cast<float>(e.GetNumberAsDouble());
    }
    return Vector3{c[0], c[1], c[2]};
}

// A relative path inside the map's folder, or "" when it would leave it.
std::string ResolveInside(const fs::path& dir, const std::string& relative) {
    // Works on the text alone, so the file need not exist: "tex/../wall.png" becomes "wall.png"
    // under dir, while "../wall.png", an absolute path or anything with "://" gives "".
    if (relative.empty() || relative.find("://") != std::string::npos) return {};
    fs::path rel = fs::path(relative).lexically_normal();
    if (rel.is_absolute() || rel.empty() || *rel.begin() == "..") return {};
    return (dir / rel).string();
}

// Fills the document from the parsed model. Materials and meshes keep the model's numbering, so
// their indices can be copied as they are, while nodes are renumbered in the order they are
// visited. A broken structure ends the reading through Fail; a bad optional value mostly adds a
// warning and keeps its default.
class Reader {
public:
    // Keeps references to the model and the document, so both must outlive the Reader.
    Reader(const tinygltf::Model& m, MapDocument& d, const fs::path& dir) : model(m), doc(d), folder(dir) {}

    bool Run(std::string& error) {
        // The order matters: ReadPrimitive checks its material against doc.materials, and ReadNode
        // looks into doc.meshes.
        if (!ReadMaterials(error) || !ReadMeshes(error)) return false;
        const tinygltf::Scene* scene = nullptr;
        if (!model.scenes.empty()) {
            // A negative defaultScene means the file names none; the first scene is then used.
            int s = model.defaultScene >= 0 ? model.defaultScene : 0;
            if (s >= static_cast<int>(model.scenes.size()))
                return Fail(error, "the default scene does not exist");
            scene = &model.scenes[static_cast<size_t>(s)];
        }
        std::vector<int> roots;
        if (scene) {
            roots = scene->nodes;
            // Replaces the file's stem, which ReadMapDocument set as the name beforehand.
            if (!scene->name.empty()) doc.name = scene->name;
        } else {
            return Fail(error, "it has no scene");
        }
        // Must be sized before the first ReadNode, which indexes it by the model's node number.
        nodeToDoc.assign(model.nodes.size(), -1);
        for (int n : roots) {
            int idx = -1;
            if (!ReadNode(n, 0, idx, error)) return false;
            doc.roots.push_back(idx);
        }
        // The map settings sit in the extras of the scene or, when the scene has none and there is
        // a single root, in those of that root. The root's index is known to be valid, since
        // ReadNode has accepted it.
        const tinygltf::Value* extras = &scene->extras;
        if (!extras->IsObject() && roots.size() == 1)
            extras = &model.nodes[static_cast<size_t>(roots[0])].extras;
        return ReadSettings(*extras, error);
    }

private:
    // Returns false so that a caller can write "return Fail(...)" in one step.
    static bool Fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }

    bool ReadMaterials(std::string& error) {
        for (const tinygltf::Material& m : model.materials) {
            MapMaterialDoc mat;
            mat.name = m.name;
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            // A factor that does not have four parts leaves the material's colour as it was
            // constructed.
            if (f.size() == 4) {
                for (double v : f)
                    if (!Finite(v))
                        return Fail(error, "material '" + m.name + "' has a colour that is not a number");
                // Plain white is the glTF default and is not stored, so a material that spells it
                // out reads the same as one that leaves it out.
                bool isDefault = f[0] == 1 && f[1] == 1 && f[2] == 1 && f[3] == 1;
                if (!isDefault)
                    mat.color = Color{static_cast<float>(f[0]), static_cast<float>(f[1]),
                                      static_cast<float>(f[2]), static_cast<float>(f[3])};
            }
            int tex = m.pbrMetallicRoughness.baseColorTexture.index;
            // A negative index means that the material has no texture; an index beyond the list is
            // an error.
            if (tex >= 0) {
                if (tex >= static_cast<int>(model.textures.size()))
                    return Fail(error, "material '" + m.name + "' names a texture that does not exist");
                int src = model.textures[static_cast<size_t>(tex)].source;
                if (src >= static_cast<int>(model.images.size()))
                    return Fail(error,
                                "texture " + std::to_string(tex) + " names an image that does not exist");
                // A texture without an image source is accepted, and the material simply gets no
                // path.
                if (src >= 0) {
                    const std::string& uri = model.images[static_cast<size_t>(src)].uri;
                    mat.texturePath = ResolveInside(folder, uri);
                    if (mat.texturePath.empty() && !uri.empty() && uri.rfind("data:", 0) != 0)
                        doc.warnings.push_back("image '" + uri + "' is outside the map's folder; ignored");
                }
            }
            mat.transparent = m.alphaMode == "BLEND";
            // Added even when its texture was dropped, which keeps doc.materials in step with the
            // model's numbering.
            doc.materials.push_back(std::move(mat));
        }
        return true;
    }

    // Checks that `acc` can be read as `count` elements of `comps` components and returns a
    // pointer to the first one plus the stride.
    bool Access(int accessorIndex, const char* what, int wantType, const unsigned char*& data, size_t& stride,
                size_t& count, int& componentType, std::string& error) {
        // Follows the chain accessor, buffer view, buffer and checks the index at each link before
        // using it. The outputs are meant to be used only when true is returned, since stride and
        // count are set before the last checks.
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
            return Fail(error,
                        std::string(what) + " accessor " + std::to_string(accessorIndex) + " does not exist");
        const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(accessorIndex)];
        if (a.sparse.isSparse)
            return Fail(error, std::string(what) + " uses a sparse accessor (not supported)");
        if (a.type != wantType) return Fail(error, std::string(what) + " accessor has the wrong type");
        // glTF allows an accessor without a buffer view, standing for zeros; here it is refused.
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
            return Fail(error, std::string(what) + " accessor has no buffer view");
        const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
            return Fail(error, std::string(what) + " buffer view names a buffer that does not exist");
        const tinygltf::Buffer& b = model.buffers[static_cast<size_t>(v.buffer)];
        // Both helpers give -1 for a code they do not know, hence the test before the sizes are
        // multiplied.
        int compSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        if (compSize <= 0 || comps <= 0)
            return Fail(error, std::string(what) + " accessor has an unknown format");
        size_t elem = static_cast<size_t>(compSize) * static_cast<size_t>(comps);
        // A stride of 0 means tightly packed, so it becomes the element size: 3 floats of 4 bytes
        // give 12.
        stride = v.byteStride ? v.byteStride : elem;
        if (stride < elem) return Fail(error, std::string(what) + " buffer view stride is too small");
        count = a.count;
        if (count == 0) return Fail(error, std::string(what) + " accessor is empty");
        // Everything in size_t and checked for overflow: the numbers come from the file.
        if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
            return Fail(error,
                        std::string(what) + " buffer view runs past the end of its buffer (truncated data?)");
        if (count > (SIZE_MAX - elem) / stride)
            return Fail(error, std::string(what) + " accessor is too large");
        // The last element needs its own bytes but not a full stride. With offset 12, 3 elements,
        // stride 24 and element size 12 this is 12 + 2 * 24 + 12 = 72, so interleaved data may end
        // right after its last element.
        size_t need = a.byteOffset + (count - 1) * stride + elem;
        if (a.byteOffset > v.byteLength || need > v.byteLength)
            return Fail(error, std::string(what) + " accessor runs past the end of its buffer view");
        // Points into the model's own buffer; nothing is copied, and the model must stay alive
        // while it is read.
        data = b.data.data() + v.byteOffset + a.byteOffset;
        componentType = a.componentType;
        return true;
    }

    // Copies the elements into one packed array, so element i starts at i * comps whatever the
    // stride in the file. comps must be the number of components that type stands for.
    bool ReadFloats(int accessor, const char* what, int type, int comps, std::vector<float>& out,
                    size_t& count, std::string& error) {
        const unsigned char* data;
        size_t stride;
        int ct;
        if (!Access(accessor, what, type, data, stride, count, ct, error)) return false;
        if (ct != TINYGLTF_COMPONENT_TYPE_FLOAT)
            return Fail(error, std::string(what) + " is not stored as floats");
        // Resized to fit, so ReadPrimitive can pass the same vector for positions, normals and
        // texture coordinates.
        out.resize(count * static_cast<size_t>(comps));
        for (size_t i = 0; i < count; ++i) {
            // Copied with memcpy because an offset from the file need not be aligned for floats.
            std::memcpy(&out[i * comps], data + i * stride, sizeof(float) * static_cast<size_t>(comps));
            for (int c = 0; c < comps; ++c)
                if (!std::isfinite(out[i * comps + c]))
                    return Fail(error, std::string(what) + " holds a value that is not a finite number");
        }
        return true;
    }

    // Builds one mesh in the engine's axes. Positions come first because their count is the
    // measure for normals, texture coordinates and indices. Missing or bad texture coordinates are
    // tolerated; trouble with positions, normals or indices rejects the map.
    bool ReadPrimitive(const tinygltf::Primitive& p, const std::string& meshName, MapPrimitiveDoc& out,
                       std::string& error) {
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end())
            return Fail(error, "mesh '" + meshName + "' has a primitive without positions");
        auto mesh = std::make_shared<MeshData>();
        std::vector<float> f;
        size_t nv = 0;
        if (!ReadFloats(pos->second, "POSITION", TINYGLTF_TYPE_VEC3, 3, f, nv, error)) return false;
        // Vertices are addressed by 32-bit indices, so a larger count could not be reached.
        if (nv > UINT32_MAX) return Fail(error, "mesh '" + meshName + "' has too many vertices");
        mesh->positions.resize(nv);
        for (size_t i = 0; i < nv; ++i)
            mesh->positions[i] = axes::PointToEngine({f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
        // Normals go through the same conversion as points: mirroring x has no offset, so it holds
        // for directions too.
        if (auto nrm = p.attributes.find("NORMAL"); nrm != p.attributes.end()) {
            size_t n = 0;
            if (!ReadFloats(nrm->second, "NORMAL", TINYGLTF_TYPE_VEC3, 3, f, n, error)) return false;
            if (n != nv)
                return Fail(error, "mesh '" + meshName + "' has a normal count unlike its vertex count");
            mesh->normals.resize(nv);
            for (size_t i = 0; i < nv; ++i)
                mesh->normals[i] = axes::PointToEngine({f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
        }
        if (auto uv = p.attributes.find("TEXCOORD_0"); uv != p.attributes.end()) {
            size_t n = 0;
            // Takes the error text in a variable of its own, so that a failure here becomes a
            // warning and does not show up in the caller's error.
            std::string uvError;
            // n is compared only after a successful read, because the && stops at a failure.
            if (ReadFloats(uv->second, "TEXCOORD_0", TINYGLTF_TYPE_VEC2, 2, f, n, uvError) && n == nv) {
                mesh->uvs.resize(nv);
                for (size_t i = 0; i < nv; ++i) mesh->uvs[i] = axes::UvToEngine({f[i * 2], f[i * 2 + 1]});
            } else {
                doc.warnings.push_back("mesh '" + meshName + "': texture coordinates skipped");
            }
        }
        if (p.indices >= 0) {
            const unsigned char* data;
            size_t stride, count;
            int ct;
            if (!Access(p.indices, "indices", TINYGLTF_TYPE_SCALAR, data, stride, count, ct, error))
                return false;
            mesh->indices.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // Steps by the stride of the buffer view, then widens the 1, 2 or 4 byte index to
                // 32 bits.
                const unsigned char* e = data + i * stride;
                std::uint32_t v;
                if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                    v = *e;
                } else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                    std::uint16_t s;
                    std::memcpy(&s, e, 2);
                    v = s;
                } else if (ct == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
                    std::memcpy(&v, e, 4);
                } else {
                    return Fail(error, "mesh '" + meshName + "' has indices of a type that is not unsigned");
                }
                // Checked against the vertex count here, so what follows can use the indices
                // without going past the positions.
                if (v >= nv) return Fail(error, "mesh '" + meshName + "' has an index out of range");
                mesh->indices[i] = v;
            }
        } else {
            // Without an index list the vertices are taken in order: 0, 1, 2 is the first
            // triangle, 3, 4, 5 the second.
            mesh->indices.resize(nv);
            for (size_t i = 0; i < nv; ++i) mesh->indices[i] = static_cast<std::uint32_t>(i);
        }
        // Also covers the list made up above. A remainder of one or two corners is an error and is
        // not cut off.
        if (mesh->indices.size() % 3 != 0)
            return Fail(error, "mesh '" + meshName + "' has an index count that is not a multiple of 3");
        // Mirroring turned the winding around: swap two corners to keep the front.
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
            std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
        // Comes after the swap, so that the normals are worked out from the final corner order,
        // (0, 2, 1) for a triangle stored as (0, 1, 2).
        if (mesh->normals.empty()) mesh->RecalculateNormals();
        // A negative material means none; it passes this test and is stored as it is.
        if (p.material >= static_cast<int>(doc.materials.size()))
            return Fail(error, "mesh '" + meshName + "' names a material that does not exist");
        out.mesh = std::move(mesh);
        out.material = p.material;
        return true;
    }

    bool ReadMeshes(std::string& error) {
        for (const tinygltf::Mesh& m : model.meshes) {
            MapMeshDoc mesh;
            for (const tinygltf::Primitive& p : m.primitives) {
                // Mode -1 is a primitive that states none, and glTF's default is triangles.
                // Points, lines, strips and fans are skipped.
                if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
                    doc.warnings.push_back("mesh '" + m.name +
                                           "': a primitive that is not triangles was skipped");
                    continue;
                }
                MapPrimitiveDoc prim;
                if (!ReadPrimitive(p, m.name, prim, error)) return false;
                mesh.primitives.push_back(std::move(prim));
            }
            // A mesh is added even when all its primitives were skipped, so that the mesh numbers
            // in the nodes still fit. ReadNode treats such a mesh as no mesh.
            doc.meshes.push_back(std::move(mesh));
        }
        return true;
    }

    // Reads the node's matrix or its separate parts in glTF axes, converts them to the engine's
    // axes at the end and checks the result once more.
    bool ReadTransform(const tinygltf::Node& n, MapNodeDoc& out, std::string& error) {
        auto check = [&](const std::vector<double>& values, const char* what) {
            float f;
            for (double v : values)
                if (!ToFloat(v, f))
                    return Fail(error,
                                "node '" + n.name + "' has a " + what + " that is not a finite number");
            return true;
        };
        // All the numbers are tested as floats before the casts below, so an entry such as 1e300
        // is reported and not cast.
        if (!check(n.translation, "position") || !check(n.rotation, "rotation") || !check(n.scale, "scale") ||
            !check(n.matrix, "matrix"))
            return false;
        Vector3 t{}, s{1, 1, 1};
        Quaternion r{};
        // A full matrix takes the place of the separate parts, which are then not read.
        if (n.matrix.size() == 16) {
            // Column-major; taken apart as translation, rotation and scale (no shear).
            const auto& m = n.matrix;
            t = {float(m[12]), float(m[13]), float(m[14])};
            Vector3 c0{float(m[0]), float(m[1]), float(m[2])}, c1{float(m[4]), float(m[5]), float(m[6])},
                c2{float(m[8]), float(m[9]), float(m[10])};
            // The scale along an axis is the length of that matrix column; dividing by it leaves
            // the pure rotation.
            s = {c0.magnitude(), c1.magnitude(), c2.magnitude()};
            // Also keeps the division below away from zero.
            if (s.x < 1e-8f || s.y < 1e-8f || s.z < 1e-8f)
                return Fail(error, "node '" + n.name + "' has a matrix that flattens it");
            c0 = c0 / s.x, c1 = c1 / s.y, c2 = c2 / s.z;
            // Rotation matrix (rows i, columns j) to quaternion.
            float m00 = c0.x, m11 = c1.y, m22 = c2.z, trace = m00 + m11 + m22;
            // Four forms of the same conversion; the one whose root is well above zero is chosen,
            // so that k is never a tiny divisor. The identity has trace 3, so k = sqrt(4) * 2 = 4
            // and w = 0.25 * 4 = 1.
            if (trace > 0) {
                float k = std::sqrt(trace + 1.0f) * 2;
                r = {(c1.z - c2.y) / k, (c2.x - c0.z) / k, (c0.y - c1.x) / k, 0.25f * k};
            } else if (m00 > m11 && m00 > m22) {
                float k = std::sqrt(1.0f + m00 - m11 - m22) * 2;
                r = {0.25f * k, (c1.x + c0.y) / k, (c2.x + c0.z) / k, (c1.z - c2.y) / k};
            } else if (m11 > m22) {
                // A half turn about y has the diagonal (-1, 1, -1) and trace -1. It lands here
                // with k = sqrt(1 + 1 + 1 + 1) * 2 = 4 and y = 0.25 * 4 = 1.
                float k = std::sqrt(1.0f + m11 - m00 - m22) * 2;
                r = {(c1.x + c0.y) / k, 0.25f * k, (c2.y + c1.z) / k, (c2.x - c0.z) / k};
            } else {
                float k = std::sqrt(1.0f + m22 - m00 - m11) * 2;
                r = {(c2.x + c0.z) / k, (c2.y + c1.z) / k, 0.25f * k, (c0.y - c1.x) / k};
            }
        } else {
            // Parts that are missing keep the defaults above: no translation, no turn and a scale
            // of 1.
            if (n.translation.size() == 3)
                t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
            if (n.rotation.size() == 4)
                r = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])};
            if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
        }
        out.position = axes::PointToEngine(t);
        // Normalised because a quaternion from the file, or one worked out from a matrix, need not
        // have length 1.
        out.rotation = axes::RotationToEngine(r).normalized();
        // Scale is a factor along the node's own axes, so mirroring x does not change it.
        out.scale = s;
        // Tests the results and not the input: finite numbers can still overflow in the lengths
        // above, or become NaN when normalised.
        const float parts[] = {
            t.x, t.y, t.z, s.x, s.y, s.z, out.rotation.x, out.rotation.y, out.rotation.z, out.rotation.w};
        for (float v : parts)
            if (!std::isfinite(v))
                return Fail(error, "node '" + n.name + "' has a transform that is not finite once converted");
        return true;
    }

    // Applies the node's custom properties. A missing key keeps the default; a value of the wrong
    // kind keeps it too, in most cases with a warning. out.name must be set before the call, since
    // the warnings quote it.
    void ReadExtras(const tinygltf::Value& e, MapNodeDoc& out, bool hasMesh) {
        // Set before the test for an object, so a node without extras still collides with its
        // mesh.
        out.collider = hasMesh ? MapColliderKind::Mesh : MapColliderKind::None;
        if (!e.IsObject()) return;
        auto warn = [&](const std::string& what) {
            doc.warnings.push_back("node '" + out.name + "': " + what);
        };
        if (e.Has("tag")) {
            if (e.Get("tag").IsString())
                out.tag = e.Get("tag").Get<std::string>();
            else
                warn("\"tag\" is not a string");
        }
        if (e.Has("layer")) {
            const auto& l = e.Get("layer");
            // The limits are tested on the double before the cast. A fraction is cut off, so 3.7
            // gives layer 3.
            if (l.IsNumber() && Finite(l.GetNumberAsDouble()) && l.GetNumberAsDouble() >= 0 &&
                l.GetNumberAsDouble() < 32)
                out.layer = static_cast<int>(l.GetNumberAsDouble());
            else
                warn("\"layer\" is not a number from 0 to 31");
        }
        if (e.Has("collider")) {
            const auto& c = e.Get("collider");
            std::string kind = c.IsString() ? c.Get<std::string>() : "";
            // "mesh" on a node without a usable mesh falls through to the warning and leaves the
            // collider None.
            if (kind == "mesh" && hasMesh)
                out.collider = MapColliderKind::Mesh;
            else if (kind == "box")
                out.collider = MapColliderKind::Box;
            else if (kind == "none")
                out.collider = MapColliderKind::None;
            else
                warn("unknown \"collider\" value");
        }
        auto flag = [&](const char* key, bool& into) {
            if (!e.Has(key)) return;
            if (e.Get(key).IsBool())
                into = e.Get(key).Get<bool>();
            else
                warn(std::string("\"") + key + "\" is not true or false");
        };
        flag("trigger", out.trigger);
        flag("walkable", out.walkable);
        flag("nav", out.nav);
        if (e.Has("size")) {
            // A size has no direction, so unlike the centre below it is not mirrored.
            if (auto v = ParseVec3(e.Get("size")); v && v->x >= 0 && v->y >= 0 && v->z >= 0)
                out.boxSize = *v;
            else
                warn("\"size\" is not three numbers of 0 or more");
        }
        if (e.Has("center")) {
            if (auto v = ParseVec3(e.Get("center")))
                out.boxCenter = axes::PointToEngine(*v);
            else
                warn("\"center\" is not three numbers");
        }
        if (e.Has("navLink")) {
            const auto& l = e.Get("navLink");
            // Get gives a null value for a missing key, which ParseVec3 turns into nothing, so a
            // missing "start" ends in the same warning as a malformed one.
            auto a = l.IsObject() ? ParseVec3(l.Get("start")) : std::nullopt;
            auto b = l.IsObject() ? ParseVec3(l.Get("end")) : std::nullopt;
            if (a && b) {
                NavOffMeshLink link;
                link.start = axes::PointToEngine(*a);
                link.end = axes::PointToEngine(*b);
                // Optional: when it is absent or not a bool, the link keeps its default without a
                // warning.
                if (l.Has("bidirectional") && l.Get("bidirectional").IsBool())
                    link.bidirectional = l.Get("bidirectional").Get<bool>();
                out.navLink = link;
            } else {
                warn("\"navLink\" needs \"start\" and \"end\" as three numbers each");
            }
        }
        if (e.Has("color")) {
            if (auto c = ParseColor(e.Get("color")))
                out.color = *c;
            else
                warn("\"color\" is not \"#RRGGBB\" or [r, g, b, a]");
        }
        if (e.Has("texture")) {
            const auto& t = e.Get("texture");
            out.texturePath = t.IsString() ? ResolveInside(folder, t.Get<std::string>()) : "";
            if (out.texturePath.empty()) warn("\"texture\" is not a path inside the map's folder");
        }
    }

    // Reads a node and then its children, depth first. docIndex receives the node's place in
    // doc.nodes, parents before children: a root with children A and B, A having the child C,
    // gives root 0, A 1, C 2, B 3.
    bool ReadNode(int index, int depth, int& docIndex, std::string& error) {
        if (index < 0 || index >= static_cast<int>(model.nodes.size()))
            return Fail(error, "node " + std::to_string(index) + " does not exist");
        // The entry is set before the children are read, so a path leading back to an ancestor is
        // caught here, as is a node with two parents.
        if (nodeToDoc[static_cast<size_t>(index)] != -1)
            return Fail(error, "node " + std::to_string(index) + " appears twice in the tree (a cycle?)");
        if (depth > kMaxDepth)
            return Fail(error, "the node tree is deeper than " + std::to_string(kMaxDepth));
        const tinygltf::Node& n = model.nodes[static_cast<size_t>(index)];
        docIndex = static_cast<int>(doc.nodes.size());
        nodeToDoc[static_cast<size_t>(index)] = docIndex;
        // Reserves the place now, so that the children get later numbers. The node itself is built
        // in a local variable, because the recursion grows doc.nodes and could move its elements.
        doc.nodes.emplace_back();
        MapNodeDoc node;
        node.name = n.name.empty() ? "Node " + std::to_string(index) : n.name;
        if (!ReadTransform(n, node, error)) return false;
        if (n.mesh >= static_cast<int>(model.meshes.size()))
            return Fail(error, "node '" + node.name + "' names a mesh that does not exist");
        // May be negative, which means the node has no mesh.
        node.mesh = n.mesh;
        // Relies on doc.meshes having one entry for each mesh of the model; the range was checked
        // just above.
        bool hasMesh = n.mesh >= 0 && !doc.meshes[static_cast<size_t>(n.mesh)].primitives.empty();
        ReadExtras(n.extras, node, hasMesh);
        for (int c : n.children) {
            int child = -1;
            if (!ReadNode(c, depth + 1, child, error)) return false;
            node.children.push_back(child);
        }
        doc.nodes[static_cast<size_t>(docIndex)] = std::move(node);
        return true;
    }

    // Reads the settings for the whole map. Wrong "nav" values reject the map, while a "fog" or
    // "sky" that is not an object only adds a warning.
    bool ReadSettings(const tinygltf::Value& e, std::string& error) {
        if (!e.IsObject()) return true;
        MapSettings& s = doc.settings;
        if (e.Has("nav")) {
            const auto& nav = e.Get("nav");
            if (!nav.IsObject()) return Fail(error, "\"nav\" settings are not an object");
            // Gives true for a missing key, leaving the default. The calls below are joined with
            // ||, so the first bad number ends them and its message is the one reported.
            auto num = [&](const char* key, float& into) -> bool {
                if (!nav.Has(key)) return true;
                const auto& v = nav.Get(key);
                float f = 0.0f;
                if (!v.IsNumber() || !ToFloat(v.GetNumberAsDouble(), f))
                    return Fail(error, std::string("nav setting \"") + key + "\" is not a finite number");
                into = f;
                return true;
            };
            // tileSize is a whole number in the settings, so it passes through a float that starts
            // from the default and is converted back after its checks.
            float tile = static_cast<float>(s.nav.tileSize);
            if (!num("agentRadius", s.nav.agentRadius) || !num("agentHeight", s.nav.agentHeight) ||
                !num("agentMaxClimb", s.nav.agentMaxClimb) || !num("agentMaxSlope", s.nav.agentMaxSlope) ||
                !num("cellSize", s.nav.cellSize) || !num("cellHeight", s.nav.cellHeight) ||
                !num("tileSize", tile))
                return false;
            // Checked as a float first, so the conversion to a whole number is always defined.
            if (!(tile >= 0.0f && tile <= static_cast<float>(kNavMaxTileSize)) || tile != std::floor(tile))
                return Fail(error, "nav setting \"tileSize\" must be a whole number from 0 to " +
                                       std::to_string(kNavMaxTileSize));
            s.nav.tileSize = static_cast<int>(tile);
            std::string why;
            // Runs after all the values are in place, so it sees them together with the defaults
            // of those left out.
            if (!CheckNavBakeSettings(s.nav, why)) return Fail(error, why);
        }
        if (e.Has("fog")) {
            const auto& fog = e.Get("fog");
            if (fog.IsObject()) {
                // The presence of the object is enough: an empty "fog" switches fog on with the
                // default colour and density. Bad values inside it keep the defaults silently.
                s.hasFog = true;
                if (auto c = ParseColor(fog.Get("color"))) s.fogColor = *c;
                const auto& d = fog.Get("density");
                if (d.IsNumber() && Finite(d.GetNumberAsDouble()) && d.GetNumberAsDouble() >= 0)
                    s.fogDensity = static_cast<float>(d.GetNumberAsDouble());
            } else {
                doc.warnings.push_back("\"fog\" is not an object");
            }
        }
        if (e.Has("sky")) {
            const auto& sky = e.Get("sky");
            if (sky.IsObject()) {
                s.hasSky = true;
                if (auto c = ParseColor(sky.Get("color"))) s.skyColor = *c;
                if (auto c = ParseColor(sky.Get("groundColor"))) s.skyGroundColor = *c;
            } else {
                doc.warnings.push_back("\"sky\" is not an object");
            }
        }
        return true;
    }

    const tinygltf::Model& model;
    MapDocument& doc;
    fs::path folder;
    // Indexed by the model's node number, giving the place in doc.nodes, or -1 for a node not
    // reached so far.
    std::vector<int> nodeToDoc;
};

}  // namespace

// Loads in stages, from cheap checks to costly ones: file size, JSON text, glTF parser, then the
// Reader. doc is reset first and may be partly filled when false is returned, so it should be used
// only on success.
bool ReadMapDocument(const std::string& path, MapDocument& doc, std::string& error) {
    doc = {};
    std::error_code ec;
    // The canonical path also supplies the Sandbox root, so links are already resolved when files
    // are compared with it.
    fs::path file = fs::weakly_canonical(fs::path(path), ec);
    if (ec || !fs::is_regular_file(file, ec)) {
        error = "the file cannot be read";
        return false;
    }
    auto size = fs::file_size(file, ec);
    if (ec || size == 0) {
        error = "the file is empty";
        return false;
    }
    if (size > kMaxFileBytes) {
        error = "the file is too large";
        return false;
    }
    std::vector<unsigned char> bytes;
    std::string readError;
    // The limit is given again because the file may have grown since its size was asked.
    if (!ReadFileBounded(file.string(), kMaxFileBytes, bytes, readError)) {
        error = "the file cannot be read";
        return false;
    }
    std::string ext = file.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Any other extension is read as JSON text; the case does not matter, so ".GLB" is binary too.
    const bool binary = ext == ".glb";
    std::string_view json;
    // Must come before the parser runs, since the nesting limit protects the parser's own
    // recursion.
    if (!JsonOf(bytes, binary, json, error) || !CheckJsonText(json, error)) return false;

    // The callbacks hold a pointer to box, so it must live until the loading is done.
    Sandbox box{file.parent_path()};
    tinygltf::FsCallbacks callbacks{&SandboxExists, &SandboxExpand, &SandboxRead, &SandboxWrite, &box};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(callbacks);
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
        const std::string baseDir = file.parent_path().string();
        // The cast loses nothing, since the read was limited to 256 MB.
        const auto length = static_cast<unsigned int>(bytes.size());
        if (binary)
            ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), length, baseDir);
        else
            ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                            length, baseDir);
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    // The parser's messages may span several lines; they are joined with ';' to give a one-line
    // error.
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        for (char& c : err)
            if (c == '\n') c = ';';
        error = err.empty() ? "it is not a valid glTF file" : "it is not a valid glTF file (" + err + ")";
        return false;
    }
    // The default name, set before the Reader runs so that a named scene can replace it.
    doc.name = file.stem().string();
    Reader reader(model, doc, file.parent_path());
    // Exceptions thrown while the content is converted, a failed allocation among them, end as an
    // ordinary error.
    try {
        return reader.Run(error);
    } catch (const std::exception& e) {
        error = std::string("unexpected content (") + e.what() + ")";
        return false;
    }
}

}  // namespace engine
