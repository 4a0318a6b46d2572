/*
 * Turns a JSON map description into nodes, meshes and materials in a GltfWriter. The order of the
 * work matters: colours need the palette, marker cells need the mazes built before them, and
 * marker checks need the solids of all objects and doors. Handlers for solid objects put each
 * shape in two places, as a mesh in the writer and as boxes or wedges in a list that serves only
 * the marker checks and headings. Invalid input is thrown from any depth and becomes a false
 * result with a message at the outer call, at which point the writer may already hold part of the
 * map.
 */
#include "tools/mapgen/MapBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>

#include "tools/mapgen/MeshBuild.h"

namespace mapgen {

using engine::Color;
using engine::MeshData;
using engine::Quaternion;
using engine::Vector3;
using nlohmann::json;

namespace {

// Thrown for a mistake in the description; its text is what the caller of BuildMap receives as the
// error.
struct BadDescription : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What blocks a marker: an oriented box, or a wedge (ramp) in its box.
struct Solid {
    // The centre is in world space; the half sizes run along the solid's own axes, before its
    // rotation.
    Vector3 center, half;
    Quaternion rotation;
    bool wedge = false;
    std::string name;

    // Point in the solid's own frame.
    Vector3 Local(Vector3 p) const { return Quaternion::Inverse(rotation) * (p - center); }
    // The margin grows the solid on its sides, so points just outside it count as blocked too.
    bool Contains(Vector3 p, float margin) const {
        Vector3 l = Local(p);
        if (std::fabs(l.x) > half.x + margin || std::fabs(l.z) > half.z + margin ||
            std::fabs(l.y) > half.y + margin)
            return false;
        if (!wedge) return true;
        // The slope climbs along local z, from the bottom at -half.z to the top at +half.z. For a
        // wedge 2 high and 4 long, the surface at local z = 0 is -1 + (2 / 4) * 2 = 0, half way
        // up. TopAt uses the same formula, and the two must stay alike.
        return l.y < -half.y + (l.z + half.z) / (2 * half.z) * 2 * half.y + margin;
    }
    // Height of the top surface above (x, z), when the point lies over the solid.
    bool TopAt(Vector3 p, float& top) const {
        Vector3 l = Local(p);
        if (std::fabs(l.x) > half.x || std::fabs(l.z) > half.z) return false;
        float y = wedge ? -half.y + (l.z + half.z) / (2 * half.z) * 2 * half.y : half.y;
        // The surface point is found in the solid's frame and turned back, so the result is a
        // world height.
        top = (rotation * Vector3{l.x, y, l.z} + center).y;
        return true;
    }
};

// Used in error messages, so it must not throw itself: a missing or non-text name, or a value that
// is no object, gives "?".
std::string NameOf(const json& o) {
    return o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "?";
}

// The fallback covers only a missing key. A key that is present with the wrong type is an error
// even when a fallback exists.
float Num(const json& o, const char* key, std::optional<float> fallback = std::nullopt) {
    if (!o.contains(key)) {
        if (fallback) return *fallback;
        throw BadDescription("'" + NameOf(o) + "': \"" + key + "\" is missing");
    }
    if (!o[key].is_number()) throw BadDescription("'" + NameOf(o) + "': \"" + key + "\" must be a number");
    float v = o[key].get<float>();
    // 1e39 is a valid JSON number but too large for a float, and an infinite size or position
    // would spread through the whole mesh.
    if (!std::isfinite(v)) throw BadDescription("'" + NameOf(o) + "': \"" + key + "\" is not finite");
    return v;
}

// `what` is the start of the error message, so that callers without a named object, such as marker
// lines, can say where the value came from.
Vector3 Vec3(const json& v, const std::string& what) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw BadDescription(what + " must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Vector3 Vec3(const json& o, const char* key, std::optional<Vector3> fallback = std::nullopt) {
    if (!o.contains(key)) {
        if (fallback) return *fallback;
        throw BadDescription("'" + NameOf(o) + "': \"" + key + "\" is missing");
    }
    return Vec3(o[key], "'" + NameOf(o) + "': \"" + key + "\"");
}

// "rotation" (three angles) wins over "yaw"; with neither the object stays unturned.
Quaternion RotationOf(const json& o) {
    if (o.contains("rotation")) return Quaternion::Euler(Vec3(o, "rotation"));
    return Quaternion::Euler(0, Num(o, "yaw", 0.0f), 0);
}

json ToJson(Vector3 v) {
    return json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}

// Holds the state of one build. It keeps references to the description, the writer and the report,
// which must outlive it.
class Builder {
public:
    Builder(const json& d, GltfWriter& w, BuildReport& r) : desc(d), writer(w), report(r) {}

