/*
 * Checks how CharacterController::Move treats floors, walls, ceilings, steps, slopes and other
 * bodies, on small levels made of boxes. Many tests attach a Walker, which calls Move from
 * FixedUpdate with its speed and gravity, so running frames drives the body; the others call Move
 * directly to control the single displacement. Walker tests that walk or jump first run five
 * frames to settle the body on the ground, and only then set the speed where the start matters.
 * The table tests build a separate World for each case, so no geometry is left over from the one
 * before. Expected positions follow from box faces and the capsule radius, with a small tolerance
 * for contact.
 */
#include <cmath>

#include "tests/physics/PhysicsFixture.h"
#include "tests/support/TestFloor.h"

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsTest {};

TEST_F(CharacterControllerTest, DroppedBodyComesToRestGroundedOnTheFloor) {
    Floor();
    auto* cc = Body({0, 3, 0});
    auto* walker = cc->gameObject().AddComponent<Walker>();
    // Falling 3 units takes about 0.8 s, or 39 steps of 0.02 s, so the 100 frames leave plenty of
    // time to come to rest.
    world.RunFrames(100);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NE(cc->collisionFlags() & CollisionFlags::Below, 0);
    EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.02f);
    EXPECT_GE(Feet(cc).y, -0.001f);
    // Checks the union over the whole fall, so even one step that took the floor for a wall would
    // show.
    EXPECT_EQ(walker->sawFlags & CollisionFlags::Sides, 0);
    EXPECT_NEAR(cc->velocity().magnitude(), 0.0f, 0.01f);

    // It stays grounded over many steps with only the small downward part each move.
    world.RunFrames(200);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.02f);

    // A move shorter than minMoveDistance changes nothing.
    Vector3 before = Feet(cc);
    // The displacement is about 0.0007 long. The call returns the flags of the previous move, so
    // the body still counts as standing.
    EXPECT_EQ(cc->Move({0.0005f, -0.0005f, 0}), CollisionFlags::Below);
    EXPECT_EQ(Feet(cc), before);

    // A move without a downward part does not look for the ground.
    EXPECT_EQ(cc->Move({0.1f, 0, 0}), CollisionFlags::None);
    // Being grounded is decided anew by each move that is carried out. This is why Walker keeps a
    // downward speed of 0.1 while standing; without it the body would lose the ground on its next
    // step.
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, WalkingIntoAWallSlidesAlongItAndReportsSides) {
    Floor();
    Box("Wall", {5.5f, 2, 0}, {1, 4, 40}, "Wall");
    auto* cc = Body({3, 0, 0});
    auto* walker = cc->gameObject().AddComponent<Walker>();
    world.RunFrames(5);
    walker->speed = Vector3(1, 0, 1).normalized() * 5.0f;
    world.RunFrames(50);
    Vector3 p = Feet(cc);
    // The wall's face is at x = 5, so a body of radius 0.5 stops with its centre at 4.5. At 3.54
    // units per second it gets there from x = 3 in about 0.42 s of the one second run.
    EXPECT_LE(p.x, 4.5f + 0.02f);
    EXPECT_GT(p.x, 4.4f);
    // Sliding keeps the part along the wall: about 5 / sqrt(2) per second.
    EXPECT_GT(p.z, 3.0f);
    EXPECT_NE(walker->sawFlags & CollisionFlags::Sides, 0);
    EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Sides | CollisionFlags::Below);
    // The velocity is what the body really achieved, not what was asked for: the part into the
    // wall is gone, the part along it is kept.
    EXPECT_NEAR(cc->velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().z, 5.0f / std::sqrt(2.0f), 0.2f);
}

TEST_F(CharacterControllerTest, BodyStopsInACornerWithoutPassingEitherWall) {
    Floor();
    Box("WallX", {5.5f, 2, 0}, {1, 4, 40});
    Box("WallZ", {0, 2, 5.5f}, {40, 4, 1});
    auto* cc = Body({3, 0, 3});
    auto* walker = cc->gameObject().AddComponent<Walker>();
    // The uneven direction makes the body meet WallZ first, after about 0.32 s, and slide along it
    // into WallX at about 0.41 s. Correcting for one wall must not push it through the other.
    walker->speed = Vector3(1, 0, 1.3f).normalized() * 6.0f;
    world.RunFrames(100);
    EXPECT_LE(Feet(cc).x, 4.52f);
    EXPECT_LE(Feet(cc).z, 4.52f);
    EXPECT_GT(Feet(cc).x, 4.3f);
    EXPECT_GT(Feet(cc).z, 4.3f);
}

