#pragma once
// What a nav-mesh bake is made from: world-space triangle soups, the agent the mesh is
// shaped for, and optional off-mesh links (ladders the agents may take).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {

class Transform;

struct NavBakeSettings {
    float agentRadius = 0.5f;     // metres kept free from walls
    float agentHeight = 2.0f;     // headroom needed to pass
    float agentMaxClimb = 0.4f;   // highest step walked up without a ramp
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // voxel size on the ground plane
    float cellHeight = 0.1f;      // voxel size upwards
    // Tile edge in cells. Large maps bake as several tiles so that a tile never runs out of
    // polygon ids; 0 bakes everything as one tile.
    int tileSize = 128;
};

// The settings a bake accepts; a map asking for more is refused before anything is built.
//   agentRadius 0..10 m, agentHeight 0.05..20 m, agentMaxClimb 0..20 m, agentMaxSlope
//   0..89.9 degrees, cellSize 0.01..10 m, cellHeight 0.01..10 m, tileSize 0 or 16..4096
//   cells; the agent sizes in cells (height / cellHeight, climb / cellHeight, radius /
//   cellSize) at most 250, 250 and 120.
// Beyond them the bake estimates its work before it starts: at most kNavMaxBakeColumns grid
// columns over all tiles (borders included), so no map makes a bake run for minutes.
inline constexpr int kNavMaxTileSize = 4096;
inline constexpr double kNavMaxBakeColumns = 64.0 * 1024 * 1024;

// False with `error` naming the first setting out of its range.
bool CheckNavBakeSettings(const NavBakeSettings& settings, std::string& error);

// One piece of geometry in world space. Walkable sources give floors; the others only block.
struct NavBakeSource {
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, clockwise seen from the front
    bool walkable = true;

    // Copies `mesh` into world space through the transform chain of `transform`.
    static NavBakeSource FromMesh(const MeshData& mesh, const Transform& transform, bool walkable = true);
    // Copies `mesh` placed by a single position, rotation and scale.
    static NavBakeSource FromMesh(const MeshData& mesh, Vector3 position, Quaternion rotation,
                                  Vector3 scale = Vector3::one(), bool walkable = true);
};

// A jump between two points of the mesh that the floor does not join (a ladder). Agents cross
// it in a straight line at their speed.
struct NavOffMeshLink {
    Vector3 start;
    Vector3 end;
    bool bidirectional = true;
    float radius = 0.0f;  // how close to `start` an agent must come; 0 uses the agent radius
};

}  // namespace engine