    void Run() {
        if (!desc.is_object()) throw BadDescription("the description is not a JSON object");
        if (!desc.contains("name") || !desc["name"].is_string()) throw BadDescription("\"name\" is missing");
        if (desc.contains("palette")) {
            // Colours are parsed up front, so a bad entry stops the build even if no object uses
            // it.
            for (auto& [k, v] : desc["palette"].items()) {
                if (!v.is_string() || !Color::ParseHtml(v.get<std::string>()))
                    throw BadDescription("palette colour '" + k + "' must be \"#RRGGBB\"");
                palette[k] = *Color::ParseHtml(v.get<std::string>());
            }
        }
        json extras = json::object();
        // These sections are copied unchanged into the scene's extras; nothing here looks inside
        // them.
        for (const char* key : {"nav", "fog", "sky"})
            if (desc.contains(key)) extras[key] = desc[key];
        writer.SetScene(desc["name"].get<std::string>(), extras);

        // Both groups are created even when they stay empty, since the handlers pass their indices
        // to Emit as parents.
        geometry = Group("Geometry");
        ladders = Group("Ladders");
        if (desc.contains("objects"))
            for (const json& o : desc["objects"]) Object(o, {});
        Doors();
        Markers();
    }

private:
    // Makes an empty root node at the origin with no rotation, so the positions of its children
    // are world positions.
    int Group(const std::string& name) {
        int n = writer.AddNode({name, {}, {}, -1, nullptr});
        writer.AddRoot(n);
        return n;
    }

    // Palette names are tried before HTML notation, so a palette entry may redefine any text. The
    // fallback is only for objects without a "color"; an unknown colour is an error.
    Color ColorOf(const json& o, Color fallback = {0.7f, 0.7f, 0.7f, 1}) {
        if (!o.contains("color")) return fallback;
        const json& c = o["color"];
        if (!c.is_string()) throw BadDescription("'" + NameOf(o) + "': \"color\" must be a string");
        std::string s = c.get<std::string>();
        if (auto it = palette.find(s); it != palette.end()) return it->second;
        if (auto parsed = Color::ParseHtml(s)) return *parsed;
        throw BadDescription("'" + NameOf(o) + "': unknown colour \"" + s + "\"");
    }

    // The surface picture follows the surface tag the step sounds use; untagged walls are
    // brick, other untagged solids concrete; `untagged` empty leaves them plain colour.
    int Material(const json& o, Color fallback = {0.7f, 0.7f, 0.7f, 1},
                 const std::string& untagged = "concrete") {
        Color c = ColorOf(o, fallback);
        // The text of the colour becomes the material's name, so objects that name the same colour
        // share a material. Reading it as a string works here because ColorOf has already thrown
        // for any other type.
        std::string name = o.contains("color") ? o["color"].get<std::string>() : c.ToHtmlRGB();
        std::string picture = untagged;
        if (o.contains("tag") && o["tag"].is_string()) {
            const std::string tag = o["tag"].get<std::string>();
            // A tag that is not one of these four falls back to the same picture as no tag.
            picture = tag == "Concrete" ? "concrete"
                      : tag == "Grass"  ? "grass"
                      : tag == "Wood"   ? "wood"
                      : tag == "Metal"  ? "metal"
                                        : untagged;
        }
        if (picture.empty()) return writer.AddMaterial(name, c);
        // The picture must be part of the name, because the writer reuses materials by name alone.
        // Colour "sand" gives "sand wood" and "sand metal" as two materials; under plain "sand"
        // the second would get the first one's picture.
        return writer.AddMaterial(name + " " + picture, c, "textures/" + picture + ".png");
    }

    // Extras shared by every solid: tag, layer, collider, walkable, nav.
    json SolidExtras(const json& o, bool walkableDefault = true) {
        json e = json::object();
        if (o.contains("tag")) e["tag"] = o["tag"];
        if (o.contains("layer")) e["layer"] = o["layer"];
        if (o.contains("collider")) e["collider"] = o["collider"];
        bool walkable = o.contains("walkable") ? o["walkable"].get<bool>() : walkableDefault;
        // Only false is written; a walkable solid gets no key. Walls and mazes pass false as their
        // default, so they need "walkable": true in the description to be rid of it.
        if (!walkable) e["walkable"] = false;
        if (o.contains("nav")) e["nav"] = o["nav"];
        return e;
    }

    // Numbers repeated names: the first "Box" stays "Box", the next ones become "Box 2" and "Box
    // 3". This matters most for rows, whose copies all carry the same name.
    std::string Unique(const json& o, const std::string& type) {
        std::string base = o.contains("name") ? o["name"].get<std::string>() : type;
        int& n = nameCount[base];
        ++n;
        return n == 1 ? base : base + " " + std::to_string(n);
    }

    // The mesh is added first because the node stores its index. Vertices are relative to `pos`
    // and `rot`, so a caller with world-space vertices must pass zero for both.
    int Emit(const std::string& name, Vector3 pos, Quaternion rot, const MeshData& mesh, int material,
             json extras, int parent) {
        int m = writer.AddMesh(name, mesh, material);
        // Empty extras become null, which AddNode takes as a sign to leave the key out.
        int node = writer.AddNode({name, pos, rot, m, extras.empty() ? json(nullptr) : extras});
        writer.AddChild(parent, node);
        return node;
    }

    // Takes the full size and stores half of it. The centre must be in world space, even where the
    // mesh is built around a node.
    void AddSolid(Vector3 center, Vector3 size, Quaternion rot, const std::string& name, bool wedge = false) {
        solids.push_back({center, size * 0.5f, rot, wedge, name});
    }

