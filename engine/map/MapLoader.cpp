/*
 * Turns a map file into live objects in two stages. Prepare reads the file into a MapDocument
 * without a World and can bake a nav mesh from it; Load then walks the node tree with Builder,
 * which creates the objects, records marker groups and gathers nav sources. The document walk and
 * the object walk both go through AppendBakeSources, so the same shapes count in either. Load
 * adopts the mesh Prepare baked, or bakes one itself if there is none. A failed read creates no
 * objects, while a failed bake leaves them in place.
 */
#include "engine/map/MapLoader.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/map/MapDocument.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

// The pointer refers into this result's own table, so loading into the same result again, which
// clears it, leaves the pointer dangling.
const MarkerGroup* MapLoadResult::Group(std::string_view name) const {
    auto it = groups.find(name);
    return it == groups.end() ? nullptr : &it->second;
}

// Zero means there is no such group: Builder::Groups skips nodes without children, so a group it
// records has at least one marker.
size_t MapLoadResult::Count(std::string_view name) const {
    const MarkerGroup* g = Group(name);
    return g ? g->markers.size() : 0;
}

namespace {

using PointMap = std::function<Vector3(Vector3)>;

// Vertices keep their order, which is what lets the indices be copied unchanged.
NavBakeSource SourceFrom(const MeshData& mesh, const PointMap& toWorld, bool walkable) {
    NavBakeSource s;
    s.vertices.reserve(mesh.positions.size());
    for (const Vector3& p : mesh.positions) s.vertices.push_back(toWorld(p));
    s.indices = mesh.indices;
    s.walkable = walkable;
    return s;
}

// What one node gives the nav bake: its mesh faces unless it is a trigger, left out of the
// nav or a box, and its box collider (fitted to the mesh or given) as a box.
void AppendBakeSources(const MapDocument& doc, const MapNodeDoc& n, const PointMap& toWorld,
                       std::vector<NavBakeSource>& out) {
    // The centre is added while the corners are still in node space, so the node's rotation and
    // scale act on the offset as well as on the box.
    auto box = [&](Vector3 center, Vector3 size) {
        if (n.trigger || !n.nav) return;
        auto mesh = MeshData::Box(size);
        for (Vector3& p : mesh->positions) p += center;
        out.push_back(SourceFrom(*mesh, toWorld, n.walkable));
    };
    if (n.mesh >= 0) {
        Vector3 lo{}, hi{};
        bool any = false;
        for (const MapPrimitiveDoc& p : doc.meshes[static_cast<size_t>(n.mesh)].primitives) {
            if (n.collider != MapColliderKind::None && !n.trigger && n.nav &&
                n.collider != MapColliderKind::Box)
                out.push_back(SourceFrom(*p.mesh, toWorld, n.walkable));
            Vector3 a = p.mesh->boundsMin(), b = p.mesh->boundsMax();
            // The first primitive seeds the bounds, since starting from zero would stretch the box
            // to the node's origin. Primitives spanning 2..4 and 6..8 on x give 2..8, a box of
            // size 6 centred on 5.
            lo = any ? Vector3::Min(lo, a) : a;
            hi = any ? Vector3::Max(hi, b) : b;
            any = true;
        }
        // A mesh without primitives has no bounds to fit, so it adds no box.
        if (n.collider == MapColliderKind::Box && !n.boxSize && any) box((lo + hi) * 0.5f, hi - lo);
    }
    // The complement of the fitted case above, so a node never yields two boxes. Missing values
    // mean a unit cube at the node's origin. Builder::Node tests the same condition; change both
    // together or the bake and the colliders part ways.
    if (n.collider == MapColliderKind::Box && (n.boxSize || n.mesh < 0))
        box(n.boxCenter.value_or(Vector3::zero()), n.boxSize.value_or(Vector3::one()));
}

// The nav input of a document placed at the origin, walking the node tree as Builder does.
void CollectNavInput(const MapDocument& doc, int index, const PointMap& parent, PreparedMap& out) {
    const MapNodeDoc& n = doc.nodes[static_cast<size_t>(index)];
    // Scale, then rotation, then translation, then the parent's map: with position x = 10, scale 2
    // and no rotation, a point at x = 1 goes to 12 before the parent applies. Captures are by
    // reference, so the map must not outlive this call.
    PointMap toWorld = [&n, &parent](Vector3 p) {
        return parent(n.position + n.rotation * Vector3::Scale(p, n.scale));
    };
    AppendBakeSources(doc, n, toWorld, out.bakeSources);
    // Links are already in world space and skip toWorld.
    if (n.navLink) out.navLinks.push_back(*n.navLink);
    for (int c : n.children) CollectNavInput(doc, c, toWorld, out);
}

// Serves one load and keeps references to its arguments. Node must have run for every root before
// Groups or BakeSources, as both walk the list it fills.
class Builder {
public:
    Builder(World& w, const MapDocument& d, MapLoadResult& r) : world(w), doc(d), result(r) {}

