#pragma once
// Loads a map: a glTF 2.0 file (.gltf with its buffers, or .glb) whose nodes become scene
// objects under one root, then bakes the World's nav mesh from its walkable geometry.
//
// Each node becomes a GameObject with the node's name and pose. Node extras (a JSON object)
// refine it:
//   "tag"       object tag, kept as written for the game to compare (ground surfaces,
//               ladders and the like)
//   "layer"     int, 0..31
//   "collider"  "mesh" (default for nodes with a mesh), "box" (fitted to the mesh, or
//               "size"/"center" in the node's space), "none" (default for empty nodes)
//   "trigger"   bool: the collider is a trigger
//   "walkable"  bool, default true: its upward faces are floor for the nav mesh; false
//               still blocks the nav mesh
//   "nav"       bool, default true: false leaves the node out of the nav mesh entirely
//   "navLink"   {"start": [x,y,z], "end": [x,y,z], "bidirectional": bool} in glTF world
//               space: an off-mesh link the agents may take (a ladder)
//   "color", "texture"  material colour ("#RRGGBB[AA]" or [r,g,b,a]) and picture (a path
//               relative to the map's folder) when the glTF material gives none
// A node with a mesh gets a MeshFilter and a MeshRenderer (the glTF material's base colour
// and picture), and its collider. A mesh of several primitives puts the second and later ones
// on child objects named "<node>#<i>". Empty nodes are markers.
//
// Marker groups: every node without a mesh of its own that has children is reported as a group
// under the node's name, its children being the markers (a game decides which names it reads).
// A second group of a name already reported is ignored, with a warning.
// Map settings come from the scene's extras (or the single root node's): "nav" (the bake
// settings, names as in NavBakeSettings), "fog" {"color", "density"}, "sky" {"color",
// "groundColor"}.
//
// An unreadable, truncated or malformed map (bad JSON, missing or short buffers, indices
// out of range, numbers that are not finite, node cycles) logs one Error line naming the
// file and the reason, creates no object and returns nullptr.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/nav/NavBake.h"

namespace engine {

class World;

struct MarkerGroup {
    GameObject* parent = nullptr;      // the group's own object
    std::vector<GameObject*> markers;  // its children, in file order
    std::vector<Vector3> positions;    // their world positions when loaded
};

struct MapSettings {
    NavBakeSettings nav;
    bool hasFog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    bool hasSky = false;
    Color skyColor{0.5f, 0.7f, 0.9f, 1.0f};
    Color skyGroundColor{0.35f, 0.35f, 0.35f, 1.0f};
};

struct MapLoadOptions {
    Transform* parent = nullptr;      // where the map's root goes
    bool bakeNavMesh = true;          // bake the World's NavMesh from the map
    bool applyRenderSettings = true;  // the map's fog and sky go to the World's RenderSettings
};

struct MapLoadResult {
    GameObject* root = nullptr;
    std::map<std::string, MarkerGroup, std::less<>> groups;  // every group, by name
    std::vector<NavBakeSource> bakeSources;
    std::vector<NavOffMeshLink> navLinks;
    MapSettings settings;
    bool navBaked = false;
    std::vector<std::string> errors;    // why the load failed (or the bake did)
    std::vector<std::string> warnings;  // parts skipped (points, lines, unknown extras)

    const MarkerGroup* Group(std::string_view name) const;
    // Number of markers in a group; 0 when absent.
    size_t Count(std::string_view name) const;
};

struct MapDocument;
struct PreparedMapNav;

// The half of a load that needs no World: the file read and checked, and its nav mesh baked.
// Made by MapLoader::Prepare on any thread, used once by MapLoader::Load on the main thread.
struct PreparedMap {
    std::string path;
    std::shared_ptr<MapDocument> doc;  // null when the file could not be read
    std::string error;                 // why it could not
    std::vector<NavBakeSource> bakeSources;
    std::vector<NavOffMeshLink> navLinks;
    std::shared_ptr<PreparedMapNav> nav;  // the baked mesh (or why the bake failed)
    bool ok() const { return doc != nullptr; }
};

class MapLoader {
public:
    // The map's root object (named after the glTF scene, or the file name), or nullptr.
    // The pointers in `result` stay valid as long as the map's objects live.
    static GameObject* Load(World& world, const std::string& path, MapLoadResult& result,
                            const MapLoadOptions& options = {});
    // Reads `path` and, when `bakeNavMesh`, bakes its nav mesh; touches no World, so it may
    // run on a worker thread. `progress` (when given) climbs from 0 to 1.
    static PreparedMap Prepare(const std::string& path, bool bakeNavMesh = true,
                               std::atomic<float>* progress = nullptr);
    // Builds the prepared map into `world` as Load does, logging what Load logs; the nav
    // mesh baked by Prepare is handed to the World's NavMesh instead of being baked again.
    static GameObject* Load(World& world, PreparedMap& prepared, MapLoadResult& result,
                            const MapLoadOptions& options = {});
};

}  // namespace engine