    // Passes each object to the handler for its type. `offset` is the shift added up by the rows
    // around it, zero for an object at the top level, and each handler must add it to its own
    // position.
    void Object(const json& o, Vector3 offset) {
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
            throw BadDescription("an object without a \"type\"");
        std::string type = o["type"].get<std::string>();
        if (type == "box")
            Box(o, offset);
        else if (type == "ramp")
            Ramp(o, offset);
        else if (type == "stairs")
            Stairs(o, offset);
        else if (type == "wall")
            Wall(o, offset);
        else if (type == "slab")
            Slab(o, offset);
        else if (type == "ladder")
            Ladder(o, offset);
        else if (type == "maze")
            Maze(o, offset);
        else if (type == "row")
            Row(o, offset);
        else
            throw BadDescription("'" + NameOf(o) + "': unknown type \"" + type + "\"");
    }

    void Box(const json& o, Vector3 offset) {
        Vector3 size = Vec3(o, "size"), pos = Vec3(o, "position") + offset;
        Quaternion rot = RotationOf(o);
        MeshData mesh;
        AddBox(mesh, {}, size);
        std::string name = Unique(o, "Box");
        Emit(name, pos, rot, mesh, Material(o), SolidExtras(o), geometry);
        // A box without a collider neither blocks markers nor counts as a floor beneath them.
        if (!o.contains("collider") || o["collider"] != "none") AddSolid(pos, size, rot, name);
    }

    void Ramp(const json& o, Vector3 offset) {
        Vector3 size = Vec3(o, "size"), pos = Vec3(o, "position") + offset;
        Quaternion rot = Quaternion::Euler(0, Num(o, "yaw", 0.0f), 0);
        MeshData mesh;
        AddRamp(mesh, {}, size);
        std::string name = Unique(o, "Ramp");
        Emit(name, pos, rot, mesh, Material(o), SolidExtras(o), geometry);
        // The wedge flag keeps the space above the slope free for markers; as a plain box the ramp
        // would block it.
        AddSolid(pos, size, rot, name, true);
    }

    void Stairs(const json& o, Vector3 offset) {
        Vector3 pos = Vec3(o, "position") + offset;
        Quaternion rot = Quaternion::Euler(0, Num(o, "yaw", 0.0f), 0);
        int steps = static_cast<int>(Num(o, "steps"));
        float rise = Num(o, "rise", 0.25f), run = Num(o, "run", 0.3f), width = Num(o, "width", 2.0f);
        // Checked before any geometry is made, so a mistyped count cannot produce a huge mesh. A
        // fraction has already been cut off: 3.9 gives 3 steps.
        if (steps < 1 || steps > 200) throw BadDescription("'" + NameOf(o) + "': \"steps\" must be 1 to 200");
        MeshData mesh;
        AddStairs(mesh, steps, rise, run, width);
        std::string name = Unique(o, "Stairs");
        Emit(name, pos, rot, mesh, Material(o), SolidExtras(o), geometry);
        for (int i = 0; i < steps; ++i) {
            // Each step is a column from the foot of the stairs up to its tread, so there is no
            // free space underneath. With rise 0.25 and run 0.3 the third step (i = 2) is 0.75
            // high and centred 0.375 up and 0.75 along.
            float top = (i + 1) * rise;
            AddSolid(pos + rot * Vector3{0, top * 0.5f, (i + 0.5f) * run}, {width, top, run}, rot, name);
        }
    }