    void Node(int index, Transform* parent) {
        const MapNodeDoc& n = doc.nodes[static_cast<size_t>(index)];
        GameObject* go = world.CreateGameObject(n.name, parent);
        Transform& t = go->transform();
        t.SetLocalPosition(n.position);
        t.SetLocalRotation(n.rotation);
        t.SetLocalScale(n.scale);
        Dress(*go, n);
        if (n.mesh >= 0) Mesh(*go, n, doc.meshes[static_cast<size_t>(n.mesh)]);
        if (n.collider == MapColliderKind::Box && (n.boxSize || n.mesh < 0)) ExplicitBox(*go, n);
        if (n.navLink) result.navLinks.push_back(*n.navLink);
        // Only node objects are listed, not the extra ones Mesh makes per primitive.
        // AppendBakeSources covers all primitives of a node, so listing those too would bake them
        // twice.
        built.push_back({go, index});
        for (int c : n.children) Node(c, &t);
    }

    // The nav input of every node built, from the objects' own transforms.
    void BakeSources() {
        // These transforms include whatever parent the map was loaded under, which the document
        // walk in Prepare does not see.
        for (const auto& [go, index] : built) {
            const Transform& t = go->transform();
            AppendBakeSources(
                doc, doc.nodes[static_cast<size_t>(index)], [&t](Vector3 p) { return t.TransformPoint(p); },
                result.bakeSources);
        }
    }

    void Groups() {
        for (const auto& [go, index] : built) {
            const MapNodeDoc& node = doc.nodes[static_cast<size_t>(index)];
            // A group is a node with children but no mesh of its own; its name is the key.
            if (node.mesh >= 0 || node.children.empty()) continue;
            const std::string& name = node.name;
            // The first in depth-first order wins. The later node and its children still exist as
            // objects and are only left out of the table.
            if (result.groups.count(name)) {
                // Load picks this warning out by its opening words to log it, so a change of
                // wording here must be made there too.
                result.warnings.push_back("a second group named \"" + name + "\" was ignored");
                continue;
            }
            MarkerGroup group;
            group.parent = go;
            // markers and positions run in parallel, index for index. The positions are copies
            // taken now and do not follow a marker that moves later.
            for (Transform* child : go->transform().children()) {
                group.markers.push_back(&child->gameObject());
                group.positions.push_back(child->position());
            }
            result.groups.emplace(name, std::move(group));
        }
    }

private:
    void Dress(GameObject& go, const MapNodeDoc& n) {
        if (!n.tag.empty()) go.SetTag(n.tag);
        go.SetLayer(n.layer);
    }

