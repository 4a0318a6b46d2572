// MapLoader on small hand-made files: what nodes become, and how bad files are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "tests/map/GltfFixture.h"
#include "tests/support/TestWorld.h"

namespace maptest {
namespace {

using engine::Vector3;

// GoogleTest builds a new fixture for each test, so a test starts with an empty world. Loads
// within one test share both the world and the result.
class MapLoaderTest : public ::testing::Test {
protected:
    MapLoaderTest() : world(nbtest::QuietOptions()) {}
    engine::GameObject* Load(const std::string& path) { return engine::MapLoader::Load(world, path, result); }
    engine::World world;
    engine::MapLoadResult result;
};

TEST_F(MapLoaderTest, NodesBecomeObjectsWithTagsCollidersAndMaterials) {
    FloorModel m;
    // Scene extras hold the settings of the whole map, while node extras further down describe
    // single objects.
    m.gltf["scenes"][0]["extras"] = {{"fog", {{"color", "#102030"}, {"density", 0.05}}},
                                     {"nav", {{"agentRadius", 0.4}}}};
    // The crate uses the floor's mesh but asks for a box, so it must get a BoxCollider in place of
    // the MeshCollider that the floor gets by default.
    m.AddNode({{"name", "Crate"},
               {"mesh", 0},
               {"translation", {1, 2, 3}},
               {"extras", {{"tag", "Metal"}, {"collider", "box"}, {"layer", 3}, {"walkable", false}}}});
    m.AddNode({{"name", "Decal"}, {"mesh", 0}, {"extras", {{"collider", "none"}}}});
    int group = m.AddNode({{"name", "RespawnPoints"}});
    m.AddNode({{"name", "P1"}, {"translation", {2, 1, 0}}}, group);
    m.AddNode({{"name", "P2"}, {"translation", {-2, 1, 0}}}, group);
    // A node without a mesh has no bounds to take a box from, so it brings its own size and
    // center. It is no bake source: the count of 2 below is the floor and the crate.
    m.AddNode({{"name", "Trigger"},
               {"extras",
                {{"collider", "box"},
                 {"trigger", true},
                 {"size", {1, 2, 3}},
                 {"center", {1, 0, 0}},
                 {"tag", "Ladder"}}}});
    engine::GameObject* root = Load(m.Write(TestDir("nodes")));
    ASSERT_NE(root, nullptr) << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_EQ(root->name(), "Test");
    EXPECT_TRUE(result.errors.empty());

    engine::GameObject* floor = world.Find("Test/Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->tag(), "Wood");
    ASSERT_NE(floor->GetComponent<engine::MeshCollider>(), nullptr);
    auto* renderer = floor->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_NE(floor->GetComponent<engine::MeshFilter>()->mesh, nullptr);

    engine::GameObject* c = world.Find("Test/Crate");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->tag(), "Metal");
    EXPECT_EQ(c->layer(), 3);
    // glTF's x points left: the engine sees it mirrored.
    EXPECT_EQ(c->transform().position(), (Vector3{-1, 2, 3}));
    auto* box = c->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The crate gives no size, so the box is fitted to its mesh, the quad from -5 to 5, which is
    // 10 m wide.
    EXPECT_NEAR(box->size.x, 10, 1e-4f);
    EXPECT_EQ(c->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(world.Find("Test/Decal")->GetComponent<engine::Collider>(), nullptr);
    auto* trigger = world.Find("Test/Trigger")->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    // The center is a position, so its x is mirrored from 1 to -1. The size is an extent and must
    // stay positive.
    EXPECT_EQ(trigger->center, (Vector3{-1, 0, 0}));
    EXPECT_EQ(trigger->size, (Vector3{1, 2, 3}));

    ASSERT_EQ(result.Count("RespawnPoints"), 2u);
    // P1 stands at x = 2 in the file and so at -2 here. Positions and markers share their order,
    // which is the order of the children.
    EXPECT_EQ(result.Group("RespawnPoints")->positions[0], (Vector3{-2, 1, 0}));
    EXPECT_EQ(result.Group("RespawnPoints")->markers[1]->name(), "P2");
    // Asking for a group the map does not have gives 0, not an error.
    EXPECT_EQ(result.Count("CoinMarks"), 0u);

    EXPECT_TRUE(result.settings.hasFog);
    EXPECT_NEAR(result.settings.fogDensity, 0.05f, 1e-6f);
    EXPECT_NEAR(result.settings.nav.agentRadius, 0.4f, 1e-6f);
    // Floor, crate box and decal-less: the decal has no collider and stays out of the bake.
    EXPECT_EQ(result.bakeSources.size(), 2u);
    EXPECT_TRUE(result.navBaked);
    EXPECT_TRUE(world.Service<engine::NavMesh>().HasMesh());
}

// Mirroring x turns each triangle's winding round, so the loader has to make up for it. If it did
// not, the floor would face down: the hit normal would point away from the ray's start, and the
// nav mesh would find nothing to stand on.
TEST_F(MapLoaderTest, FloorFacesUpForRaysAndTheNavMesh) {
    FloorModel m;
    ASSERT_NE(Load(m.Write(TestDir("winding"))), nullptr);
    engine::RaycastHit hit;
    ASSERT_TRUE(world.Service<engine::PhysicsWorld>().Raycast({1, 1, 1}, Vector3::down(), 2.0f, hit));
    EXPECT_EQ(hit.tag(), "Wood");
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_GT(hit.normal.y, 0.99f);
    engine::NavMeshHit navHit;
    EXPECT_TRUE(world.Service<engine::NavMesh>().SamplePosition({1, 0.5f, 1}, 1.0f, navHit));
}

TEST_F(MapLoaderTest, TheLoadedHierarchyKeepsChildOrderAndPoses) {
    FloorModel m;
    int parent = m.AddNode({{"name", "CoinMarks"},
                            {"translation", {0, 1, 0}},
                            {"rotation", {0, 0.7071068, 0, 0.7071068}}});  // 90 degrees about y in glTF
    // The parent's turn takes (0, 0, 2) to (2, 0, 0), its translation lifts that to (2, 1, 0), and
    // the mirrored x gives (-2, 1, 0). Group positions are therefore in world space, not relative
    // to the parent.
    m.AddNode({{"name", "A"}, {"translation", {0, 0, 2}}}, parent);
    m.AddNode({{"name", "B"}}, parent);
    ASSERT_NE(Load(m.Write(TestDir("pose"))), nullptr);
    const engine::MarkerGroup* g = result.Group("CoinMarks");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->markers.size(), 2u);
    // glTF +90 about y takes +z to +x (glTF), which is -x in the engine.
    EXPECT_NEAR(g->positions[0].x, -2, 1e-4f);
    EXPECT_NEAR(g->positions[0].y, 1, 1e-4f);
    EXPECT_NEAR(g->positions[0].z, 0, 1e-4f);
    EXPECT_EQ(g->markers[1]->name(), "B");
}

// The loader knows no group names: any node without a mesh that has children is a group.
TEST_F(MapLoaderTest, EveryNodeWithoutAMeshThatHasChildrenIsAGroupByItsName) {
    FloorModel m;
    int lamps = m.AddNode({{"name", "Lamps"}});
    m.AddNode({{"name", "L1"}, {"translation", {0, 3, 0}}}, lamps);
    // Crate has a child but also a mesh, and Lonely has no mesh but also no child. Each meets one
    // half of the condition, so neither is a group.
    int crate = m.AddNode({{"name", "Crate"}, {"mesh", 0}});
    m.AddNode({{"name", "Lid"}}, crate);
    m.AddNode({{"name", "Lonely"}});
    ASSERT_NE(Load(m.Write(TestDir("any-group"))), nullptr);
    ASSERT_EQ(result.Count("Lamps"), 1u);
    EXPECT_EQ(result.Group("Lamps")->markers[0]->name(), "L1");
    EXPECT_EQ(result.Group("Crate"), nullptr);
    EXPECT_EQ(result.Group("Lonely"), nullptr);
}

// One way to spoil a sound FloorModel. The edit is a plain function pointer, so the lambdas in the
// table cannot capture anything and work only on the model they are given.
struct BadFile {
    const char* name;
    void (*spoil)(FloorModel&);
    const char* reason;  // part of the logged line
};

// Byte offsets follow FloorModel's buffer: 4 positions of 12 bytes fill bytes 0 to 47, and the 6
// two-byte indices follow. Byte 48 + 2 is thus the low byte of the second index, which becomes 99
// with only 4 vertices. Cutting the buffer to 30 bytes leaves the JSON still declaring 60, and 600
// indices would need 1200 bytes from a view of 12.
const BadFile kBadFiles[] = {
    {"index out of range", [](FloorModel& m) { m.bin[48 + 2] = 99; }, "index out of range"},
    {"NaN position",
     [](FloorModel& m) {
         float nan = std::numeric_limits<float>::quiet_NaN();
         // Offset 4 is the y of the first vertex.
         std::memcpy(m.bin.data() + 4, &nan, 4);
     },
     "finite"},
    {"accessor past its view", [](FloorModel& m) { m.gltf["accessors"][1]["count"] = 600; }, "past the end"},
    {"buffer shorter than declared", [](FloorModel& m) { m.bin.resize(30); }, "glTF"},
    {"missing buffer file", [](FloorModel& m) { m.gltf["buffers"][0]["uri"] = "nowhere.bin"; }, "glTF"},
    {"buffer outside the map folder",
     [](FloorModel& m) { m.gltf["buffers"][0]["uri"] = "../../../../etc/passwd"; }, "glTF"},
    {"node cycle", [](FloorModel& m) { m.gltf["nodes"][0]["children"] = {0}; }, "twice"},
    {"missing mesh", [](FloorModel& m) { m.gltf["nodes"][0]["mesh"] = 7; }, "mesh"},
    {"missing node", [](FloorModel& m) { m.gltf["scenes"][0]["nodes"].push_back(42); }, "node 42"},
    {"no scene",
     [](FloorModel& m) {
         m.gltf.erase("scenes");
         m.gltf.erase("scene");
     },
     "scene"},
    {"wrong index type", [](FloorModel& m) { m.gltf["accessors"][1]["componentType"] = 5122; }, "unsigned"},
    {"extras nested 20000 deep",
     [](FloorModel& m) {
         m.gltf["nodes"][0]["extras"] = "@RAW@";
         // Write puts this text in place of the marker string, so the deep nesting exists only in
         // the file and never as a JSON value in the test.
         m.raw = std::string(20000, '[') + std::string(20000, ']');
     },
     "deeper than"},
    {"position of 1e300",
     [](FloorModel& m) {
         // 1e300 is an ordinary finite double in JSON, but a float ends near 3.4e38, so it would
         // turn infinite once narrowed.
         m.gltf["nodes"][0]["translation"] = {1e300, 0, 0};
     },
     "'Floor'"},
    {"scale of -1e300",
     [](FloorModel& m) {
         m.gltf["nodes"][0]["scale"] = {1, -1e300, 1};
     },
     "'Floor' has a scale"},
    {"matrix of 1e300",
     [](FloorModel& m) {
         m.gltf["nodes"][0]["matrix"] = {1e300, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
     },
     "'Floor' has a matrix"},
    {"matrix too large once converted",
     [](FloorModel& m) {
         // Each entry fits a float on its own, so a range check entry by entry lets the matrix
         // through. Arithmetic on the entries does not fit: 3e38 + 3e38 is already infinite.
         m.gltf["nodes"][0]["matrix"] = {3e38, 0, 0, 0, 3e38, 0, 0, 0, 3e38, 0, 0, 0, 0, 0, 0, 1};
     },
     "'Floor'"},
    {"nav cell size of zero",
     [](FloorModel& m) {
         m.gltf["scenes"][0]["extras"] = {{"nav", {{"cellSize", 0}}}};
     },
     "cellSize"},
    {"nav agent radius of 1e30",
     [](FloorModel& m) {
         m.gltf["scenes"][0]["extras"] = {{"nav", {{"agentRadius", 1e30}}}};
     },
     "agentRadius"},
    {"nav tile size past an int",
     [](FloorModel& m) {
         // An int ends at 2147483647, and converting a larger floating-point value to int is
         // undefined in C++, so the range has to be checked before the conversion.
         m.gltf["scenes"][0]["extras"] = {{"nav", {{"tileSize", 1e12}}}};
     },
     "tileSize"},
    {"nav tile size not whole",
     [](FloorModel& m) {
         // A conversion to int would quietly make this 64; the file is refused instead.
         m.gltf["scenes"][0]["extras"] = {{"nav", {{"tileSize", 64.5}}}};
     },
     "tileSize"},
    {"nav settings not numbers",
     [](FloorModel& m) {
         m.gltf["scenes"][0]["extras"] = {{"nav", {{"cellSize", "big"}}}};
     },
     "cellSize"},
};

// One world takes all the cases in turn, so a refused load must leave it as it was. The error has
// to be the last line logged, and it must name both the file and the reason.
TEST_F(MapLoaderTest, MalformedFilesAreRefusedWithAnErrorLine) {
    for (const BadFile& bad : kBadFiles) {
        FloorModel m;
        bad.spoil(m);
        std::string path = m.Write(TestDir("bad"));
        size_t before = world.AllGameObjects().size();
        EXPECT_EQ(Load(path), nullptr) << bad.name;
        EXPECT_EQ(world.AllGameObjects().size(), before) << bad.name << ": objects were left behind";
        ASSERT_FALSE(result.errors.empty()) << bad.name;
        const std::string& line = world.log().History().back();
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(line.rfind("Error", 0), 0u) << line;
        EXPECT_NE(line.find(path), std::string::npos) << line;
        EXPECT_NE(line.find(bad.reason), std::string::npos) << bad.name << ": " << line;
    }
}

TEST_F(MapLoaderTest, GarbageTruncatedAndMissingFilesAreRefused) {
    std::string dir = TestDir("garbage");
    std::string garbage = dir + "/garbage.gltf";
    std::string bytes;
    // The bytes look random but are the same on each run, so a failure can be repeated. The
    // largest product, 4095 * 7919, still fits an int.
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
    WriteFile(garbage, bytes);
    EXPECT_EQ(Load(garbage), nullptr);
    EXPECT_NE(world.log().History().back().find(garbage), std::string::npos);

    FloorModel m;
    std::string good = m.Write(TestDir("truncated"));
    std::string text = ReadFile(good);
    // Only the JSON is cut in half; test.bin stays whole next to it, so the refusal must come from
    // the text.
    WriteFile(good, text.substr(0, text.size() / 2));
    EXPECT_EQ(Load(good), nullptr);
    EXPECT_NE(world.log().History().back().find("not a valid glTF"), std::string::npos);

    WriteFile(dir + "/empty.gltf", "");
    EXPECT_EQ(Load(dir + "/empty.gltf"), nullptr);
    EXPECT_EQ(Load(dir + "/does-not-exist.gltf"), nullptr);
    EXPECT_NE(world.log().History().back().find("cannot be read"), std::string::npos);
    // The same bytes under the binary extension: a .glb must be refused as well.
    WriteFile(dir + "/garbage.glb", bytes);
    EXPECT_EQ(Load(dir + "/garbage.glb"), nullptr);
}

TEST_F(MapLoaderTest, AMapWithoutFloorLoadsButReportsTheBake) {
    FloorModel m;
    // This replaces the floor's extras and leaves the map without any walkable surface. A root is
    // still returned although errors is not empty, so a caller must tell a refused map by the null
    // pointer and not by the error list.
    m.gltf["nodes"][0]["extras"] = {{"walkable", false}};
    ASSERT_NE(Load(m.Write(TestDir("nofloor"))), nullptr);
    EXPECT_FALSE(result.navBaked);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_TRUE(world.log().Contains("nav mesh could not be baked"));
}

}  // namespace
}  // namespace maptest