    // A straight wall from "from" to "to" ([x, z]), with doorways and windows cut out.
    void Wall(const json& o, Vector3 offset) {
        auto xz = [&](const char* key) {
            const json& v = o.at(key);
            if (!v.is_array() || v.size() != 2)
                throw BadDescription("'" + NameOf(o) + "': \"" + key + "\" must be [x, z]");
            // Height stays 0 here, so that the length and direction computed from the two ends are
            // purely horizontal; the base height goes into `mid` later.
            return Vector3{v[0].get<float>() + offset.x, 0, v[1].get<float>() + offset.z};
        };
        Vector3 a = xz("from"), b = xz("to");
        float base = Num(o, "base", 0.0f) + offset.y, height = Num(o, "height"),
              thick = Num(o, "thickness", 0.3f);
        Vector3 d = b - a;
        float length = d.magnitude();
        // Without a length there is no direction to take the yaw from.
        if (length < 0.01f) throw BadDescription("'" + NameOf(o) + "': the wall has no length");
        // Turns local z to point from "from" to "to", which leaves local x for the thickness. A
        // wall running along +x gets atan2(4, 0), a yaw of 90 degrees.
        float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
        Quaternion rot = Quaternion::Euler(0, yaw, 0);
        Vector3 mid = (a + b) * 0.5f;
        mid.y = base;

        struct Hole {
            float z0, z1, y0, y1;
        };
        std::vector<Hole> holes;
        if (o.contains("openings"))
            for (const json& h : o["openings"]) {
                float at = Num(h, "at"), w = Num(h, "width", 1.6f), hh = Num(h, "height", 2.4f),
                      bottom = Num(h, "bottom", 0.0f);
                // "at" is the distance from the "from" end to the middle of the opening, while
                // local z is 0 at the wall's middle. In a wall 10 long, at 3 and width 1.6 give
                // -2.8 to -1.2. Heights count from the wall's base.
                holes.push_back(
                    {at - w * 0.5f - length * 0.5f, at + w * 0.5f - length * 0.5f, bottom, bottom + hh});
            }
        // The sweep below moves in one direction only and needs the openings in order.
        std::sort(holes.begin(), holes.end(), [](const Hole& p, const Hole& q) { return p.z0 < q.z0; });
        std::vector<std::pair<Vector3, Vector3>> parts;  // local centre, size
        // Pieces thinner than a millimetre are dropped. That is how a doorway gets no sill and an
        // opening up to the wall's top gets no lintel.
        auto part = [&](float z0, float z1, float y0, float y1) {
            if (z1 - z0 > 1e-3f && y1 - y0 > 1e-3f)
                parts.push_back({{0, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f}, {thick, y1 - y0, z1 - z0}});
        };
        // `z` marks how far the wall is already covered.
        float z = -length * 0.5f;
        for (const Hole& h : holes) {
            // An opening that begins before `z` either sticks out at the start or overlaps the
            // previous opening; both are refused.
            if (h.z0 < z - 1e-3f || h.z1 > length * 0.5f + 1e-3f || h.y1 > height + 1e-3f)
                throw BadDescription("'" + NameOf(o) + "': an opening does not fit the wall");
            // Three pieces per opening: the full-height wall before it, the part below it and the
            // part above it. A door 2.4 high in a wall 3 high leaves only the first piece and a
            // lintel of 0.6.
            part(z, h.z0, 0, height);
            part(h.z0, h.z1, 0, h.y0);
            part(h.z0, h.z1, h.y1, height);
            z = h.z1;
        }
        part(z, length * 0.5f, 0, height);
        MeshData mesh;
        std::string name = Unique(o, "Wall");
        for (auto& [c, s] : parts) {
            AddBox(mesh, c, s);
            // The mesh keeps local centres, since its node carries `mid` and `rot`; the solids
            // need world centres and apply both here.
            AddSolid(mid + rot * c, s, rot, name);
        }
        Emit(name, mid, rot, mesh, Material(o, {0.7f, 0.7f, 0.7f, 1}, "brick"), SolidExtras(o, false),
             geometry);
    }

    // A floor rectangle [x0, z0, x1, z1] with rectangular holes, "top" its upper face.
    void Slab(const json& o, Vector3 offset) {
        auto rect = [&](const json& r) {
            if (!r.is_array() || r.size() != 4)
                throw BadDescription("'" + NameOf(o) + "': rectangles are [x0, z0, x1, z1]");
            std::array<float, 4> v{r[0].get<float>() + offset.x, r[1].get<float>() + offset.z,
                                   r[2].get<float>() + offset.x, r[3].get<float>() + offset.z};
            // Corners may be given in either order; the clamps and the hole test below rely on low
            // before high.
            if (v[0] > v[2]) std::swap(v[0], v[2]);
            if (v[1] > v[3]) std::swap(v[1], v[3]);
            return v;
        };
        auto outer = rect(o.at("rect"));
        float top = Num(o, "top") + offset.y, thick = Num(o, "thickness", 0.2f);
        std::vector<std::array<float, 4>> holes;
        if (o.contains("holes"))
            for (const json& h : o["holes"]) holes.push_back(rect(h));
        // Every edge of the floor and of its holes becomes a grid line. Holes are clamped to the
        // floor's rectangle, so one that sticks out does not widen the floor.
        std::vector<float> xs{outer[0], outer[2]}, zs{outer[1], outer[3]};
        for (auto& h : holes) {
            xs.insert(xs.end(), {std::clamp(h[0], outer[0], outer[2]), std::clamp(h[2], outer[0], outer[2])});
            zs.insert(zs.end(), {std::clamp(h[1], outer[1], outer[3]), std::clamp(h[3], outer[1], outer[3])});
        }
        std::sort(xs.begin(), xs.end());
        // Equal lines, from holes that share an edge or touch the border, would make cells of zero
        // width.
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::sort(zs.begin(), zs.end());
        zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
        // Testing the middle of a cell is enough: hole edges are grid lines, so a cell lies wholly
        // inside a hole or wholly outside.
        auto inHole = [&](float x, float z) {
            for (auto& h : holes)
                if (x > h[0] && x < h[2] && z > h[1] && z < h[3]) return true;
            return false;
        };
        MeshData mesh;
        std::string name = Unique(o, "Slab");
        // Strips along z per column of the grid, merged where cells run on unbroken.
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            float cx = (xs[i] + xs[i + 1]) * 0.5f;
            size_t j = 0;
            while (j + 1 < zs.size()) {
                if (inHole(cx, (zs[j] + zs[j + 1]) * 0.5f)) {
                    ++j;
                    continue;
                }
                // `k` ends on the last free cell of the run. A floor 10 by 10 with a hole from 4
                // to 6 both ways has columns 0-4, 4-6 and 6-10; the outer two give one strip each,
                // the middle one two, so four boxes in all.
                size_t k = j;
                while (k + 2 < zs.size() && !inHole(cx, (zs[k + 1] + zs[k + 2]) * 0.5f)) ++k;
                Vector3 c{cx, top - thick * 0.5f, (zs[j] + zs[k + 1]) * 0.5f};
                Vector3 s{xs[i + 1] - xs[i], thick, zs[k + 1] - zs[j]};
                AddBox(mesh, c, s);
                AddSolid(c, s, {}, name);
                j = k + 1;
            }
        }
        // The rectangles already hold the offset and are in world space, so the node stays at the
        // origin.
        Emit(name, {}, {}, mesh, Material(o), SolidExtras(o), geometry);
    }

