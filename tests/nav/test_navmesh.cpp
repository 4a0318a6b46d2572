// Bake and queries of the nav-mesh service.
#include <cmath>
#include <limits>

#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

using NavMeshBake = NavWorld;

TEST_F(NavMeshBake, PathGoesAroundAWallAndStaysOnTheFloor) {
    // A wall 8 m wide across the middle of a 20 m floor.
    ASSERT_TRUE(BakeFloor(20, {Block({0, 1, 0}, {8, 2, 1})}));
    EXPECT_TRUE(world.log().Contains("Nav mesh baked"));
    std::vector<Vector3> corners;
    // Start and goal face each other across the wall, which covers x from -4 to 4, so the direct
    // line at x = 0 is blocked.
    ASSERT_TRUE(nav().CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
    // A straight path has just its two end corners; a third means at least one turn.
    ASSERT_GE(corners.size(), 3u);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    // Rounding the wall's end at x = 4 costs at least 2 * sqrt(4² + 5²), about 12.8 m, so a limit
    // of 12 leaves some slack for the voxel grid.
    EXPECT_GT(length, 10.0f + 2.0f);  // longer than straight through
    for (const Vector3& c : corners) {
        EXPECT_NEAR(c.y, 0.0f, 0.15f);
        // The wall fills |x| < 4 and |z| < 0.5. The forbidden box is 0.4 m larger on each side,
        // slightly less than the 0.5 m agent radius, which tolerates cell rounding.
        EXPECT_FALSE(std::fabs(c.x) < 4.4f && std::fabs(c.z) < 0.9f) << c.x << " " << c.z;
    }
    EXPECT_NEAR(corners.front().z, -5, 0.01f);
    EXPECT_NEAR(corners.back().z, 5, 0.01f);
}

TEST_F(NavMeshBake, PathToAnIslandIsPartial) {
    // A raised block whose top is out of climbing reach: reachable only from itself.
    ASSERT_TRUE(BakeFloor(20, {Block({6, 1.5f, 6}, {4, 3, 4})}));
    std::vector<Vector3> corners;
    // False here means that the goal on top, at y = 3, was not reached; the corner list is filled
    // all the same.
    EXPECT_FALSE(nav().CalculatePath({-6, 0, -6}, {6, 3, 6}, corners));
    EXPECT_FALSE(corners.empty());  // still walks as close as it can
    // Both ends lie on the block's top, which spans 4 to 8 in x and z, so the island has walkable
    // polygons of its own and the path is complete.
    EXPECT_TRUE(nav().CalculatePath({5, 3, 5}, {7, 3, 7}, corners));
}

TEST_F(NavMeshBake, SamplePositionFindsTheFloorWithinReach) {
    ASSERT_TRUE(BakeFloor(10));
    engine::NavMeshHit hit;
    ASSERT_TRUE(nav().SamplePosition({1, 1.2f, 2}, 2.0f, hit));
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.position.x, 1, 0.01f);
    EXPECT_NEAR(hit.distance, 1.2f, 0.15f);
    // From 3 m up the floor is beyond the 2 m reach, whereas the 1.2 m drop above was within it.
    EXPECT_FALSE(nav().SamplePosition({1, 3, 2}, 2.0f, hit));
    // The same hit object still holds the earlier success when the call starts, so a miss has to
    // clear the flag.
    EXPECT_FALSE(hit.hit);
    // Off the floor's edge (the mesh keeps the agent radius from it).
    EXPECT_FALSE(nav().SamplePosition({8, 0, 0}, 1.0f, hit));
    // A NaN coordinate must come back as an ordinary miss.
    EXPECT_FALSE(nav().SamplePosition({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 1.0f, hit));
}

TEST_F(NavMeshBake, RaycastStopsAtTheEdgeOfAnObstacle) {
    ASSERT_TRUE(BakeFloor(20, {Block({0, 1, 0}, {8, 2, 1})}));
    engine::NavMeshHit hit;
    // True means the ray was blocked before its end, and the hit then holds the stopping point.
    EXPECT_TRUE(nav().Raycast({0, 0, -5}, {0, 0, 5}, hit));
    EXPECT_NEAR(hit.position.z, -0.5f - 0.5f, 0.25f);  // wall face minus the agent radius
    // The wall plus the agent radius ends at x = 4.5, so a ray along x = 6 runs clear.
    EXPECT_FALSE(nav().Raycast({6, 0, -5}, {6, 0, 5}, hit));
}

TEST_F(NavMeshBake, OffMeshLinkJoinsAPlatform) {
    // Platform 3 m up, its side at x = 4; a ladder-like link from the floor to its top.
    std::vector<engine::NavBakeSource> geo{Block({0, -0.5f, 0}, {20, 1, 20}), Block({6, 1.5f, 0}, {4, 3, 4})};
    // Each end sits 0.8 m from the platform's side, more than the 0.5 m radius, so both land on
    // mesh that survives the erosion.
    std::vector<engine::NavOffMeshLink> links{{{3.2f, 0, 0}, {4.8f, 3, 0}, true, 0}};
    ASSERT_TRUE(nav().Bake(geo, {}, links));
    EXPECT_EQ(nav().lastBake().links, 1);
    std::vector<Vector3> corners;
    EXPECT_TRUE(nav().CalculatePath({-5, 0, 0}, {6.5f, 3, 1}, corners));
    // The way down needs the link as well, so it must work in both directions.
    EXPECT_TRUE(nav().CalculatePath({6.5f, 3, 1}, {-5, 0, 0}, corners));
}

TEST_F(NavMeshBake, TiledAndSingleTileBakesAgree) {
    std::vector<engine::NavBakeSource> geo{Block({0, -0.5f, 0}, {60, 1, 60}), Block({0, 1, 0}, {30, 2, 1})};
    engine::NavBakeSettings tiled;
    tiled.tileSize = 64;
    ASSERT_TRUE(nav().Bake(geo, tiled));
    EXPECT_GT(nav().lastBake().tiles, 4);
    std::vector<Vector3> a, b;
    // This path has to be taken before the second bake, which replaces the mesh in the same
    // service.
    ASSERT_TRUE(nav().CalculatePath({0, 0, -20}, {0, 0, 20}, a));
    engine::NavBakeSettings solo;
    // Zero turns tiling off, as the tile count of one below confirms.
    solo.tileSize = 0;
    ASSERT_TRUE(nav().Bake(geo, solo));
    EXPECT_EQ(nav().lastBake().tiles, 1);
    ASSERT_TRUE(nav().CalculatePath({0, 0, -20}, {0, 0, 20}, b));
    // Lengths are compared instead of corners, because tile borders split polygons and may add
    // points. Rounding the 30 m wall takes at least 2 * sqrt(15² + 20²) = 50 m, so the tolerance
    // is about 1 %.
    auto len = [](const std::vector<Vector3>& c) {
        float l = 0;
        for (size_t i = 1; i < c.size(); ++i) l += Vector3::Distance(c[i - 1], c[i]);
        return l;
    };
    EXPECT_NEAR(len(a), len(b), 0.5f);
}

struct BadBake {
    const char* name;
    std::vector<engine::NavBakeSource> sources;
    engine::NavBakeSettings settings;
    // Text that the logged error must contain, so a bake refused for some other cause still fails
    // the test.
    const char* reason;
};

TEST_F(NavMeshBake, RejectsBadInputWithAnErrorLine) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    engine::NavBakeSource outOfRange = Block({0, 0, 0}, {4, 1, 4});
    // Three indices are added to keep whole triangles, leaving the range as the fault to report.
    outOfRange.indices.push_back(9999);
    outOfRange.indices.push_back(0);
    outOfRange.indices.push_back(1);
    engine::NavBakeSource notANumber = Block({0, 0, 0}, {4, 1, 4});
    notANumber.vertices[3].y = nan;
    engine::NavBakeSettings badCells;
    badCells.cellSize = 0;
    engine::NavBakeSource far = Block({0, 0, 0}, {4, 1, 4});
    // The value is finite, so it gets past the NaN check and trips the extent limit.
    far.vertices[0].x = 1e9f;
    // In the last case a 0.6 m floor loses 0.5 m from every side, which leaves nothing to stand
    // on.
    std::vector<BadBake> cases{
        {"nothing", {}, {}, "no triangles"},
        {"only blocking geometry", {Block({0, 0, 0}, {4, 1, 4}, false)}, {}, "no walkable"},
        {"index out of range", {outOfRange}, {}, "out of range"},
        {"NaN vertex", {notANumber}, {}, "finite"},
        {"zero cell size", {Block({0, 0, 0}, {4, 1, 4})}, badCells, "cellSize"},
        {"huge extent", {far}, {}, "too large"},
        {"floor narrower than the agent", {Block({0, 0, 0}, {0.6f, 1, 0.6f})}, {}, "no room"},
    };
    // Settings out of their ranges, and a bake whose estimated work is too large, are
    // refused before Recast sees them (they used to overflow its ints or run for minutes).
    auto with = [](void (*set)(engine::NavBakeSettings&)) {
        // Starting from the defaults ties each refusal to the fields its setter changes. Setters
        // must not capture, since they are passed as plain function pointers.
        engine::NavBakeSettings s;
        set(s);
        return s;
    };
    const engine::NavBakeSource floor4 = Block({0, 0, 0}, {4, 1, 4});
    cases.push_back(
        {"huge agent radius", {floor4}, with([](auto& s) { s.agentRadius = 1e30f; }), "agentRadius"});
    cases.push_back(
        {"infinite agent height", {floor4}, with([](auto& s) { s.agentHeight = INFINITY; }), "agentHeight"});
    cases.push_back({"NaN slope", {floor4}, with([](auto& s) { s.agentMaxSlope = NAN; }), "agentMaxSlope"});
    cases.push_back({"huge tile", {floor4}, with([](auto& s) { s.tileSize = 1 << 30; }), "tileSize"});
    cases.push_back({"tiny tile", {floor4}, with([](auto& s) { s.tileSize = 1; }), "tileSize"});
    cases.push_back({"radius of a thousand cells",
                     {floor4},
                     with([](auto& s) {
                         s.agentRadius = 10.0f;
                         s.cellSize = 0.01f;
                     }),
                     "agentRadius"});
    // 1000 m / 0.05 m gives 20,000 cells a side, or 400 million columns.
    cases.push_back({"a square kilometre at fine cells",
                     {Block({0, -0.5f, 0}, {1000, 1, 1000})},
                     with([](auto& s) { s.cellSize = 0.05f; }),
                     "grid columns"});
    for (const BadBake& c : cases) {
        ASSERT_TRUE(BakeFloor(10));  // a good mesh first: a failed bake must drop it
        EXPECT_FALSE(nav().Bake(c.sources, c.settings)) << c.name;
        EXPECT_FALSE(nav().HasMesh()) << c.name;
        // Only the newest log line is examined, so the failure must be the last thing a bake logs.
        const std::string& last = world.log().History().back();
        EXPECT_NE(last.find("Nav mesh bake failed"), std::string::npos) << c.name << ": " << last;
        EXPECT_NE(last.find(c.reason), std::string::npos) << c.name << ": " << last;
    }
}

}  // namespace
}  // namespace navtest
