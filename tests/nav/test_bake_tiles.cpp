// A bake of many tiles builds them side by side: the result must not depend on which thread
// finished first.
#include <DetourNavMesh.h>

#include <cstring>
#include <vector>

#include "engine/nav/NavMeshBuilder.h"
#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

// Every tile's position and packed bytes, in the mesh's tile order.
std::vector<std::vector<unsigned char>> TileBytes(const dtNavMesh& mesh) {
    std::vector<std::vector<unsigned char>> out;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header) continue;
        std::vector<unsigned char> bytes(tile->data, tile->data + tile->dataSize);
        bytes.push_back(static_cast<unsigned char>(tile->header->x));
        bytes.push_back(static_cast<unsigned char>(tile->header->y));
        out.push_back(std::move(bytes));
    }
    return out;
}

TEST(NavBakeTiles, ManyTilesBakeTheSameMeshEveryTimeAndReportProgressInOrder) {
    // Walls scattered over a floor so that the tiles differ from each other.
    std::vector<engine::NavBakeSource> geo{Block({0, -0.5f, 0}, {90, 1, 70})};
    for (int i = 0; i < 12; ++i)
        geo.push_back(
            Block({-40.0f + 7.0f * i, 1, -30.0f + 5.0f * (i % 5)}, {static_cast<float>(1 + i % 3), 2, 6}));
    engine::NavBakeSettings settings;
    settings.tileSize = 32;
    std::vector<float> heard;
    engine::NavBuildResult first =
        engine::BuildNavMesh(geo, settings, {}, [&](float p) { heard.push_back(p); });
    ASSERT_TRUE(first.mesh) << first.error;
    EXPECT_GT(first.tileCount, 40);
    ASSERT_FALSE(heard.empty());
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]);
    EXPECT_FLOAT_EQ(heard.back(), 1.0f);
    const auto expected = TileBytes(*first.mesh);
    for (int run = 0; run < 4; ++run) {
        engine::NavBuildResult again = engine::BuildNavMesh(geo, settings, {});
        ASSERT_TRUE(again.mesh) << again.error;
        EXPECT_EQ(again.polyCount, first.polyCount);
        EXPECT_TRUE(TileBytes(*again.mesh) == expected) << "run " << run;
    }
}

}  // namespace
}  // namespace navtest