    // A ladder against a wall: "position" is the foot at the wall's face, "yaw" the way the
    // climber faces (into the wall), "height" the top it leads to. The climbable part is a
    // trigger box in front of the wall that reaches a metre above the top, so that the
    // climber rises clear of the edge and walks on; a "NextbotLadder" also links the floor
    // to the top for the agents.
    void Ladder(const json& o, Vector3 offset) {
        Vector3 pos = Vec3(o, "position") + offset;
        float yawDeg = Num(o, "yaw", 0.0f), height = Num(o, "height"), width = Num(o, "width", 0.8f);
        Quaternion rot = Quaternion::Euler(0, yawDeg, 0);
        std::string tag = o.contains("tag") ? o["tag"].get<std::string>() : "Ladder";
        const float reach = 1.0f, depth = 0.15f;
        MeshData mesh;
        AddLadderLook(mesh, width, height + reach);
        json e = {{"tag", tag}, {"collider", "box"}, {"trigger", true}};
        // Node space in glTF axes; x is 0, so only the depth toward the climber (-z) shows.
        e["size"] = ToJson({width, height + reach, depth});
        // Puts the box's bottom at the foot of the ladder and its back at the wall's face: with
        // depth 0.15 it spans z from -0.15 to 0.
        e["center"] = ToJson({0, (height + reach) * 0.5f, -depth * 0.5f});
        // An explicit "navLink" decides either way; only without it does the tag count.
        bool link = o.contains("navLink") ? o["navLink"].get<bool>() : tag == "NextbotLadder";
        if (link) {
            Vector3 fwd = rot * Vector3::forward();
            // The link starts 0.9 m in front of the wall at the foot and ends 0.9 m behind its
            // face at the top. For a foot at (0, 0, 5), yaw 0 and height 3 it runs from (0, 0,
            // 4.1) to (0, 3, 5.9). These are world positions, unlike the size and centre above.
            Vector3 start = pos - fwd * 0.9f, end = pos + fwd * 0.9f + Vector3{0, height, 0};
            // Extras go into the file unchanged, so the mirroring of x that AddNode does for
            // positions has to be done by hand.
            auto g = [](Vector3 v) { return ToJson({-v.x, v.y, v.z}); };  // glTF axes
            e["navLink"] = {{"start", g(start)}, {"end", g(end)}};
        }
        std::string name = Unique(o, tag);
        // No solid is added, so a ladder does not block markers.
        Emit(name, pos, rot, mesh, Material(o, {0.85f, 0.45f, 0.1f, 1}, ""), e, ladders);
    }

    void Row(const json& o, Vector3 offset) {
        int count = static_cast<int>(Num(o, "count"));
        Vector3 step = Vec3(o, "step");
        if (!o.contains("object")) throw BadDescription("'" + NameOf(o) + "': a row needs an \"object\"");
        // Copy i is shifted by i steps: with step (2, 0, 0), three copies stand at 0, 2 and 4. The
        // inner object may be a row itself, and as the offsets add up, this makes a grid. A count
        // of zero or less makes nothing.
        for (int i = 0; i < count; ++i) Object(o["object"], offset + step * static_cast<float>(i));
    }

    // What is kept of a finished maze, so that markers can be given as cells. The origin is the
    // low x, low z corner of cell (0, 0), at the foot of the walls.
    struct MazeInfo {
        Vector3 origin;
        float cell;
        int nx, nz;
    };