    // The document material's colour and texture come before the node's own, and white is the last
    // resort. Equal results share one Material, so changing it on one object changes it on the
    // others; a shared material without a base keeps the name of the first node that asked.
    std::shared_ptr<Material> MaterialFor(int index, const MapNodeDoc& n) {
        const MapMaterialDoc* base = index >= 0 ? &doc.materials[static_cast<size_t>(index)] : nullptr;
        Color color = base && base->color ? *base->color : n.color.value_or(Color::white());
        std::string texture = base && !base->texturePath.empty() ? base->texturePath : n.texturePath;
        char key[160];
        // The key holds the index as well as the look, so two document materials of the same
        // colour stay apart. Index 2 in opaque white gives "2|1.0000|1.0000|1.0000|1.0000|"
        // followed by the texture path.
        std::snprintf(key, sizeof(key), "%d|%.4f|%.4f|%.4f|%.4f|", index, color.r, color.g, color.b, color.a);
        std::string k = key + texture;
        auto it = materials.find(k);
        if (it != materials.end()) return it->second;
        auto m = std::make_shared<Material>(color, base ? base->name : n.name);
        m->texturePath = texture;
        m->transparent = (base && base->transparent) || color.a < 1.0f;
        materials.emplace(k, m);
        return m;
    }

    // The first primitive sits on the node's object and each further one on a child of it: a node
    // "wall" with three primitives gives "wall", "wall#1" and "wall#2". Mesh colliders go on each
    // holder, while a fitted box goes once on the node and spans them all.
    void Mesh(GameObject& go, const MapNodeDoc& n, const MapMeshDoc& mesh) {
        Vector3 lo{}, hi{};
        bool any = false;
        for (size_t i = 0; i < mesh.primitives.size(); ++i) {
            const MapPrimitiveDoc& p = mesh.primitives[i];
            GameObject* holder = &go;
            if (i > 0) {
                holder = world.CreateGameObject(n.name + "#" + std::to_string(i), &go.transform());
                Dress(*holder, n);
            }
            holder->AddComponent<MeshFilter>()->mesh = p.mesh;
            holder->AddComponent<MeshRenderer>()->material = MaterialFor(p.material, n);
            if (n.collider == MapColliderKind::Mesh) {
                auto* c = holder->AddComponent<MeshCollider>();
                c->sharedMesh = p.mesh;
                c->isTrigger = n.trigger;
            }
            Vector3 a = p.mesh->boundsMin(), b = p.mesh->boundsMax();
            lo = any ? Vector3::Min(lo, a) : a;
            hi = any ? Vector3::Max(hi, b) : b;
            any = true;
        }
        if (n.collider == MapColliderKind::Box && !n.boxSize && any) Box(go, n, (lo + hi) * 0.5f, hi - lo);
    }

    void ExplicitBox(GameObject& go, const MapNodeDoc& n) {
        Box(go, n, n.boxCenter.value_or(Vector3::zero()), n.boxSize.value_or(Vector3::one()));
    }

    void Box(GameObject& go, const MapNodeDoc& n, Vector3 center, Vector3 size) {
        auto* c = go.AddComponent<BoxCollider>();
        c->center = center;
        c->size = size;
        c->isTrigger = n.trigger;
    }

    World& world;
    const MapDocument& doc;
    MapLoadResult& result;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials;
    std::vector<std::pair<GameObject*, int>> built;
};

void ApplyRenderSettings(World& world, const MapSettings& s) {
    // A map without fog or sky leaves the world's present settings alone, and having just one of
    // them leaves the other as it was.
    if (!s.hasFog && !s.hasSky) return;
    RenderSettings& rs = world.Service<RenderSettings>();
    if (s.hasFog) {
        rs.fog = true;
        rs.fogColor = s.fogColor;
        rs.fogDensity = s.fogDensity;
        rs.fogMode = RenderSettings::ExponentialSquared;
    }
    if (s.hasSky) {
        auto sky = std::make_shared<Material>(s.skyColor, "Sky");
        sky->SetColor("_SkyTint", s.skyColor);
        sky->SetColor("_GroundColor", s.skyGroundColor);
        rs.skybox = sky;
    }
}

}  // namespace

struct PreparedMapNav {
    NavBuildResult built;
    NavBakeSettings settings;
    double milliseconds = 0;
};

