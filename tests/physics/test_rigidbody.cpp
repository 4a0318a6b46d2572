/*
 * Checks how rigid bodies move under forces, transform writes and activation changes, and which
 * trigger events moving bodies raise. The tests change a body between frames and let
 * world.RunFrames carry the change into the simulation; the expected values count one physics step
 * of 0.02 s per frame. Most scenes use Doll, a box collider with a body added to the same object.
 * The trigger test adds Counter components to both sides of a contact and compares their tallies.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // The position is the box's centre, so at y = 2 the lower face starts 1.2 above the floor. The
    // mass is set before the caller runs a frame, so the first step already uses it.
    Rigidbody* Doll(Vector3 position, float mass = 70) {
        BoxCollider* box = Box("Doll", position, {0.4f, 1.6f, 0.3f}, "Doll");
        auto* rb = box->gameObject().AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

TEST_F(RigidbodyTest, ThrownRagDollLandsOnTheFloorAndSleeps) {
    Floor();
    Rigidbody* rb = Doll({0, 2, 0});
    world.RunFrames(1);
    // A force acts over one physics step: dv = F x dt / m.
    rb->AddForce({7000, 3500, -3500});
    world.RunFrames(1);
    float dt = world.time().fixedDeltaTime;
    EXPECT_NEAR(rb->velocity().x, 7000 * dt / 70, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, -3500 * dt / 70, 1e-3f);
    // Gravity counts twice because the frame before the push was already a step: 3500 x 0.02 / 70
    // = 1, less 9.81 x 0.02 x 2 = 0.39, leaves about 0.61.
    EXPECT_NEAR(rb->velocity().y, 3500 * dt / 70 - 9.81f * dt * 2, 1e-2f);
    Vector3 start = rb->transform().position();
    EXPECT_GT(start.x, 0.0f);

    bool slept = false;
    // The limit of 500 frames, 10 s of simulated time, makes a body that never settles fail the
    // check below instead of hanging the test.
    for (int i = 0; i < 500 && !slept; ++i) {
        world.RunFrames(1);
        slept = rb->IsSleeping();
    }
    EXPECT_TRUE(slept);
    Vector3 rest = rb->transform().position();
    EXPECT_GT(rest.x, 0.5f);
    EXPECT_LT(rest.z, -0.2f);
    // Lying or standing, it rests on the floor: its lowest point at y = 0.
    EXPECT_NEAR(rb->GetComponent<Collider>()->bounds().min().y, 0.0f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);

    // A sleeping body wakes on a push.
    rb->AddForce({0, 0, 0}, ForceMode::Force);
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    // Asked before any frame runs, so the push itself has to wake the body, not the next step.
    EXPECT_FALSE(rb->IsSleeping());
    world.RunFrames(5);
    EXPECT_GT(rb->transform().position().y, rest.y + 0.1f);
}

TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedVx;  // after one step, 2 kg, force 10 along x, dt 0.02
    };
    for (Case c : {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(int(c.mode));
        // A world for each case keeps the velocity of one mode from carrying over into the next.
        World w(nbtest::QuietOptions());
        WorldScope s(w);
        auto* go = w.CreateGameObject("Ball");
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = 2;
        rb->useGravity = false;
        w.RunFrames(1);
        rb->AddForce({10, 0, 0}, c.mode);
        w.RunFrames(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
        // The step moves the body with its new velocity: for Force, 0.1 x 0.02 = 0.002. Using the
        // old velocity would give 0, and the average half of it.
        EXPECT_NEAR(go->transform().position().x, c.expectedVx * 0.02f, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
    }
}

TEST_F(RigidbodyTest, TransformWritesTeleportAndKinematicBodiesFollowTheirTransform) {
    Floor();
    Rigidbody* rb = Doll({0, 5, 0});
    world.RunFrames(10);
    EXPECT_LT(rb->transform().position().y, 5.0f);
    Vector3 v = rb->velocity();
    rb->transform().SetPositionAndRotation({3, 6, 3}, Quaternion::AngleAxis(90, Vector3::forward()));
    world.RunFrames(1);
    EXPECT_NEAR(rb->transform().position().x, 3.0f, 1e-3f);
    // The frame after the teleport is a normal step from the new place. Ten steps of gravity give
    // about -1.96, the eleventh -2.16, so y ends near 6 - 0.043.
    EXPECT_NEAR(rb->transform().position().y, 6.0f + (v.y - 9.81f * 0.02f) * 0.02f, 2e-3f);
    EXPECT_LT(rb->velocity().y, v.y);  // the velocity was kept

    rb->isKinematic = true;
    world.RunFrames(1);
    rb->transform().SetPosition({0, 10, 0});
    world.RunFrames(20);
    // Compared exactly: a kinematic body takes neither gravity nor rounding from the simulation.
    // The ray below then shows that the collider followed the transform too.
    EXPECT_EQ(rb->transform().position(), Vector3(0, 10, 0));
    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider, rb->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody(), rb);

    // Removing the body leaves a static collider where it was.
    world.DestroyImmediate(rb);
    world.RunFrames(5);
    ASSERT_TRUE(physics().Raycast({0, 20, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.tag(), "Doll");
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(RigidbodyTest, ReactivatedRagDollStartsAtRestWhereItIsPut) {
    Floor();
    Rigidbody* rb = Doll({0, 5, 0});
    rb->AddForce({0, 0, 50}, ForceMode::VelocityChange);
    world.RunFrames(5);
    rb->gameObject().SetActive(false);
    world.RunFrames(5);
    rb->transform().SetPosition({10, 3, 10});
    rb->gameObject().SetActive(true);
    // Read before a step has run, so activation itself must drop the old velocity. Were the push
    // of 50 kept, the next step would carry z a whole metre past 10.
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    world.RunFrames(1);
    EXPECT_NEAR(rb->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().z, 10.0f, 1e-4f);
    EXPECT_LT(rb->transform().position().y, 3.0f);
}

TEST_F(RigidbodyTest, BodyAddedBeforeItsColliderAndBodyWithoutGravity) {
    auto* go = world.CreateGameObject("Late");
    go->transform().SetPosition({0, 3, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    world.RunFrames(2);
    EXPECT_EQ(go->transform().position(), Vector3(0, 3, 0));  // nothing to simulate yet
    go->AddComponent<SphereCollider>();
    world.RunFrames(10);
    EXPECT_LT(go->transform().position().y, 3.0f);

    rb->useGravity = false;
    // Switching gravity off does not stop a fall already under way, so the speed gathered so far
    // is cleared as well.
    rb->SetVelocity(Vector3::zero());
    Vector3 p = go->transform().position();
    world.RunFrames(10);
    EXPECT_NEAR(go->transform().position().y, p.y, 1e-4f);
}

TEST_F(RigidbodyTest, IgnoredLayersPassThroughEachOther) {
    Floor()->gameObject().SetLayer(4);
    Rigidbody* rb = Doll({0, 2, 0});
    rb->gameObject().SetLayer(6);
    physics().IgnoreLayerCollision(4, 6);
    // Set as (4, 6) and read as (6, 4): the pair has no order.
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(6, 4));
    world.RunFrames(50);
    // Fifty steps are one second, a fall of about 5 m from y = 2 to about -3. A floor that still
    // collided would hold the centre above 0.
    EXPECT_LT(rb->transform().position().y, -1.0f);
}

// Tallies the trigger events of the object it sits on. The other side's name is kept as a string
// of its own, so it can still be read after that object is destroyed, which the flag makes happen
// from within the enter callback.
class Counter : public Component, public TriggerListener {
public:
    int enters = 0, exits = 0;
    std::string lastOther;
    bool destroyOtherOnEnter = false;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        lastOther = other.gameObject().name();
        if (destroyOtherOnEnter) world().Destroy(&other.gameObject());
    }
    void OnTriggerExit(Collider&) override { ++exits; }
};

class TriggerTest : public RigidbodyTest {};

TEST_F(TriggerTest, BodiesPassingThroughATriggerRaiseOneEnterAndOneExitOnBothSides) {
    Floor();
    auto* zone = Box("Water", {0, 1, 5}, {4, 2, 2});
    zone->isTrigger = true;
    zone->Rebuild();
    auto* zoneCounter = zone->gameObject().AddComponent<Counter>();
    auto* cc = Body({0, 0, 0});
    auto* bodyCounter = cc->gameObject().AddComponent<Counter>();
    auto* walker = cc->gameObject().AddComponent<Walker>();
    walker->speed = {0, 0, 4};
    world.RunFrames(50);  // 4 m: from z 0 to 4, inside the zone
    // The zone spans z 4 to 6 and the body has radius 0.5, so they touch from z 3.5 on and part
    // after 6.5.
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(zoneCounter->exits, 0);
    EXPECT_EQ(zoneCounter->lastOther, "Body");
    EXPECT_EQ(bodyCounter->enters, 1);
    EXPECT_EQ(bodyCounter->lastOther, "Water");
    world.RunFrames(50);  // out beyond z 6.5
    EXPECT_EQ(zoneCounter->enters, 1);
    EXPECT_EQ(zoneCounter->exits, 1);
    EXPECT_EQ(bodyCounter->exits, 1);

    // A falling rigid body too; a static collider does not count.
    Rigidbody* rb = Doll({0, 5, 5});
    rb->gameObject().SetName("Doll");
    Box("Crate", {1, 1, 5}, {0.5f, 0.5f, 0.5f});
    zoneCounter->destroyOtherOnEnter = true;
    world.RunFrames(60);
    // Two is the walker plus the doll. The crate stands wholly inside the zone and would make it
    // three if colliders without a moving body counted.
    EXPECT_EQ(zoneCounter->enters, 2);
    EXPECT_EQ(zoneCounter->lastOther, "Doll");
    EXPECT_EQ(zoneCounter->exits, 1);  // destroyed inside: no exit
}

}  // namespace
}  // namespace physics_test