    void Maze(const json& o, Vector3 offset) {
        MazeInfo m;
        m.origin = Vec3(o, "origin") + offset;
        m.cell = Num(o, "cellSize", 4.0f);
        const json& cells = o.at("cells");
        m.nx = cells.at(0).get<int>();
        m.nz = cells.at(1).get<int>();
        // Two cells each way is the least that has an inner wall; with one, the loop openings
        // below would ask for a pick out of zero and divide by it.
        if (m.nx < 2 || m.nz < 2 || m.nx > 100 || m.nz > 100)
            throw BadDescription("'" + NameOf(o) + "': cells must be 2 to 100");
        float height = Num(o, "wallHeight", 3.0f), thick = Num(o, "wallThickness", 0.4f);
        std::mt19937 rng(static_cast<std::uint32_t>(Num(o, "seed", 1.0f)));
        // Each pick uses up one random number, so adding, removing or reordering picks changes the
        // maze that an existing seed gives.
        auto pick = [&](size_t n) {
            return static_cast<size_t>(rng() % n);
        };  // raw mt19937 output is portable

        // v[i][j]: wall on x = i between cells (i-1, j) and (i, j); h[i][j]: on z = j.
        std::vector<std::vector<char>> v(m.nx + 1, std::vector<char>(m.nz, 1)),
            h(m.nx, std::vector<char>(m.nz + 1, 1));
        // One entry per cell, at x * nz + z.
        std::vector<char> seen(m.nx * m.nz, 0);
        std::vector<std::pair<int, int>> stack{{0, 0}};
        seen[0] = 1;
        // Walks depth first from cell (0, 0), opening a wall to a random unvisited neighbour and
        // stepping back where there is none. Each new cell costs exactly one wall, so every cell
        // is reached and any two are joined by a single route.
        while (!stack.empty()) {
            auto [x, z] = stack.back();
            std::pair<int, int> options[4];
            int n = 0;
            if (x > 0 && !seen[(x - 1) * m.nz + z]) options[n++] = {x - 1, z};
            if (x + 1 < m.nx && !seen[(x + 1) * m.nz + z]) options[n++] = {x + 1, z};
            if (z > 0 && !seen[x * m.nz + z - 1]) options[n++] = {x, z - 1};
            if (z + 1 < m.nz && !seen[x * m.nz + z + 1]) options[n++] = {x, z + 1};
            if (n == 0) {
                stack.pop_back();
                continue;
            }
            auto [nx, nz] = options[pick(static_cast<size_t>(n))];
            // The wall between two neighbours has the higher of their two indices: stepping from x
            // = 2 to x = 3, or back, opens v[3][z].
            if (nx != x)
                v[std::max(x, nx)][z] = 0;
            else
                h[x][std::max(z, nz)] = 0;
            seen[nx * m.nz + nz] = 1;
            stack.push_back({nx, nz});
        }
        // Extra openings make loops, so that a chase is not a single corridor.
        int loops = static_cast<int>(Num(o, "loops", 0.0f));
        // A pick that hits an open wall counts as a try but not as a loop. The limit of 50 tries
        // per loop ends the search when more loops are asked for than there are walls left.
        // Indices start at 1 and stop short of the last line, so the outer border is never opened.
        for (int k = 0, tries = 0; k < loops && tries < loops * 50; ++tries) {
            if (pick(2) == 0) {
                int i = 1 + static_cast<int>(pick(static_cast<size_t>(m.nx - 1))),
                    j = static_cast<int>(pick(static_cast<size_t>(m.nz)));
                if (v[i][j]) v[i][j] = 0, ++k;
            } else {
                int i = static_cast<int>(pick(static_cast<size_t>(m.nx))),
                    j = 1 + static_cast<int>(pick(static_cast<size_t>(m.nz - 1)));
                if (h[i][j]) h[i][j] = 0, ++k;
            }
        }
        if (o.contains("clear"))
            for (const json& r : o["clear"]) {
                // An area of cells [i0, j0, i1, j1], both ends included. Only walls between its
                // cells go, so its rim stays: [2, 2, 3, 3] opens v[3][2], v[3][3], h[2][3] and
                // h[3][3]. Parts outside the maze are skipped.
                int i0 = r.at(0), j0 = r.at(1), i1 = r.at(2), j1 = r.at(3);
                for (int i = i0 + 1; i <= i1; ++i)
                    for (int j = j0; j <= j1; ++j)
                        if (i >= 0 && i <= m.nx && j >= 0 && j < m.nz) v[i][j] = 0;
                for (int i = i0; i <= i1; ++i)
                    for (int j = j0 + 1; j <= j1; ++j)
                        if (i >= 0 && i < m.nx && j >= 0 && j <= m.nz) h[i][j] = 0;
            }
        MeshData mesh;
        std::string name = Unique(o, "Maze");
        // Centres are in world space and maze walls run along the axes, so no rotation is needed
        // and the node can stay at the origin.
        auto wall = [&](Vector3 c, Vector3 s) {
            AddBox(mesh, c, s);
            AddSolid(c, s, {}, name);
        };
        const float y = m.origin.y + height * 0.5f;
        for (int i = 0; i <= m.nx; ++i)
            for (int j = 0; j < m.nz;) {
                if (!v[i][j]) {
                    ++j;
                    continue;
                }
                // Joins neighbouring wall pieces into one long box, which saves faces and solids.
                int k = j;
                while (k + 1 < m.nz && v[i][k + 1]) ++k;
                float z0 = m.origin.z + j * m.cell, z1 = m.origin.z + (k + 1) * m.cell;
                // The extra thickness adds half a wall at each end, which fills the corners where
                // walls meet. Three cells of 4 with thickness 0.4 give a box 12.4 long.
                wall({m.origin.x + i * m.cell, y, (z0 + z1) * 0.5f}, {thick, height, z1 - z0 + thick});
                j = k + 1;
            }
        for (int j = 0; j <= m.nz; ++j)
            for (int i = 0; i < m.nx;) {
                if (!h[i][j]) {
                    ++i;
                    continue;
                }
                int k = i;
                while (k + 1 < m.nx && h[k + 1][j]) ++k;
                float x0 = m.origin.x + i * m.cell, x1 = m.origin.x + (k + 1) * m.cell;
                wall({(x0 + x1) * 0.5f, y, m.origin.z + j * m.cell}, {x1 - x0 + thick, height, thick});
                i = k + 1;
            }
        Emit(name, {}, {}, mesh, Material(o, {0.7f, 0.7f, 0.7f, 1}, "brick"), SolidExtras(o, false),
             geometry);
        // Stored under the numbered name, so markers refer to a second unnamed maze as "Maze 2".
        mazes[name] = m;
    }

