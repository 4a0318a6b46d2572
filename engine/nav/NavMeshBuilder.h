#pragma once
// Recast pipeline: world-space triangles in, a tiled Detour nav mesh out. Used by NavMesh;
// kept apart so that the service reads as queries and agents only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavBake.h"

class dtNavMesh;

namespace engine {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

// Polygon areas and flags of the meshes we build.
enum NavArea : unsigned char { NavAreaGround = 0, NavAreaLink = 1 };
enum NavFlag : unsigned short { NavFlagWalk = 1, NavFlagLink = 2 };

struct NavBuildResult {
    DetourMeshPtr mesh;
    int tileCount = 0;  // tiles that hold polygons
    int polyCount = 0;
    int linkCount = 0;  // off-mesh links stored
    Vector3 boundsMin, boundsMax;
    std::string error;  // why the build failed; empty on success
};

// `progress`, when given, hears the share of tiles built (0 to 1) after each tile.
NavBuildResult BuildNavMesh(const std::vector<NavBakeSource>& sources, const NavBakeSettings& settings,
                            const std::vector<NavOffMeshLink>& links,
                            const std::function<void(float)>& progress = {});

}  // namespace engine
