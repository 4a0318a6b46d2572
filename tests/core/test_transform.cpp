/*
 * Checks how transforms combine position, rotation and scale through their parents, how they turn
 * and move, and which rules hold for child order and parenting. Poses are set with local or world
 * setters and read back through the opposite view, so both directions of the conversion are
 * covered. The last test also follows how a change of parent reaches the enable callbacks of
 * components.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using testing::Probe;
using testing::Trace;

// Compares each component within 1e-4, because rotations go through floating-point trigonometry
// and do not give exact values.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Transform, WorldPoseComesFromTheParentChain) {
    World world(nbtest::QuietOptions());
    Transform& parent = world.CreateGameObject("Parent")->transform();
    Transform& child = world.CreateGameObject("Child", &parent)->transform();
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    // The parent's scale turns the local (1, 0, 0) into (2, 0, 0), its yaw of 90 degrees turns
    // that into (0, 0, -2), and its position (1, 2, 3) brings the child to (1, 2, 1).
    child.SetLocalPosition({1, 0, 0});

    ExpectNear(parent.forward(), {1, 0, 0}, "positive yaw turns forward towards +x");
    ExpectNear(child.position(), {1, 2, 1}, "child position");
    ExpectNear(child.lossyScale(), {2, 2, 2}, "lossy scale");
    ExpectNear(child.forward(), {1, 0, 0}, "child inherits rotation");
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({0.5f, -1, 4})), {0.5f, -1, 4},
               "round trip");
    ExpectNear(parent.InverseTransformDirection(parent.TransformDirection({0, 0, 1})), {0, 0, 1},
               "dir round trip");

    child.SetPosition({5, 5, 5});
    ExpectNear(child.position(), {5, 5, 5}, "set world position under a parent");
    Vector3 before = child.position();
    child.SetParent(nullptr);
    ExpectNear(child.position(), before, "world position stays on unparenting");
    ExpectNear(child.lossyScale(), {2, 2, 2}, "world scale stays");
    // With false the local values are kept and the world pose changes. Local (5, 5, 5) under this
    // parent is (11, 12, -7) in the world.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), before, "local values kept when the world pose does not stay");
}

TEST(Transform, RotateLookAtAndTranslate) {
    World world(nbtest::QuietOptions());
    Transform& t = world.CreateGameObject("T")->transform();
    t.Rotate({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0}, "Rotate");
    t.Translate({0, 0, 2});  // along its own forward
    ExpectNear(t.position(), {2, 0, 0}, "Translate self");
    t.Translate({0, 1, 0}, Space::World);
    ExpectNear(t.position(), {2, 1, 0}, "Translate world");

    t.LookAt(Vector3{2, 1, -5});
    ExpectNear(t.forward(), {0, 0, -1}, "LookAt");
    t.LookAt(Vector3{2, 1, -5});  // at its own position: no change, no NaN
    t.LookAt(t.position());
    ExpectNear(t.forward(), {0, 0, -1}, "LookAt own position");

    Transform& orbit = world.CreateGameObject("Orbit")->transform();
    orbit.SetPosition({0, 0, 1});
    // Turning (0, 0, 1) by 90 degrees about the y axis through the origin gives (1, 0, 0). The
    // object's own rotation turns by the same angle.
    orbit.RotateAround({0, 0, 0}, Vector3::up(), 90);
    ExpectNear(orbit.position(), {1, 0, 0}, "RotateAround moves");
    ExpectNear(orbit.forward(), {1, 0, 0}, "RotateAround turns");
}

TEST(Transform, ChildrenOrderAndParentingRules) {
    // Declared before the World and so destroyed after it, which keeps the trace alive while the
    // World and its components are torn down.
    Trace trace;
    World world(nbtest::QuietOptions());
    Transform& root = world.CreateGameObject("Root")->transform();
    Transform& a = world.CreateGameObject("A", &root)->transform();
    Transform& b = world.CreateGameObject("B", &root)->transform();
    Transform& c = world.CreateGameObject("C", &root)->transform();
    // The order goes from A, B, C to C, A, B, then back to A, B, C, and moving B to index 0 gives
    // B, A, C.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    c.SetAsLastSibling();
    b.SetSiblingIndex(0);
    EXPECT_EQ(root.children(), (std::vector<Transform*>{&b, &a, &c}));
    EXPECT_EQ(root.GetChild(3), nullptr);
    EXPECT_TRUE(a.IsChildOf(root));
    EXPECT_EQ(a.root(), &root);

    root.SetParent(&a);  // into its own child: refused
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_TRUE(world.log().Contains("Error: Cannot make 'Root' a child of itself"));

    // Moving under an inactive parent disables; back out enables again.
    GameObject* hidden = world.CreateGameObject("Hidden");
    hidden->SetActive(false);
    // Awake and OnEnable come at once because the object is active. The two moves then add one
    // OnDisable and one OnEnable, with no second Awake.
    a.gameObject().AddComponent<Probe>(trace, "a");
    a.SetParent(&hidden->transform());
    a.SetParent(&root);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}));
}

}  // namespace
}  // namespace engine
