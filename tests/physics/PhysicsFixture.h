#pragma once
// A headless World with the physics service and builders for small test levels.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
protected:
    World world{nbtest::QuietOptions()};
    WorldScope scope{world};

    PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }

    BoxCollider* Box(const std::string& name, Vector3 center, Vector3 size,
                     const std::string& tag = "Untagged", Quaternion rotation = Quaternion::identity()) {
        GameObject* go = world.CreateGameObject(name);
        go->SetTag(tag);
        go->transform().SetPositionAndRotation(center, rotation);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->Rebuild();
        return box;
    }

    // Floor of 40 x 40 whose top is y = 0.
    BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, "Floor"); }

    // A flat ramp of the given slope whose top surface starts at floor level at z = z0 and
    // rises toward +z.
    BoxCollider* Ramp(float degrees, float z0, float length = 10.0f) {
        Quaternion q = Quaternion::AngleAxis(-degrees, Vector3::right());
        Vector3 along = q * Vector3::forward();
        Vector3 normal = q * Vector3::up();
        EXPECT_GT(along.y, 0.0f);
        Vector3 edge{0, 0, z0};
        return Box("Ramp", edge + along * (length * 0.5f) - normal * 0.1f, {6, 0.2f, length}, "Ramp", q);
    }

    // A standing body as the player has it: feet at the object's origin.
    CharacterController* Body(Vector3 feet, const std::string& tag = "Player", float height = 2.0f,
                              float radius = 0.5f) {
        GameObject* go = world.CreateGameObject("Body");
        go->SetTag(tag);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->height = height;
        cc->radius = radius;
        cc->center = {0, height * 0.5f, 0};
        return cc;
    }
};

// Drives a controller from FixedUpdate with a walking speed and gravity, the way the
// player's movement step does, and remembers the flags it saw.
class Walker : public Component {
public:
    Vector3 speed{};  // units per second, horizontal
    float verticalSpeed = 0;
    float gravity = 9.81f;
    float jumpSpeed = 0;  // applied once on the next grounded step
    int sawFlags = 0;     // union of all flags returned
    int steps = 0;

    void FixedUpdate() override {
        auto* cc = GetComponent<CharacterController>();
        float dt = world().time().deltaTime();
        if (cc->isGrounded()) {
            verticalSpeed = -0.1f;
            if (jumpSpeed > 0) {
                verticalSpeed = jumpSpeed;
                jumpSpeed = 0;
            }
        } else {
            verticalSpeed -= gravity * dt;
        }
        CollisionFlags f = cc->Move((speed + Vector3::up() * verticalSpeed) * dt);
        if ((f & CollisionFlags::Above) != 0 && verticalSpeed > 0) verticalSpeed = -0.1f;
        sawFlags |= f;
        ++steps;
    }
};

inline Vector3 Feet(const CharacterController* cc) {
    return cc->transform().position();
}

}  // namespace physics_test