TEST_F(CharacterControllerTest, JumpingUnderACeilingReportsAboveAndStopsTheRise) {
    Floor();
    Box("Ceiling", {0, 3, 0}, {4, 1, 4}, "Ceiling");  // bottom at 2.5, head at 2
    auto* cc = Body({0, 0, 0});
    auto* walker = cc->gameObject().AddComponent<Walker>();
    world.RunFrames(5);
    ASSERT_TRUE(cc->isGrounded());
    // Unhindered, a speed of 6 would lift the body by 36 / (2 * 9.81), about 1.8 units; the
    // ceiling leaves it 0.5.
    walker->jumpSpeed = 6;
    float highest = 0;
    bool above = false;
    // Frames are run one at a time because Above lasts for a single move: Walker turns the speed
    // downward as soon as it sees the flag.
    for (int i = 0; i < 60; ++i) {
        world.RunFrames(1);
        highest = std::fmax(highest, Feet(cc).y);
        if (cc->collisionFlags() == CollisionFlags::Above) above = true;
    }
    EXPECT_TRUE(above);
    EXPECT_LE(highest, 0.5f + 0.001f);
    EXPECT_GT(highest, 0.45f);
    EXPECT_TRUE(cc->isGrounded());  // back down
}

TEST_F(CharacterControllerTest, StepsLowerThanStepOffsetAreClimbedHigherOnesAreNot) {
    struct Case {
        float height;
        bool climbed;
    };
    // The heights lie on both sides of the default stepOffset, closest at 0.29 and 0.4.
    for (Case c : {Case{0.1f, true}, Case{0.2f, true}, Case{0.29f, true}, Case{0.4f, false},
                   Case{0.5f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE("step height " + std::to_string(c.height));
        World w(nbtest::QuietOptions());
        WorldScope s(w);
        nbtest::AddFloor(w, 40);
        auto* step = w.CreateGameObject("Step")->AddComponent<BoxCollider>();
        step->transform().SetPosition({0, c.height * 0.5f, 5});  // front face at z = 3
        step->size = {6, c.height, 4};
        step->Rebuild();
        GameObject* go = w.CreateGameObject("Body");
        auto* cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        auto* walker = go->AddComponent<Walker>();
        w.RunFrames(5);
        walker->speed = {0, 0, 3};
        // 1.5 s at 3 units per second is 4.5 units, which ends on top of the step, as it reaches
        // from z = 3 to z = 7.
        w.RunFrames(75);
        Vector3 p = go->transform().position();
        if (c.climbed) {
            EXPECT_NEAR(p.y, c.height, 0.02f);
            EXPECT_GT(p.z, 4.0f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_NEAR(p.y, 0.0f, 0.02f);
            // The front face at 3 less the default radius of 0.5.
            EXPECT_LE(p.z, 2.5f + 0.02f);
            EXPECT_NE(walker->sawFlags & CollisionFlags::Sides, 0);
        }
    }
}

TEST_F(CharacterControllerTest, SlopesUpToTheLimitAreWalkedSteeperOnesAreNot) {
    struct Case {
        float degrees;
        bool walked;
    };
    // The default slope limit has to lie between 40 and 50 degrees for these cases to hold.
    for (Case c : {Case{20, true}, Case{40, true}, Case{50, false}, Case{65, false}}) {
        SCOPED_TRACE("slope " + std::to_string(c.degrees));
        World w(nbtest::QuietOptions());
        WorldScope s(w);
        nbtest::AddFloor(w, 40);
        Quaternion q = Quaternion::AngleAxis(-c.degrees, Vector3::right());
        auto* ramp = w.CreateGameObject("Ramp")->AddComponent<BoxCollider>();
        // Puts the lower edge of the top surface at z = 2 on the floor: the box centre is half the
        // length, 5, up the slope and half the thickness, 0.1, beneath the surface. The negative
        // angle makes the ramp rise toward +z.
        ramp->transform().SetPositionAndRotation(Vector3{0, 0, 2} + q * Vector3{0, -0.1f, 5}, q);
        ramp->size = {6, 0.2f, 10};
        ramp->Rebuild();
        GameObject* go = w.CreateGameObject("Body");
        auto* cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        auto* walker = go->AddComponent<Walker>();
        w.RunFrames(5);
        walker->speed = {0, 0, 3};
        w.RunFrames(100);  // 2 s
        float y = go->transform().position().y;
        if (c.walked) {
            EXPECT_GT(y, 1.0f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            // Some lift at the foot of the ramp is allowed, but no real climb.
            EXPECT_LT(y, 0.35f);
        }
    }
}

TEST_F(CharacterControllerTest, DisabledControllerNeitherMovesNorCollidesAndTeleportsWithItsTransform) {
    Floor();
    Box("Wall", {5.5f, 2, 0}, {1, 4, 40});
    auto* cc = Body({0, 0, 0});
    world.RunFrames(1);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), Vector3(0, 0, 0));
    // A disabled controller is not in the world: rays pass.
    EXPECT_FALSE(physics().Raycast({-3, 1, 0}, {1, 0, 0}, 3.5f));

    cc->transform().SetPosition({8, 0, 0});  // beyond the wall
    cc->SetEnabled(true);
    cc->Move({0.5f, -0.01f, 0});
    // Had the controller kept its old position, it would end at 0.5, or be held at the wall on the
    // way to the new one.
    EXPECT_NEAR(Feet(cc).x, 8.5f, 1e-3f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, CrouchedBodyPassesUnderABarThatStopsTheStandingOne) {
    Floor();
    Box("Bar", {0, 1.5f, 5}, {6, 1, 1});  // bottom at 1.0
    auto* cc = Body({0, 0, 0}, "Player", 1.7f, 0.25f);
    auto* walker = cc->gameObject().AddComponent<Walker>();
    world.RunFrames(5);
    walker->speed = {0, 0, 3};
    world.RunFrames(75);
    EXPECT_LE(Feet(cc).z, 4.5f - 0.25f + 0.02f);
    EXPECT_NE(walker->sawFlags & CollisionFlags::Sides, 0);

    // The height must stay at least twice the radius of 0.25 to remain a capsule. The centre is
    // moved to half the height with it, which keeps the feet at the object's origin.
    cc->height = 0.51f;  // crouch: the next Move uses the small capsule
    cc->center = {0, 0.255f, 0};
    world.RunFrames(75);
    // The back of the bar is at z = 5.5, so the whole body is clear of it beyond 5.75 and can
    // stand up.
    EXPECT_GT(Feet(cc).z, 6.0f);
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.02f);

    // Stood up in the open, rays from outside meet the tall capsule again.
    cc->height = 1.7f;
    cc->center = {0, 0.85f, 0};
    // The new size takes effect with a Move, which Walker makes in this frame. The ray at height
    // 1.5 would pass over the crouched capsule, whose top is at 0.51.
    world.RunFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(Feet(cc) + Vector3{-3, 1.5f, 0}, {1, 0, 0}, 5, hit));
    EXPECT_EQ(hit.tag(), "Player");
}

TEST_F(CharacterControllerTest, BodyTeleportedIntoAWallIsPushedOut) {
    Floor();
    Box("Wall", {5.5f, 2, 0}, {1, 4, 40});
    auto* cc = Body({4.8f, 0, 0});  // capsule reaches 0.3 into the wall
    // The move itself only points down; the sideways correction comes from resolving the overlap.
    cc->Move({0, -0.01f, 0});
    EXPECT_LE(Feet(cc).x, 4.5f + 0.01f);
    EXPECT_NEAR(Feet(cc).y, 0.0f, 0.02f);
}

TEST_F(CharacterControllerTest, ControllersAndTriggersAndIgnoredLayers) {
    Floor();
    auto* trigger = Box("Trigger", {0, 1, 3}, {4, 2, 1});
    trigger->isTrigger = true;
    // Box has already built the shape as a solid one, so it is rebuilt for the trigger flag to
    // count.
    trigger->Rebuild();
    auto* ghostWall = Box("GhostWall", {0, 1, -3}, {4, 2, 1});
    ghostWall->gameObject().SetLayer(9);
    auto* cc = Body({0, 0, 0});
    cc->gameObject().SetLayer(8);
    // Only the pair 8 and 9 is ignored, so the floor, on another layer, still carries the body.
    physics().IgnoreLayerCollision(8, 9);
    // 40 moves of 0.1 make 4 units, past the trigger, which spans z = 2.5 to 3.5.
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.01f, 0.1f});
    EXPECT_GT(Feet(cc).z, 3.9f);  // through the trigger
    cc->transform().SetPosition({0, 0, 0});
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.01f, -0.1f});
    EXPECT_LT(Feet(cc).z, -3.9f);  // through the ignored layer

    // Another controller blocks.
    cc->transform().SetPosition({0, 0, 0});
    Body({0, 0, 2}, "Other");
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.01f, 0.1f});
    // Two radii of 0.5 keep the centres one unit apart, so the body stops at 1 in front of the one
    // at 2.
    EXPECT_LE(Feet(cc).z, 1.0f + 0.02f);
}

}  // namespace
}  // namespace physics_test