    // Runs after the objects and before the markers, so markers are checked against the doors as
    // well.
    void Doors() {
        if (!desc.contains("exitDoors")) return;
        int group = Group("ExitDoors");
        int n = 0;
        for (const json& d : desc["exitDoors"]) {
            Vector3 base = Vec3(d, "position");
            Vector3 size = Vec3(d, "size", Vector3{1.6f, 2.2f, 0.2f});
            Quaternion rot = Quaternion::Euler(0, Num(d, "yaw", 0.0f), 0);
            // The door's own point sits 0.9 m up, so a player standing in front of it is
            // within pick-up reach of it.
            const float raise = 0.9f;
            MeshData mesh;
            // The mesh is lowered by as much as the node is raised, so the door still stands on
            // its base. At height 2.2 its centre is 1.1 - 0.9 = 0.2 and its bottom -0.9 from the
            // node.
            AddBox(mesh, {0, size.y * 0.5f - raise, 0}, size);
            std::string name = "ExitDoor " + std::to_string(++n);
            json e = {{"tag", d.contains("tag") ? d["tag"] : json("ExitDoor")},
                      {"collider", "box"},
                      {"walkable", false}};
            Emit(name, base + Vector3{0, raise, 0}, rot, mesh, Material(d, {0.2f, 0.8f, 0.3f, 1}, ""), e,
                 group);
            // Measured from the base and not from the raised node, so the solid covers the same
            // space as the door.
            AddSolid(base + rot * Vector3{0, size.y * 0.5f, 0}, size, rot, name);
            doorPositions.push_back(base + Vector3{0, raise, 0});
        }
        report.markerCounts.push_back({"ExitDoors", static_cast<size_t>(n)});
    }

    // A marker's place and heading (a yaw in degrees; a respawn point's is the way a fresh
    // player looks, so it should point into open space).
    struct Marker {
        Vector3 at;
        std::optional<float> yaw;  // none: the generator chooses (see OpenHeading)
    };

    // Reads the optional last number of an array: index 3 in [x, y, z, yaw], index 2 in a cell [i,
    // j, yaw].
    static std::optional<float> Yaw(const json& e, size_t index) {
        if (e.is_array() && e.size() > index) return e[index].get<float>();
        return std::nullopt;
    }

    // How far a player standing at `p` sees along `yaw` before a solid (at most `reach`).
    float ClearView(Vector3 p, float yaw, float reach) const {
        const Vector3 eye = p + Vector3{0.0f, 0.5f, 0.0f};
        const Vector3 dir = Quaternion::Euler(0, yaw, 0) * Vector3{0.0f, 0.0f, 1.0f};
        // Looks ahead in steps of 0.25 m. The margin of 0.3 makes even a very thin wall at least
        // 0.6 thick, so a step cannot jump over it when it is met face on.
        for (float d = 0.25f; d < reach; d += 0.25f)
            for (const Solid& s : solids)
                if (s.Contains(eye + dir * d, 0.3f)) return d;
        return reach;
    }

    // The heading (of 16) with the longest clear view; the first of equals, so open ground
    // keeps yaw 0.
    float OpenHeading(Vector3 p) const {
        // A start below any real view makes the first heading count even when it is blocked at
        // once.
        float best = 0.0f, bestView = -1.0f;
        for (int k = 0; k < 16; ++k) {
            const float yaw = 22.5f * static_cast<float>(k);
            // Views end at 30 m, so headings that are clear beyond that are equal and the lowest
            // yaw wins.
            const float view = ClearView(p, yaw, 30.0f);
            if (view > bestView + 0.01f) {
                bestView = view;
                best = yaw;
            }
        }
        return best;
    }

