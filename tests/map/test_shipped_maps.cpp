// Every map in content/maps: loads, carries what the game needs, and can be walked.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/World.h"
#include "engine/map/MapLoader.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/common/MarkerGroups.h"
#include "tests/support/TestWorld.h"

namespace maptest {
namespace {

using engine::Vector3;
namespace groups = game::MarkerGroups;

// Loads the map named by the test parameter before each test. A failed ASSERT in SetUp keeps the
// test body from running, so the bodies can use root without checking it.
class ShippedMap : public ::testing::TestWithParam<const char*> {
protected:
    ShippedMap() : world(nbtest::QuietOptions()) {}
    std::string Path(const char* ext) const {
        return std::string(NB_CONTENT_DIR) + "/maps/" + GetParam() + ext;
    }
    void SetUp() override {
        root = engine::MapLoader::Load(world, Path(".gltf"), result);
        ASSERT_NE(root, nullptr) << (result.errors.empty() ? "" : result.errors[0]);
    }
    engine::NavMesh& nav() { return world.Service<engine::NavMesh>(); }
    engine::PhysicsWorld& physics() { return world.Service<engine::PhysicsWorld>(); }
    engine::World world;
    engine::MapLoadResult result;
    engine::GameObject* root = nullptr;
};

TEST_P(ShippedMap, IsSmallAndLoadsCleanly) {
    auto size = std::filesystem::file_size(Path(".gltf")) + std::filesystem::file_size(Path(".bin"));
    // 2u << 20 is 2 MiB, or 2097152 bytes, for the JSON and its buffer together.
    EXPECT_LT(size, 2u << 20);
    // The root takes the scene's name, so the scene inside a map file must be called like the
    // file.
    EXPECT_EQ(root->name(), GetParam());
    EXPECT_TRUE(result.errors.empty());
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    EXPECT_TRUE(result.navBaked);
    // Nothing to stand on below the fall-out height.
    EXPECT_GT(nav().lastBake().boundsMin.y, -5.0f);
}

TEST_P(ShippedMap, HasEveryMarkerGroupWithEnoughMarkers) {
    // Least number of markers per group; a map may have more.
    const std::pair<const char*, size_t> minimum[] = {
        {groups::RespawnPoints, 4}, {groups::NextbotRespawnPoints, 4}, {groups::CoinMarks, 10},
        {groups::KeyMarks, 6},      {groups::MedkitMarks, 4},          {groups::ExitDoors, 2}};
    for (auto [name, n] : minimum) EXPECT_GE(result.Count(name), n) << name;
    for (engine::GameObject* door : result.Group(groups::ExitDoors)->markers)
        EXPECT_NE(door->GetComponent<engine::Collider>(), nullptr) << door->name();
}

TEST_P(ShippedMap, HasLaddersAndTellsGroundSurfacesApart) {
    auto ladders = world.FindGameObjectsWithTag("Ladder");
    ASSERT_FALSE(ladders.empty());
    for (engine::GameObject* l : ladders)
        EXPECT_NE(l->GetComponent<engine::Collider>(), nullptr) << l->name();
    // A set, so many objects of one surface count once. Only objects with a collider count, and
    // three of the four tags are enough.
    std::set<std::string> surfaces;
    for (engine::GameObject* g : world.AllGameObjects())
        if (g->GetComponent<engine::Collider>())
            for (const char* t : {"Concrete", "Grass", "Wood", "Metal"})
                if (g->CompareTag(t)) surfaces.insert(t);
    EXPECT_GE(surfaces.size(), 3u);
}

TEST_P(ShippedMap, RespawnPointsAreJoinedByTheNavMesh) {
    const auto& players = result.Group(groups::RespawnPoints)->positions;
    const auto& bots = result.Group(groups::NextbotRespawnPoints)->positions;
    std::vector<Vector3> corners;
    for (size_t i = 0; i < players.size(); ++i) {
        // Starting at i + 1 tries each pair once and skips a point against itself: 4 points make 6
        // paths.
        for (size_t j = i + 1; j < players.size(); ++j)
            EXPECT_TRUE(nav().CalculatePath(players[i], players[j], corners))
                << "respawn " << i << " to " << j;
        for (size_t j = 0; j < bots.size(); ++j)
            EXPECT_TRUE(nav().CalculatePath(players[i], bots[j], corners))
                << "respawn " << i << " to nextbot " << j;
    }
    // The exits can be walked to.
    for (const Vector3& door : result.Group(groups::ExitDoors)->positions) {
        // A door's own position may lie off the mesh, so the nearest point within 1.5 m is the
        // goal. One start is enough, because the loops above have joined players[0] to the other
        // respawn points.
        engine::NavMeshHit hit;
        ASSERT_TRUE(nav().SamplePosition(door, 1.5f, hit)) << door.x << " " << door.z;
        EXPECT_TRUE(nav().CalculatePath(players[0], hit.position, corners));
    }
}

TEST_P(ShippedMap, MarkersStandOverAFloor) {
    // Exit doors are left out: they are tested for a way to them, not for the floor below.
    for (const char* g : {groups::RespawnPoints, groups::NextbotRespawnPoints, groups::CoinMarks,
                          groups::KeyMarks, groups::MedkitMarks}) {
        for (const Vector3& p : result.Group(g)->positions) {
            EXPECT_GE(p.y, 0.0f) << g;
            engine::RaycastHit hit;
            ASSERT_TRUE(physics().Raycast(p, Vector3::down(), 3.0f, hit))
                << g << " at " << p.x << " " << p.y << " " << p.z;
            // The y of a unit normal is the cosine of the slope, so 0.7 allows up to about 45
            // degrees.
            EXPECT_GT(hit.normal.y, 0.7f);
            // Nothing solid right above it either (it is not buried in a roof or a crate).
            EXPECT_FALSE(physics().Raycast(p, Vector3::up(), 0.3f))
                << g << " at " << p.x << " " << p.y << " " << p.z;
        }
    }
}

// A stand-in for the player's climb: a capsule walks into each ladder, rises while its ankle
// ray (0.17 up, 0.34 long, triggers included) meets the ladder, and must end up on top.
TEST_P(ShippedMap, EveryLadderCanBeClimbedOntoItsTop) {
    std::vector<engine::GameObject*> ladders = world.FindGameObjectsWithTag("Ladder");
    for (engine::GameObject* l : world.FindGameObjectsWithTag("NextbotLadder")) ladders.push_back(l);
    for (engine::GameObject* ladder : ladders) {
        Vector3 fwd = ladder->transform().forward();
        Vector3 foot = ladder->transform().position();
        engine::GameObject* body = world.CreateGameObject("Climber");
        auto* cc = body->AddComponent<engine::CharacterController>();
        // The center is at half the height, which puts the object's position at the soles of the
        // capsule. Heights below can so be compared directly with the ladder's foot.
        cc->height = 1.7f;
        cc->radius = 0.3f;
        cc->center = {0, 0.85f, 0};
        // The ladder's forward is the way the climber walks, so the start is 0.8 m back from it.
        // The extra 0.05 m keeps the capsule from starting inside the floor.
        body->transform().SetPositionAndRotation(foot - fwd * 0.8f + Vector3{0, 0.05f, 0},
                                                 engine::Quaternion::LookRotation(fwd));
        float vy = 0;
        const float dt = 0.02f;
        bool climbed = false;
        // 900 steps of 0.02 s give each ladder 18 s. A climber that gets stuck runs out of steps
        // and fails the checks after the loop.
        for (int step = 0; step < 900; ++step) {
            Vector3 p = body->transform().position();
            engine::RaycastHit hit;
            bool onLadder = physics().Raycast(p + Vector3{0, 0.17f, 0}, fwd, 0.34f, hit,
                                              engine::Layers::DefaultRaycastLayers, true) &&
                            (hit.tag() == "Ladder" || hit.tag() == "NextbotLadder");
            // The ladder comes first, so gravity cannot pull against the climb. On the ground a
            // slight push down keeps contact; in the air the fall gains 20 * 0.02 = 0.4 m/s per
            // step.
            if (onLadder)
                vy = 1.5f;
            else if (cc->isGrounded())
                vy = -0.1f;
            else
                vy -= 20.0f * dt;
            // Once set it stays set, so the checks can tell a climber that left the ladder from
            // one that never touched it.
            climbed |= onLadder;
            // Being grounded is not enough, since the climber also stands on the ground before the
            // climb; the 2 m of height tell the top from the foot.
            if (climbed && !onLadder && cc->isGrounded() && p.y - foot.y > 2.0f) break;  // on top
            cc->Move(fwd * (2.0f * dt) + Vector3{0, vy * dt, 0});
        }
        Vector3 end = body->transform().position();
        EXPECT_TRUE(climbed) << ladder->name() << " was never reached";
        EXPECT_GT(end.y - foot.y, 2.0f) << ladder->name() << " ended at height " << end.y;
        // The dot product is positive only beyond the ladder's foot in the walking direction, so
        // hanging on the near side does not count.
        EXPECT_GT(Vector3::Dot(end - foot, fwd), 0.0f) << ladder->name() << " did not get over the edge";
        EXPECT_TRUE(cc->isGrounded()) << ladder->name();
        // Removed at once, so this capsule cannot stand in the way at the next ladder.
        world.DestroyImmediate(body);
    }
}

// A map is tested only when its name is in this list. The last argument makes the name the test's
// suffix, and GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Maps, ShippedMap, ::testing::Values("Yard", "Building", "Maze"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace maptest
