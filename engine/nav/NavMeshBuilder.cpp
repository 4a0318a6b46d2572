/*
 * Turns triangle meshes into a Detour navigation mesh that agents can walk on. Sources are
 * converted to world-space vertices, the settings are checked, and all triangles are merged into
 * one soup that the tile builds only read. The soup's bounds are cut into square tiles, and a few
 * threads run Recast's stages on them, from height field to packed Detour data. The calling thread
 * reports progress, waits for the threads, then adds the finished tiles in row order. Failures
 * come back as text in the result, whose mesh is set only once everything has succeeded.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Transform.h"

namespace engine {

// Detour objects come from its own allocator, so plain delete must not be used. Freeing the mesh
// also frees the data of tiles added with DT_TILE_FREE_DATA.
void DetourMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

// Bakes the transform into the vertices, so later stages work in world space only. Indices are
// copied unchecked; MakeSoup rejects those out of range.
NavBakeSource NavBakeSource::FromMesh(const MeshData& mesh, const Transform& transform, bool walkable) {
    NavBakeSource s;
    s.vertices.reserve(mesh.positions.size());
    for (const Vector3& p : mesh.positions) s.vertices.push_back(transform.TransformPoint(p));
    s.indices = mesh.indices;
    s.walkable = walkable;
    return s;
}

// Scales first, then rotates, then moves, for callers that have a pose but no Transform.
NavBakeSource NavBakeSource::FromMesh(const MeshData& mesh, Vector3 position, Quaternion rotation,
                                      Vector3 scale, bool walkable) {
    NavBakeSource s;
    s.vertices.reserve(mesh.positions.size());
    for (const Vector3& p : mesh.positions)
        s.vertices.push_back(position + rotation * Vector3::Scale(p, scale));
    s.indices = mesh.indices;
    s.walkable = walkable;
    return s;
}

namespace {

// Keeps Recast's first error so that a failed bake can say why.
class BuildContext : public rcContext {
public:
    // True switches logging on; with it off, rcContext drops messages before they reach doLog.
    BuildContext() : rcContext(true) {}
    std::string firstError;

protected:
    // Later errors usually follow from the first, so only that one is kept. Each worker thread has
    // its own context, which is why no lock is needed.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// These deleters let BuildTile return from any stage without leaking what the earlier stages
// allocated.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Every source merged into one indexed soup, with per-triangle walkability and xz bounds.
struct Soup {
    // Three floats per vertex; the entries of tris count vertices, not floats.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // RC_WALKABLE_AREA or RC_NULL_AREA, by source and slope
    std::vector<float> triBounds;      // minx, minz, maxx, maxz per triangle
    // Meaningful only after MakeSoup has succeeded. Covers the triangles kept, so a vertex that no
    // kept triangle uses does not enlarge the grid.
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
};

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Checks and appends one source after another, stopping at the first bad one; the soup is then
// only part filled and must not be used. A triangle is walkable when the upward part of its unit
// normal exceeds the cosine of the slope limit: at 45 degrees that is about 0.707, so 0.8 passes
// and 0.6 does not.
bool MakeSoup(const std::vector<NavBakeSource>& sources, float maxSlope, Soup& soup, std::string& error) {
    const float walkableCos = std::cos(maxSlope * Mathf::Deg2Rad);
    bool any = false;
    for (size_t si = 0; si < sources.size(); ++si) {
        const NavBakeSource& src = sources[si];
        if (src.indices.size() % 3 != 0) {
            error = "source " + std::to_string(si) + " has an index count that is not a multiple of 3";
            return false;
        }
        // Added to each index of this source. If 8 vertices are already stored, index 2 here
        // becomes 10.
        const size_t base = soup.verts.size() / 3;
        // Keeps vertex numbers, and three times their count, within int.
        if (base + src.vertices.size() > static_cast<size_t>(INT32_MAX) / 3) {
            error = "too many vertices";
            return false;
        }
        for (const Vector3& v : src.vertices) {
            if (!Finite(v)) {
                error = "source " + std::to_string(si) + " has a vertex that is not a finite number";
                return false;
            }
            soup.verts.insert(soup.verts.end(), {v.x, v.y, v.z});
        }
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            std::uint32_t i0 = src.indices[t], i1 = src.indices[t + 1], i2 = src.indices[t + 2];
            // Checked before the vertices are read below; the indices are unsigned, so an upper
            // bound is enough.
            if (i0 >= src.vertices.size() || i1 >= src.vertices.size() || i2 >= src.vertices.size()) {
                error = "source " + std::to_string(si) + " has an index out of range";
                return false;
            }
            const Vector3 &a = src.vertices[i0], &b = src.vertices[i1], &c = src.vertices[i2];
            // Same normal as Recast's own test: clockwise seen from above faces up.
            Vector3 n = Vector3::Cross(b - a, c - a);
            float len = n.magnitude();
            // A triangle without area has no usable normal, and dividing by its length would give
            // nonsense.
            if (len < 1e-12f) continue;  // degenerate
            // Triangles that fail are still kept, as RC_NULL_AREA: they block the way or cover
            // what lies beneath them.
            bool walk = src.walkable && n.y / len > walkableCos;
            soup.tris.insert(soup.tris.end(), {static_cast<int>(base + i0), static_cast<int>(base + i1),
                                               static_cast<int>(base + i2)});
            soup.areas.push_back(walk ? RC_WALKABLE_AREA : RC_NULL_AREA);
            soup.triBounds.insert(soup.triBounds.end(),
                                  {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                   std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
            Vector3 lo = Vector3::Min(a, Vector3::Min(b, c)), hi = Vector3::Max(a, Vector3::Max(b, c));
            // The first triangle sets the bounds outright; growing them from the initial zeros
            // would stretch the grid to the world origin.
            if (!any) {
                soup.bmin[0] = lo.x, soup.bmin[1] = lo.y, soup.bmin[2] = lo.z;
                soup.bmax[0] = hi.x, soup.bmax[1] = hi.y, soup.bmax[2] = hi.z;
                any = true;
            } else {
                soup.bmin[0] = std::min(soup.bmin[0], lo.x), soup.bmin[1] = std::min(soup.bmin[1], lo.y);
                soup.bmin[2] = std::min(soup.bmin[2], lo.z);
                soup.bmax[0] = std::max(soup.bmax[0], hi.x), soup.bmax[1] = std::max(soup.bmax[1], hi.y);
                soup.bmax[2] = std::max(soup.bmax[2], hi.z);
            }
        }
    }
    if (!any) {
        error = "no triangles to bake";
        return false;
    }
    // Without walkable ground every tile would come out empty, so the bake ends here with a clear
    // reason.
    if (std::find(soup.areas.begin(), soup.areas.end(), RC_WALKABLE_AREA) == soup.areas.end()) {
        error = "no walkable triangles";
        return false;
    }
    return true;
}

// What one worker leaves for the calling thread. The data is a raw Detour allocation: it has to be
// released with dtFree unless addTile takes it over.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    int links = 0;
};

// Threads that build tiles side by side (the loading screen's worker waits for them).
constexpr int kNavBakeThreads = 4;

// Rounds up: 1 gives 0, 4 gives 2 and 5 gives 3, the bits needed to number v things.
int ILog2(unsigned v) {
    int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

// Builds one tile; an empty tile gives no data and no error.
bool BuildTile(BuildContext& ctx, const Soup& soup, const rcConfig& base, int tx, int ty, float tileWorld,
               const std::vector<NavOffMeshLink>& links, float agentRadius, TileData& out,
               std::string& error) {
    // Each tile is built with a border on all four sides, so that it sees its neighbours' geometry
    // and its edges meet theirs. With 16 m tiles and a border of 1.25 m, column 1 covers 14.75 m
    // to 33.25 m from the soup's minimum x.
    rcConfig cfg = base;
    cfg.bmin[0] = soup.bmin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    // All tiles share the full height range, so heights in neighbouring tiles are rounded to the
    // same steps.
    cfg.bmin[1] = soup.bmin[1];
    cfg.bmin[2] = soup.bmin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = soup.bmin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = soup.bmax[1];
    cfg.bmax[2] = soup.bmin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const size_t ntris = soup.areas.size();
    bool anyWalkable = false;
    for (size_t t = 0; t < ntris; ++t) {
        const float* b = &soup.triBounds[t * 4];
        // The stored bounds are minx, minz, maxx, maxz, so b[1] and b[3] are compared with the z
        // axis, which is index 2 in cfg.
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2]) continue;
        // The indices still refer to the whole soup, which is why all its vertices are passed to
        // the rasterizer below.
        tris.insert(tris.end(), {soup.tris[t * 3], soup.tris[t * 3 + 1], soup.tris[t * 3 + 2]});
        areas.push_back(soup.areas[t]);
        anyWalkable |= soup.areas[t] == RC_WALKABLE_AREA;
    }
    // Success with out.data left null; the caller skips such a tile.
    if (!anyWalkable) return true;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    const int nverts = static_cast<int>(soup.verts.size() / 3);
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb)) {
        error = "could not rasterize the triangles";
        return false;
    }
    // The order matters. The first filter makes low obstacles, such as kerbs, walkable; the other
    // two take away ledges and places with too little headroom. Run last, the first could give
    // back spans the others had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        error = "could not build the compact height field";
        return false;
    }
    // The compact field replaces it. Several tiles are in work at once, so releasing it early
    // lowers the peak memory.
    hf.reset();
    // Erosion comes first: it pulls the walkable area back from walls and edges by the agent's
    // radius, so that the agent's centre may stand anywhere on what remains. The regions are then
    // grown from the distance field, which must therefore exist before them.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "could not build the walkable regions";
        return false;
    }
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "could not build the contours";
        return false;
    }
    // Ground too narrow for the agent is eroded away entirely. That is an empty tile, not a
    // failure.
    if (cset->nconts == 0) return true;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "could not build the polygon mesh";
        return false;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "could not build the detail mesh";
        return false;
    }
    if (pmesh->npolys == 0) return true;
    // Recast and Detour number a tile's vertices in 16 bits, with 0xffff reserved. Testing here
    // gives a message that names the setting to change.
    if (pmesh->nverts >= 0xffff) {
        error = "a tile has too many vertices; lower tileSize";
        return false;
    }
    // Replaces Recast's area value with the engine's. The flag is needed too: Detour's default
    // filter rejects a polygon that has no flags set.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = NavAreaGround;
        pmesh->flags[i] = NavFlagWalk;
    }

    // Parallel arrays with one entry per link, six floats in linkVerts. The parameters below point
    // into them, so they must live until the tile is packed.
    std::vector<float> linkVerts, linkRad;
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDir;
    std::vector<unsigned int> linkIds;
    // Every tile is offered every link. Detour stores a link only in the tile that holds its
    // start, so none is stored twice.
    for (size_t i = 0; i < links.size(); ++i) {
        const NavOffMeshLink& l = links[i];
        linkVerts.insert(linkVerts.end(), {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        linkRad.push_back(l.radius > 0 ? l.radius : agentRadius);
        linkFlags.push_back(NavFlagLink);
        linkAreas.push_back(NavAreaLink);
        linkDir.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        // The link's place in the caller's list, by which it can be found again from the finished
        // mesh.
        linkIds.push_back(static_cast<unsigned int>(i));
    }

    dtNavMeshCreateParams params;
    // Fields not set below must read as zero, above all offMeshConCount when there are no links.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    if (!links.empty()) {
        params.offMeshConVerts = linkVerts.data();
        params.offMeshConRad = linkRad.data();
        params.offMeshConFlags = linkFlags.data();
        params.offMeshConAreas = linkAreas.data();
        params.offMeshConDir = linkDir.data();
        params.offMeshConUserID = linkIds.data();
        params.offMeshConCount = static_cast<int>(links.size());
    }
    // Converted back from whole cells, so the mesh carries the rounded sizes: a height of 2 m with
    // cells of 0.3 m becomes 7 cells, or 2.1 m.
    params.walkableHeight = cfg.walkableHeight * cfg.ch;
    params.walkableRadius = cfg.walkableRadius * cfg.cs;
    params.walkableClimb = cfg.walkableClimb * cfg.ch;
    params.tileX = tx;
    params.tileY = ty;
    params.tileLayer = 0;
    // Taken from the polygon mesh, not from cfg: Recast has already trimmed the border from these
    // bounds.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        error = "could not pack the tile data";
        return false;
    }
    out.polys = pmesh->npolys;
    // Packed data begins with its header, whose count covers just the links stored in this tile.
    const dtMeshHeader* header = reinterpret_cast<const dtMeshHeader*>(out.data);
    out.links = header->offMeshConCount;
    return true;
}

}  // namespace

// Reports the first problem found. The plain ranges come first because the later division by cell
// sizes relies on them being at least 0.01.
bool CheckNavBakeSettings(const NavBakeSettings& s, std::string& error) {
    struct Range {
        const char* name;
        float value, lo, hi;
    };
    const Range ranges[] = {
        {"agentRadius", s.agentRadius, 0.0f, 10.0f},     {"agentHeight", s.agentHeight, 0.05f, 20.0f},
        {"agentMaxClimb", s.agentMaxClimb, 0.0f, 20.0f}, {"agentMaxSlope", s.agentMaxSlope, 0.0f, 89.9f},
        {"cellSize", s.cellSize, 0.01f, 10.0f},          {"cellHeight", s.cellHeight, 0.01f, 10.0f},
    };
    auto text = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return std::string(buf);
    };
    for (const Range& r : ranges)
        if (!(r.value >= r.lo && r.value <= r.hi)) {  // NaN fails too
            error = std::string("nav setting \"") + r.name + "\" is " + text(r.value) + ", outside " +
                    text(r.lo) + " to " + text(r.hi);
            return false;
        }
    // Zero asks for one tile over the whole area; a negative size fails the lower limit.
    if (s.tileSize != 0 && (s.tileSize < 16 || s.tileSize > kNavMaxTileSize)) {
        error = "nav setting \"tileSize\" is " + std::to_string(s.tileSize) + ", neither 0 nor 16 to " +
                std::to_string(kNavMaxTileSize);
        return false;
    }
    // The agent in cells: Recast keeps these in small fields.
    const struct {
        const char* name;
        double cells, most;
    } sizes[] = {{"agentHeight", std::ceil(double(s.agentHeight) / s.cellHeight), 250},
                 {"agentMaxClimb", std::floor(double(s.agentMaxClimb) / s.cellHeight), 250},
                 {"agentRadius", std::ceil(double(s.agentRadius) / s.cellSize), 120}};
    // An agent height of 20 with a cell height of 0.0625 passes both ranges, yet spans 320 cells
    // and is refused here.
    for (const auto& z : sizes)
        if (z.cells > z.most) {
            error = std::string("nav setting \"") + z.name + "\" spans " + std::to_string(int(z.cells)) +
                    " cells, more than " + std::to_string(int(z.most)) + "; raise the cell size";
            return false;
        }
    return true;
}

NavBuildResult BuildNavMesh(const std::vector<NavBakeSource>& sources, const NavBakeSettings& s,
                            const std::vector<NavOffMeshLink>& links,
                            const std::function<void(float)>& progress) {
    // The counts grow while tiles are added, so after a late failure they may not be zero; the
    // error text tells whether the bake worked.
    NavBuildResult result;
    if (!CheckNavBakeSettings(s, result.error)) return result;
    for (const NavOffMeshLink& l : links)
        if (!Finite(l.start) || !Finite(l.end) || !std::isfinite(l.radius)) {
            result.error = "an off-mesh link has a coordinate that is not a finite number";
            return result;
        }

    Soup soup;
    if (!MakeSoup(sources, s.agentMaxSlope, soup, result.error)) return result;

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding goes against the agent, so the mesh does not promise a passage it cannot use.
    // Height and radius round up, climb rounds down: a climb of 0.4 m with cells of 0.3 m counts
    // as one cell.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Twelve metres expressed in cells, for example 48 cells of 0.25 m.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells, so their real size follows cellSize: at 0.25 m they are 4 and 25
    // square metres.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    // Erosion also eats inward from the cut edge of a tile. The border is wider than the radius by
    // 3 cells, so that this stays outside the tile proper.
    cfg.borderSize = cfg.walkableRadius + 3;

    // Guard the grid before Recast allocates it: a stray vertex far away must not ask for
    // gigabytes.
    const double extentX = double(soup.bmax[0]) - soup.bmin[0], extentZ = double(soup.bmax[2]) - soup.bmin[2];
    const double gridW = std::ceil(extentX / cfg.cs), gridH = std::ceil(extentZ / cfg.cs);
    if (gridW > 65536 || gridH > 65536 || (soup.bmax[1] - soup.bmin[1]) / cfg.ch > 65535) {
        result.error = "the geometry spans too large an area for the nav mesh";
        return result;
    }
    const int gw = std::max(1, static_cast<int>(gridW)), gh = std::max(1, static_cast<int>(gridH));
    // With tileSize 0, a single square tile spans the longer side.
    const int tileSize = s.tileSize > 0 ? s.tileSize : std::max(gw, gh);
    // Rounds up so the last, partly filled tile counts: 130 cells with tiles of 64 give 3.
    const int tw = (gw + tileSize - 1) / tileSize, th = (gh + tileSize - 1) / tileSize;
    // The bake's work grows with the grid columns it visits, borders included: estimated
    // before anything is allocated.
    const double side = double(tileSize) + 2.0 * cfg.borderSize;
    // Small tiles pay heavily for borders: a 64-cell tile with a border of 5 visits 74 x 74 = 5476
    // columns instead of 4096.
    const double columns = double(tw) * th * side * side;
    if (columns > kNavMaxBakeColumns) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "the nav-mesh bake would visit %.3g grid columns, more than %.3g; raise the cell size",
                      columns, kNavMaxBakeColumns);
        result.error = buf;
        return result;
    }
    const int tileBits = ILog2(static_cast<unsigned>(tw * th));
    // Tiles and polygons share 22 bits of a reference, so 14 tile bits leave 8, or 256 polygons
    // per tile.
    if (tileBits > 14) {
        result.error = "too many nav-mesh tiles; raise tileSize";
        return result;
    }
    const int polyBits = 22 - tileBits;  // 32-bit poly refs leave at least 10 salt bits
    cfg.tileSize = tileSize;
    // The same for every tile; BuildTile changes only the bounds in its copy.
    cfg.width = cfg.height = tileSize + cfg.borderSize * 2;
    const float tileWorld = tileSize * cfg.cs;

    dtNavMeshParams nmp;
    std::memset(&nmp, 0, sizeof(nmp));
    // Must be the corner from which BuildTile measures, or tiles would not lie in their grid
    // cells.
    rcVcopy(nmp.orig, soup.bmin);
    nmp.tileWidth = tileWorld;
    nmp.tileHeight = tileWorld;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << polyBits;
    DetourMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&nmp))) {
        result.error = "could not set up the Detour nav mesh";
        return result;
    }

    // Tiles are independent: they are built side by side on a few threads, then added to
    // the mesh in row order on this one, so the mesh is the same as a one-by-one bake and a
    // failure names the first failing tile in that order.
    const int tileCount = tw * th;
    // Sized once and never resized while the threads run, so each worker can write its own tile's
    // entries without a lock.
    std::vector<TileData> tiles(static_cast<size_t>(tileCount));
    std::vector<std::string> errors(static_cast<size_t>(tileCount));
    // Not vector<bool>: its neighbouring entries share bytes, and two threads writing them would
    // race.
    std::vector<char> failed(static_cast<size_t>(tileCount), 0);
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    int done = 0, exited = 0;  // tiles finished, threads finished (under doneMutex)
    auto work = [&] {
        BuildContext ctx;
        // Tiles are claimed in rising order and a claimed tile is always finished, even after stop
        // is set. All tiles before a failed one have therefore been built, which lets the loop
        // below find the first failure in row order.
        for (int i; !stop && (i = next.fetch_add(1)) < tileCount;) {
            const size_t k = static_cast<size_t>(i);
            if (!BuildTile(ctx, soup, cfg, i % tw, i / tw, tileWorld, links, s.agentRadius, tiles[k],
                           errors[k])) {
                if (!ctx.firstError.empty()) errors[k] += " (" + ctx.firstError + ")";
                failed[k] = 1;
                stop = true;
            }
            std::lock_guard<std::mutex> lock(doneMutex);
            ++done;
            doneSignal.notify_one();
        }
        std::lock_guard<std::mutex> lock(doneMutex);
        // After a failure done may never reach tileCount, so the waiting thread needs this count
        // to know that no more will come.
        ++exited;
        doneSignal.notify_one();
    };
    const int threads = std::min(tileCount, kNavBakeThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back(work);
    // The progress is heard on this thread only, as tiles finish.
    for (int reported = 0;;) {
        std::unique_lock<std::mutex> lock(doneMutex);
        doneSignal.wait(lock, [&] { return done > reported || exited == threads; });
        // Read under the same lock as done, so the last pass still reports the final tiles. The
        // lock is dropped before the callback, which may be slow and would otherwise hold up the
        // workers. Tiles that finish meanwhile are reported together.
        const bool last = exited == threads;
        const int now = done;
        lock.unlock();
        if (now > reported) {
            reported = now;
            if (progress) progress(static_cast<float>(reported) / static_cast<float>(tileCount));
        }
        if (last) break;
    }
    // The workers use this function's locals by reference, so they must end before any return
    // below.
    for (std::thread& w : workers) w.join();

    // Releases the tiles the mesh does not own yet. Those already added have a null pointer here
    // and go with the mesh.
    auto freeFrom = [&](size_t first) {
        for (size_t j = first; j < tiles.size(); ++j)
            if (tiles[j].data) dtFree(tiles[j].data);
    };
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Later tiles may have been built before the stop, so their data is released as well.
        if (failed[i]) {
            freeFrom(i);
            result.error = errors[i];
            return result;
        }
        TileData& tile = tiles[i];
        if (!tile.data) continue;
        // The polygon's number must fit the bits reserved for it in a reference: with 12 tiles, 4
        // bits go to the tile and 18 remain, for 262144 polygons.
        if (tile.polys > nmp.maxPolys) {
            freeFrom(i);
            result.error = "a tile has too many polygons; lower tileSize";
            return result;
        }
        // The flag hands the data to the mesh, but only on success; after a failure this tile is
        // still ours, so freeing starts at i.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            freeFrom(i);
            result.error = "could not add a tile to the nav mesh";
            return result;
        }
        tile.data = nullptr;  // the mesh owns it now
        ++result.tileCount;
        result.polyCount += tile.polys;
        result.linkCount += tile.links;
    }
    // Every tile came out empty, for example because all the ground is narrower than the agent.
    if (result.polyCount == 0) {
        result.error = "the walkable geometry leaves no room for the agent";
        return result;
    }
    result.mesh = std::move(mesh);
    // The bounds of the source triangles, walls included, not of the walkable polygons.
    result.boundsMin = {soup.bmin[0], soup.bmin[1], soup.bmin[2]};
    result.boundsMax = {soup.bmax[0], soup.bmax[1], soup.bmax[2]};
    return result;
}

}  // namespace engine
