// Bodies refuse a position, velocity or force that is not a finite number: the object stays
// where it was and one error tells of it, however many frames the bad input lasts.
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class NonFiniteTest : public PhysicsTest {
protected:
    int Errors(const std::string& text) {
        int n = 0;
        for (const std::string& line : world.log().History())
            n += line.rfind("Error:", 0) == 0 && line.find(text) != std::string::npos;
        return n;
    }
    Rigidbody* Doll(Vector3 position) {
        auto* rb = Box("Doll", position, {0.4f, 1.6f, 0.3f}, "Doll")->gameObject().AddComponent<Rigidbody>();
        rb->mass = 70;
        return rb;
    }
    static bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(NonFiniteTest, ACharacterRefusesEveryBadMoveWithOneError) {
    const Vector3 moves[] = {{NAN, 0, 0}, {0, INFINITY, 0}, {0, 0, -INFINITY}, {3.4e38f, 0, 3.4e38f}};
    for (Vector3 move : moves) {
        SCOPED_TRACE(testing::Message() << move.x << " " << move.y << " " << move.z);
        const int before = Errors("displacement is not finite");
        Floor();
        auto* cc = Body({0, 0, 0});
        world.RunFrames(2);
        const Vector3 start = cc->transform().position();
        for (int frame = 0; frame < 100; ++frame) {
            cc->Move(move);
            cc->Move(move * 2.0f);  // and once more past float's range
        }
        EXPECT_EQ(cc->transform().position(), start);
        EXPECT_EQ(Errors("displacement is not finite") - before, 1);
        cc->Move({0.1f, 0, 0});  // a good move is taken, and the next bad one told again
        EXPECT_TRUE(Finite(cc->transform().position()));
        cc->Move(move);
        EXPECT_EQ(Errors("displacement is not finite") - before, 2);
        world.Destroy(&cc->gameObject());
        world.RunFrames(1);
    }
}

TEST_F(NonFiniteTest, ARigidBodyRefusesBadVelocitiesAndForcesWithOneError) {
    Floor();
    Rigidbody* rb = Doll({0, 2, 0});
    world.RunFrames(1);
    const Vector3 bad[] = {{NAN, 0, 0}, {0, INFINITY, 0}, {-INFINITY, 0, 0}};
    for (int frame = 0; frame < 50; ++frame) {
        for (Vector3 v : bad) {
            rb->SetVelocity(v);
            rb->SetAngularVelocity(v);
            rb->AddForce(v, ForceMode::Impulse);
            rb->AddForce(v);
            rb->AddTorque(v);
        }
        // Finite, but too large to add up: the step would run away to infinity.
        rb->AddForce({3.4e38f, 3.4e38f, 0}, ForceMode::Force);
        rb->AddForce({3.4e38f, 0, 0}, ForceMode::Force);
        world.RunFrames(1);
        ASSERT_TRUE(Finite(rb->transform().position())) << "frame " << frame;
        ASSERT_TRUE(Finite(rb->velocity())) << "frame " << frame;
    }
    EXPECT_EQ(Errors("Rigidbody on '"), 1);
}

}  // namespace
}  // namespace physics_test