    // Expands one group's list into single markers. The forms may be mixed, and the order is kept,
    // since Markers numbers the names by it.
    std::vector<Marker> Entries(const std::string& group, const json& list) {
        std::vector<Marker> out;
        for (const json& e : list) {
            if (e.is_array()) {
                if (e.size() != 3 && e.size() != 4)
                    throw BadDescription(group + ": a marker is [x, y, z] or [x, y, z, yaw]");
                out.push_back({{e[0].get<float>(), e[1].get<float>(), e[2].get<float>()}, Yaw(e, 3)});
            } else if (e.is_object() && e.contains("line")) {
                Vector3 a = Vec3(e["line"].at(0), group + " line"),
                        b = Vec3(e["line"].at(1), group + " line");
                int n = e.at("count").get<int>();
                std::optional<float> yaw;
                if (e.contains("yaw")) yaw = e["yaw"].get<float>();
                // Both ends are included: three markers from z = 0 to z = 10 stand at 0, 5 and 10.
                // A single one takes the start, which also avoids dividing by n - 1 = 0.
                for (int i = 0; i < n; ++i)
                    out.push_back({n == 1 ? a : Vector3::Lerp(a, b, float(i) / float(n - 1)), yaw});
            } else if (e.is_object() && e.contains("cells")) {
                std::string mazeName = e.at("maze").get<std::string>();
                // Found only if the maze was built earlier in this run, under the name that Unique
                // gave it.
                auto it = mazes.find(mazeName);
                if (it == mazes.end()) throw BadDescription(group + ": no maze named '" + mazeName + "'");
                const MazeInfo& m = it->second;
                float y = e.contains("y") ? e["y"].get<float>() : 1.0f;
                for (const json& c : e["cells"]) {
                    int i = c.at(0), j = c.at(1);
                    if (i < 0 || j < 0 || i >= m.nx || j >= m.nz)
                        throw BadDescription(group + ": a cell outside the maze");
                    // Half a cell is added to reach the middle. With cells of 4 and the origin at
                    // zero, cell (2, 0) gives x = 10 and z = 2, at the default height of 1.
                    out.push_back(
                        {{m.origin.x + (i + 0.5f) * m.cell, m.origin.y + y, m.origin.z + (j + 0.5f) * m.cell},
                         Yaw(c, 2)});
                }
            } else {
                throw BadDescription(group + ": a marker must be [x, y, z], {\"line\"...} or {\"cells\"...}");
            }
        }
        return out;
    }

    void Markers() {
        if (!desc.contains("markers")) return;
        static const std::map<std::string, std::string> singular = {
            {"RespawnPoints", "RespawnPoint"},
            {"NextbotRespawnPoints", "NextbotRespawnPoint"},
            {"CoinMarks", "Coin"},
            {"KeyMarks", "Key"},
            {"MedkitMarks", "Medkit"}};
        for (auto& [group, list] : desc["markers"].items()) {
            auto it = singular.find(group);
            // Groups that are not listed still work: "Flags" gives "Flags mark 1", "Flags mark 2"
            // and so on.
            std::string one = it != singular.end() ? it->second : group + " mark";
            int parent = Group(group);
            std::vector<Marker> points = Entries(group, list);
            for (size_t i = 0; i < points.size(); ++i) {
                std::string name = one + " " + std::to_string(i + 1);
                // Comes before the node is written; a marker inside a solid ends the whole build.
                Check(points[i].at, group + "/" + name);
                // A fresh player looks along its respawn point's heading: into open space.
                float yaw =
                    points[i].yaw.value_or(group == "RespawnPoints" ? OpenHeading(points[i].at) : 0.0f);
                // Markers are nodes without a mesh: a name, a place and a heading.
                writer.AddChild(parent, writer.AddNode({name, points[i].at,
                                                        engine::Quaternion::Euler(0, yaw, 0), -1, nullptr}));
            }
            report.markerCounts.push_back({group, points.size()});
        }
    }

    // A marker must be free and stand over something within 3 m.
    void Check(Vector3 p, const std::string& what) {
        for (const Solid& s : solids)
            if (s.Contains(p, 0.05f))
                throw BadDescription(what + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                     ", " + std::to_string(p.z) + ") is inside '" + s.name + "'");
        // With no floor at all this value stays, and the distance is then large enough to give the
        // warning as well.
        float best = -1e9f;
        for (const Solid& s : solids) {
            float top;
            // Surfaces above the marker, such as a ceiling, are no floor. The centimetre of
            // tolerance accepts a marker that lies exactly on a surface despite rounding.
            if (s.TopAt(p, top) && top <= p.y + 0.01f) best = std::max(best, top);
        }
        // A missing floor is only reported, while a blocked marker is an error.
        if (p.y - best > 3.0f) report.warnings.push_back(what + " has no floor within 3 m below it");
    }

    const json& desc;
    GltfWriter& writer;
    BuildReport& report;
    std::map<std::string, Color> palette;
    // How often each base name was asked for; shared by all object types, so a ramp and a box with
    // the same name are numbered together.
    std::map<std::string, int> nameCount;
    std::map<std::string, MazeInfo> mazes;
    // Complete only once the objects and doors are done; checks made earlier would miss what comes
    // later.
    std::vector<Solid> solids;
    std::vector<Vector3> doorPositions;
    int geometry = -1, ladders = -1;
};

}  // namespace

bool BuildMap(const json& description, GltfWriter& writer, BuildReport& report, std::string& error) {
    try {
        // The JSON library's own exceptions, from at() on a missing key or get() on a wrong type,
        // derive from std::exception too. The handlers can therefore leave such checks to the
        // library, and the message still reaches `error`.
        Builder(description, writer, report).Run();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace mapgen