// Progress is stored through the atomic, so another thread may poll it. The bake fills the upper
// half: half done reads 0.75. A failed read returns early with progress still at 0.05, so a caller
// must not wait for 1.
PreparedMap MapLoader::Prepare(const std::string& path, bool bakeNavMesh, std::atomic<float>* progress) {
    auto report = [progress](float p) {
        if (progress) progress->store(p);
    };
    PreparedMap out;
    out.path = path;
    report(0.05f);
    auto doc = std::make_shared<MapDocument>();
    if (!ReadMapDocument(path, *doc, out.error)) return out;
    // Set only after a successful read, so a half-filled document never gets out.
    out.doc = doc;
    report(0.4f);
    if (bakeNavMesh) {
        const PointMap origin = [](Vector3 p) { return p; };
        for (int r : doc->roots) CollectNavInput(*doc, r, origin, out);
        report(0.5f);
        auto nav = std::make_shared<PreparedMapNav>();
        nav->settings = doc->settings.nav;
        auto t0 = std::chrono::steady_clock::now();
        nav->built = BuildNavMesh(out.bakeSources, nav->settings, out.navLinks,
                                  [&report](float done) { report(0.5f + 0.5f * done); });
        nav->milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        out.nav = std::move(nav);
    }
    report(1.0f);
    return out;
}

GameObject* MapLoader::Load(World& world, const std::string& path, MapLoadResult& result,
                            const MapLoadOptions& options) {
    // No bake here: the other Load does it if the options ask, from the placed objects and so with
    // options.parent taken into account.
    PreparedMap prepared = Prepare(path, false);
    return Load(world, prepared, result, options);
}

GameObject* MapLoader::Load(World& world, PreparedMap& prepared, MapLoadResult& result,
                            const MapLoadOptions& options) {
    // Cleared before the error check, so a failed load leaves nothing from an earlier one.
    result = {};
    const std::string& path = prepared.path;
    if (!prepared.ok()) {
        std::string line = "Map load failed: " + path + ": " + prepared.error;
        world.log().Error(line);
        result.errors.push_back(line);
        return nullptr;
    }
    const MapDocument& doc = *prepared.doc;
    for (const std::string& w : doc.warnings) {
        world.log().Warning("Map " + path + ": " + w);
        result.warnings.push_back(w);
    }

    // Built switched off so that every component wakes once, with its fields already set.
    GameObject* root = world.CreateGameObject(doc.name, options.parent);
    root->SetActive(false);
    Builder builder(world, doc, result);
    for (int r : doc.roots) builder.Node(r, &root->transform());
    builder.Groups();
    builder.BakeSources();
    // Groups and BakeSources come before this, so they read the transforms as the document set
    // them, before any component wakes.
    root->SetActive(true);
    result.root = root;
    result.settings = doc.settings;
    // The document's warnings are in this list too and were logged above; the prefix test keeps
    // them from being logged twice.
    for (const std::string& w : result.warnings)
        if (w.rfind("a second group", 0) == 0) world.log().Warning("Map " + path + ": " + w);

    if (options.applyRenderSettings) ApplyRenderSettings(world, doc.settings);
    if (options.bakeNavMesh) {
        NavMesh& navMesh = world.Service<NavMesh>();
        if (prepared.nav) {
            // Baked by Prepare from the same document placed at the origin.
            PreparedMapNav& nav = *prepared.nav;
            // The build result is moved out, so nav is reset next. A second Load of the same
            // prepared map then takes the Bake branch instead of adopting an emptied mesh.
            result.navBaked = navMesh.Adopt(std::move(nav.built), nav.settings, nav.milliseconds);
            prepared.nav.reset();
        } else {
            result.navBaked = navMesh.Bake(result.bakeSources, result.settings.nav, result.navLinks);
        }
        // Not fatal: the root is still returned, so callers must look at navBaked or errors as
        // well as the pointer.
        if (!result.navBaked) {
            std::string line = "Map " + path + ": the nav mesh could not be baked";
            world.log().Error(line);
            result.errors.push_back(line);
        }
    }
    return root;
}

}  // namespace engine
