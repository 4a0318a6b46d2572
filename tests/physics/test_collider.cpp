/*
 * Checks what a collider says about its own shape without a ray: the closest point on or in it,
 * and its world bounds. The fixture's helpers and world place each shape with a pose, offset or
 * scale, and the answers are compared with coordinates worked out by hand. No test here runs a
 * frame, so the answers have to follow the transforms and shape fields as they stand at the call.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class ColliderTest : public PhysicsTest {};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ColliderTest, ClosestPointIsThePointItselfInsideAndTheNearestSurfacePointOutside) {
    // Box 2 x 2 x 2 centred at (10, 0, 0) through its centre offset; sphere r 1 at the origin of
    // its object at (0, 0, 10) scaled 2 (so r 2); capsule r 0.5, height 3 along y at (-10, 0, 0).
    auto* box = Box("Box", {9, 0, 0}, {2, 2, 2});
    box->center = {1, 0, 0};
    box->Rebuild();
    auto* sphere = world.CreateGameObject("Sphere")->AddComponent<SphereCollider>();
    sphere->transform().SetPosition({0, 0, 10});
    // Only x is scaled, yet the expected points lie 2 from the centre along y too: the x scale
    // enlarges the radius in every direction and the sphere stays round.
    sphere->transform().SetLocalScale({2, 1, 1});
    sphere->radius = 1;
    auto* capsule = world.CreateGameObject("Capsule")->AddComponent<CapsuleCollider>();
    capsule->transform().SetPosition({-10, 0, 0});
    capsule->height = 3;
    auto* turned =
        Box("Turned", {0, 0, -10}, {2, 2, 2}, "Untagged", Quaternion::AngleAxis(45, Vector3::up()));
    auto* lying = world.CreateGameObject("Lying")->AddComponent<CapsuleCollider>();
    lying->transform().SetPosition({0, 10, 0});
    // Direction 0 lays the long axis along x. With height 4 and radius 1 the ends reach x = -2 and
    // 2, and the top is at y = 11.
    lying->direction = 0;
    lying->height = 4;
    lying->radius = 1;

    struct Case {
        Collider* collider;
        Vector3 point;
        Vector3 closest;
    };
    const float s2 = std::sqrt(2.0f);
    // Two rows worked out: from the sphere's centre (3, 0, 14) is (3, 0, 4) away, length 5, cut to
    // 2 gives (1.2, 0, 1.6). The capsule's upper cap centre is at y = 1.5 - 0.5 = 1, so (-7, 5, 0)
    // is (3, 4, 0) from it, cut to 0.5 gives (0.3, 0.4, 0).
    Case cases[] = {
        {box, {10, 0, 0}, {10, 0, 0}},                      // centre
        {box, {10.9f, 0.5f, -0.9f}, {10.9f, 0.5f, -0.9f}},  // inside
        {box, {11, 1, 1}, {11, 1, 1}},                      // corner, on the surface
        {box, {14, 0, 0}, {11, 0, 0}},                      // face
        {box, {13, 5, 0.5f}, {11, 1, 0.5f}},                // edge
        {sphere, {0, 0.5f, 10.5f}, {0, 0.5f, 10.5f}},
        {sphere, {0, 5, 10}, {0, 2, 10}},
        {sphere, {3, 0, 14}, {1.2f, 0, 11.6f}},
        {capsule, {-10, 1.4f, 0}, {-10, 1.4f, 0}},
        {capsule, {-10, 5, 0}, {-10, 1.5f, 0}},                  // cap
        {capsule, {-7, 0.3f, 0}, {-9.5f, 0.3f, 0}},              // side
        {capsule, {-7, 5, 0}, {-9.7f, 1.4f, 0}},                 // round end
        {turned, {0, 0, -10 + 2 * s2}, {0, 0, -10 + s2}},        // toward a corner of the turned box
        {turned, {0, 0.5f, -10 + 1.3f}, {0, 0.5f, -10 + 1.3f}},  // inside near that corner
        {lying, {5, 10, 0}, {2, 10, 0}},
        {lying, {0, 13, 0}, {0, 11, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collider->gameObject().name() + " at (" + std::to_string(c.point.x) + ", " +
                     std::to_string(c.point.y) + ", " + std::to_string(c.point.z) + ")");
        ExpectNear(c.collider->ClosestPoint(c.point), c.closest);
    }
    // Inside means a zero distance, as the level tools test it.
    EXPECT_LT((box->ClosestPoint({10.5f, 0, 0}) - Vector3(10.5f, 0, 0)).sqrMagnitude(), 1e-10f);
    EXPECT_GT((box->ClosestPoint({12, 0, 0}) - Vector3(12, 0, 0)).sqrMagnitude(), 0.9f);
}

TEST_F(ColliderTest, ControllerAndMeshClosestPoints) {
    auto* cc = Body({0, 0, 0});  // capsule from y 0 to 2, r 0.5
    ExpectNear(cc->ClosestPoint({0, 1, 0.2f}), {0, 1, 0.2f});
    ExpectNear(cc->ClosestPoint({3, 1, 0}), {0.5f, 1, 0});
    ExpectNear(cc->ClosestPoint({0, -3, 0}), {0, 0, 0});

    auto* mesh = world.CreateGameObject("Quad")->AddComponent<MeshCollider>();
    mesh->transform().SetPosition({0, 0, 5});
    mesh->sharedMesh = MeshData::Quad(2, 2);
    // A quad has no inside, so the answer is the point's projection on the plane z = 5, held
    // within the edges at 1.
    ExpectNear(mesh->ClosestPoint({0.5f, 0.5f, 0}), {0.5f, 0.5f, 5});
    ExpectNear(mesh->ClosestPoint({3, 0, 5}), {1, 0, 5});
    ExpectNear(mesh->ClosestPoint({0.2f, 0.1f, 5}), {0.2f, 0.1f, 5});
}

TEST_F(ColliderTest, BoundsFollowPoseAndScale) {
    auto* box = Box("Box", {1, 2, 3}, {2, 4, 6}, "Untagged", Quaternion::AngleAxis(90, Vector3::up()));
    Bounds b = box->bounds();
    ExpectNear(b.center, {1, 2, 3});
    // The quarter turn about y swaps the x and z extents, 2 and 6, while the height stays 4.
    ExpectNear(b.size(), {6, 4, 2});
    auto* cc = Body({0, 0, 0});
    ExpectNear(cc->bounds().min(), {-0.5f, 0, -0.5f});
    ExpectNear(cc->bounds().max(), {0.5f, 2, 0.5f});
    auto* mesh = world.CreateGameObject("Mesh")->AddComponent<MeshCollider>();
    mesh->sharedMesh = MeshData::Box({1, 1, 1});
    mesh->transform().SetLocalScale({2, 3, 4});
    ExpectNear(mesh->bounds().size(), {2, 3, 4});
}

}  // namespace
}  // namespace physics_test
