/*
 * Checks the scene queries: single rays, rays that gather every collider, and sphere overlaps.
 * Each test builds a small scene with the fixture's helpers, queries it through physics(), and
 * reads the hit's collider, tag, point or distance. Between queries the tests move, disable,
 * relayer or destroy objects, mostly without running a frame, so a query has to see such a change
 * by itself. The one exception shown is automatic transform sync switched off, where moves stay
 * unseen until an explicit sync.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, HitReportsPointNormalDistanceColliderAndTag) {
    auto* floor = Floor();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({1, 2, 3}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, floor);
    EXPECT_EQ(hit.gameObject(), &floor->gameObject());
    EXPECT_EQ(hit.tag(), "Floor");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    EXPECT_FALSE(physics().Raycast({1, 2, 3}, {0, -1, 0}, 1.9f, hit));  // too short
    EXPECT_FALSE(physics().Raycast({1, 2, 3}, {0, 0, 0}, 10, hit));     // no direction
    EXPECT_FALSE(physics().Raycast({1, 2, 3}, {0, 1, 0}, Mathf::Infinity, hit));
    EXPECT_TRUE(physics().Raycast({1, 2, 3}, {0, -7, 0}, Mathf::Infinity, hit));  // any length of direction
    // The distance is in world units, not in multiples of the direction vector: with a direction
    // of length 7 it is still 2, not 2 / 7.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST_F(RaycastTest, RayStartingInsideABodyPassesOutOfItAndHitsWhatIsBeyond) {
    Floor();
    // Probe rays as the player casts them: from 0.17 above the feet, 0.34 down.
    auto* player = Body({0, 0, 0});
    player->Move({0, -0.01f, 0});
    RaycastHit hit;
    // The ray starts inside the player's own capsule and ends 0.17 below the feet, so the floor
    // can only be reported if the capsule is passed over.
    ASSERT_TRUE(physics().Raycast(Feet(player) + Vector3{0, 0.17f, 0}, {0, -1, 0}, 0.34f, hit));
    EXPECT_EQ(hit.tag(), "Floor");
    EXPECT_NE(hit.collider, player);

    // The same for box, sphere and capsule colliders, and at every depth inside them.
    Box("Wall", {0, 1, 10.5f}, {20, 10, 1}, "Wall");  // face at z = 10
    auto* box = Box("Crate", {0, 1, 5}, {1, 1, 1});
    auto* sphere = world.CreateGameObject("Ball")->AddComponent<SphereCollider>();
    sphere->transform().SetPosition({3, 1, 5});
    auto* capsule = world.CreateGameObject("Pill")->AddComponent<CapsuleCollider>();
    capsule->transform().SetPosition({-3, 1, 5});
    for (Collider* c : std::initializer_list<Collider*>{box, sphere, capsule}) {
        // The crate's half depth is 0.5, so -0.45 starts the ray just inside the rear face and
        // sends it through nearly the whole body before the wall.
        for (float dz : {0.0f, 0.3f, -0.45f}) {
            Vector3 from = c->transform().position() + Vector3{0, 0, dz};
            SCOPED_TRACE(c->gameObject().name());
            ASSERT_TRUE(physics().Raycast(from, {0, 0, 1}, 20, hit));
            EXPECT_EQ(hit.tag(), "Wall");
            EXPECT_NEAR(hit.point.z, 10.0f, 1e-3f);
        }
        // From outside it is hit.
        ASSERT_TRUE(physics().Raycast(c->transform().position() - Vector3{0, 0, 3}, {0, 0, 1}, 20, hit));
        EXPECT_EQ(hit.collider, c);
    }
}

TEST_F(RaycastTest, RayFromOutsideHitsTheBodyWithItsTag) {
    Floor();
    Box("Wall", {0, 1, 5}, {4, 4, 0.5f}, "Wall");
    auto* player = Body({0, 0, 0});
    RaycastHit hit;
    // A nextbot's sight ray toward 0.255 above the player's feet.
    Vector3 eye{0, 1, -6};
    Vector3 target = Feet(player) + Vector3{0, 0.255f, 0};
    // The target lies inside the capsule, on its axis, so the ray meets the player's surface
    // before it gets there. The direction is passed unnormalised.
    ASSERT_TRUE(physics().Raycast(eye, target - eye, 100, hit));
    EXPECT_EQ(hit.tag(), "Player");
    EXPECT_EQ(hit.collider, player);
    // Seen from behind the wall, the wall blocks.
    eye = {0, 1, 8};
    // The wall spans z 4.75 to 5.25, so from z = 8 its far face lies between the eye and the
    // player.
    ASSERT_TRUE(physics().Raycast(eye, target - eye, 100, hit));
    EXPECT_EQ(hit.tag(), "Wall");
}

TEST_F(RaycastTest, LayerMasksSelectLayersAndIgnoreRaycastIsSkippedByDefault) {
    Floor();
    auto* near = Box("Near", {0, 1, 2}, {1, 1, 1});
    near->gameObject().SetLayer(8);
    auto* far = Box("Far", {0, 1, 4}, {1, 1, 1});
    far->gameObject().SetLayer(2);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 10, hit));
    EXPECT_EQ(hit.collider, near);
    // An explicit mask replaces the default one: everything but layer 8 still includes layer 2, so
    // the ray reaches Far.
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 10, hit, ~Layers::Mask(8)));
    EXPECT_EQ(hit.collider, far);
    // The default mask already leaves out layer 2. With layer 8 taken away as well, neither box
    // can be hit.
    EXPECT_FALSE(
        physics().Raycast({0, 1, 0}, {0, 0, 1}, 10, hit, Layers::DefaultRaycastLayers & ~Layers::Mask(8)));
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 10, hit, Layers::Mask(2)));
    EXPECT_EQ(hit.collider, far);
    // A layer change acts at once.
    near->gameObject().SetLayer(0);
    ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 10, hit, Layers::Mask(0)));
    EXPECT_EQ(hit.collider, near);
}

TEST_F(RaycastTest, DisabledAndInactiveCollidersAreSkippedUntilSwitchedBackOn) {
    Floor();
    auto* door = Box("Door", {0, 1, 2}, {1, 2, 0.2f});
    // Comparing with door matters as well as the bool, since a hit on some other collider must not
    // count as the door being there.
    auto probe = [&] {
        RaycastHit hit;
        return physics().Raycast({0, 1, 0}, {0, 0, 1}, 10, hit) && hit.collider == door;
    };
    EXPECT_TRUE(probe());
    door->SetEnabled(false);
    EXPECT_FALSE(probe());
    door->SetEnabled(true);
    EXPECT_TRUE(probe());
    door->gameObject().SetActive(false);
    EXPECT_FALSE(probe());
    door->gameObject().SetActive(true);
    EXPECT_TRUE(probe());

    // Inactive through a parent.
    GameObject* parent = world.CreateGameObject("Parent");
    // The parent sits at the origin and the door keeps its place, so the probe ray still fits and
    // only the parent's active state changes the result.
    door->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(probe());
    parent->SetActive(true);
    EXPECT_TRUE(probe());

    world.DestroyImmediate(&door->gameObject());
    // The probe compares with door, whose object is now destroyed, so this check uses the overload
    // that gives only yes or no.
    EXPECT_FALSE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 10));
}

TEST_F(RaycastTest, MovedCollidersAreHitAtTheirNewPlace) {
    auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    box->transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);

    // Through a moved parent, a rotation and a scale.
    GameObject* parent = world.CreateGameObject("Parent");
    // The parent is still at the origin, so the box keeps z = 8 as its local position. The moves
    // and scales below act on that 8.
    box->transform().SetParent(&parent->transform());
    parent->transform().SetPosition({0, 0, -4});  // box now at z = 4
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    parent->transform().SetLocalScale({1, 1, 3});  // box 3 deep, centre at z = -4 + 3 x 8 = 20
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 30, hit));
    // Half the scaled depth is 1.5, which puts the near face at 20 - 1.5 = 18.5. The next ray, 10
    // long, would have hit the box at its earlier distance of 3.5, so its miss shows that no stale
    // shape is left there.
    EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));

    // With automatic sync off, a move is seen after the next step or an explicit sync.
    physics().autoSyncTransforms = false;
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetPosition({0, 0, 0});  // box at z = 8
    // The box is already back at z = 8 by its transform, but the query still sees the old pose,
    // centre 20 and depth 3. The ray must be longer than 18.5 for that to show.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 30, hit));
    EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
    physics().SyncTransforms();
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(RaycastTest, TriggersOnlyWhenAsked) {
    auto* zone = Box("Zone", {0, 0, 3}, {2, 2, 2});
    zone->isTrigger = true;
    zone->Rebuild();
    auto* wall = Box("Wall", {0, 0, 8}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider, wall);
    // The zone's near face is at z = 2 and the wall's at z = 7, so the zone wins as soon as the
    // last argument lets triggers in.
    ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, Layers::AllLayers, true));
    EXPECT_EQ(hit.collider, zone);
}

TEST_F(RaycastTest, RaycastAllGivesEachColliderOnceNearestFirst) {
    Box("C", {0, 0, 9}, {1, 1, 1});
    Box("A", {0, 0, 3}, {1, 1, 1});
    Box("B", {0, 0, 6}, {1, 1, 1});
    // The boxes were made in the order C, A, B, so neither creation order nor its reverse could
    // pass for the order by distance. Their near faces are at 2.5, 5.5 and 8.5, which is why a ray
    // of length 7 finds two.
    auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "A");
    EXPECT_EQ(hits[1].gameObject()->name(), "B");
    EXPECT_EQ(hits[2].gameObject()->name(), "C");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    EXPECT_EQ(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 7).size(), 2u);
}

TEST_F(RaycastTest, MeshCollidersAreHitOnTheirFrontFacesAtTheirScaledPlace) {
    // A quad in the xy plane facing -z.
    auto* go = world.CreateGameObject("Sign");
    go->SetTag("Sign");
    go->transform().SetPosition({0, 0, 5});
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->sharedMesh = MeshData::Quad(2, 2);
    mesh->Rebuild();
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.tag(), "Sign");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(physics().Raycast({0.5f, 0.5f, 10}, {0, 0, -1}, 20, hit));  // back face
    EXPECT_FALSE(physics().Raycast({1.5f, 0.5f, 0}, {0, 0, 1}, 20, hit));    // beside it

    // Scale 2 widens the quad from x = -1..1 to -2..2, so the ray at x = 1.5 that just missed now
    // hits. No Rebuild follows: the query picks up the new scale itself.
    go->transform().SetLocalScale({2, 2, 2});
    ASSERT_TRUE(physics().Raycast({1.5f, 0.5f, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    // A closed box mesh stands as level geometry: a body lands on it.
    auto* ground = world.CreateGameObject("Ground")->AddComponent<MeshCollider>();
    ground->sharedMesh = MeshData::Box({20, 1, 20});
    // The slab is 1 thick, so its centre at -0.5 puts the top at y = 0. At z = -20 it spans -30 to
    // -10, well away from the sign at z = 5.
    ground->transform().SetPosition({0, -0.5f, -20});
    ground->Rebuild();
    ASSERT_TRUE(physics().Raycast({0, 3, -20}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    auto* cc = Body({0, 1, -20});
    // Twenty moves of 0.1 ask for 2 m down while the feet start 1 m up, so about half of them
    // press against the ground. A mesh that let the body through would leave the feet near y = -1.
    for (int i = 0; i < 20; ++i) cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.02f);
}

TEST_F(RaycastTest, BadMeshIsAnEmptyColliderWithAnError) {
    auto bad = std::make_shared<MeshData>();
    bad->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Index 7 points past the three positions, so the triangle cannot be formed.
    bad->indices = {0, 1, 7};
    auto* mesh = world.CreateGameObject("Bad")->AddComponent<MeshCollider>();
    mesh->sharedMesh = bad;
    mesh->Rebuild();
    // The ray would cross the triangle had its last index been 2, as 0.2 + 0.2 is less than 1. The
    // collider still counts as in the world, just with nothing to hit.
    EXPECT_FALSE(physics().Raycast({0.2f, 0.2f, -1}, {0, 0, 1}, 5));
    EXPECT_TRUE(mesh->isInWorld());
}

TEST_F(RaycastTest, OverlapSphereFindsTouchedCollidersOnce) {
    auto* a = Box("A", {0, 0, 0}, {1, 1, 1});
    auto* b = Box("B", {2, 0, 0}, {1, 1, 1});
    Box("C", {10, 0, 0}, {1, 1, 1});
    b->gameObject().SetLayer(5);
    // The facing sides of A and B are at x = 0.5 and 1.5. Radius 0.6 around x = 1 reaches from 0.4
    // to 1.6 and touches both; radius 0.4 reaches from 0.6 to 1.4 and touches neither.
    auto found = physics().OverlapSphere({1, 0, 0}, 0.6f);
    EXPECT_EQ(found.size(), 2u);
    found = physics().OverlapSphere({1, 0, 0}, 0.6f, ~Layers::Mask(5));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], a);
    EXPECT_TRUE(physics().OverlapSphere({1, 0, 0}, 0.4f).empty());
}

}  // namespace
}  // namespace physics_test
