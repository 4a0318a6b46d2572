#pragma once
// A body moved by the physics simulation (gravity, forces, contacts), for loose objects such
// as the rag doll.
//
// Its shape is the first enabled, non-trigger collider on the same object; without one the
// body is not simulated (a warning is logged). The centre of mass is the collider's centre.
// It steps with the World's physics step and writes its pose back to the transform; setting
// the transform moves the body there (the velocity is kept). The public fields are read at
// every step.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass x distance / time^2, spread over the next step
    Impulse,         // mass x distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
    Acceleration     // distance / time^2, over the next step, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    NB_TYPENAME(Rigidbody)

    float mass = 1.0f;
    float drag = 0.0f;  // linear: the velocity loses drag x dt of itself per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Follows its transform, pushes dynamic bodies, is not moved by them.
    bool isKinematic = false;

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;  // centre of mass, world space
    Quaternion rotation() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- used by the physics world ----
    Collider* shapeCollider() const { return collider; }
    btRigidBody* bulletBody() const { return bodyPtr; }

private:
    friend class PhysicsWorld;
    // Pushes the public fields into the body; `force` re-adds it to the world.
    void ApplySettings(bool force);
    void BeforeStep(float dt);
    void AfterStep();
    bool Kinematic() const;
    // False for a vector that is not finite, with one error for this body (not one a frame).
    bool Accept(Vector3 v, const char* what);

    PhysicsWorld* physics = nullptr;
    Collider* collider = nullptr;
    btRigidBody* bodyPtr = nullptr;  // owned by the physics world
    Vector3 pendingForce{}, pendingAcceleration{}, pendingTorque{}, pendingAngularAcceleration{};
    // Velocity wanted while no body exists yet.
    Vector3 storedVelocity{}, storedAngularVelocity{};
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1;
    int appliedGravity = -1, appliedKinematic = -1;
    bool warnedNoCollider = false;
    bool reportedNonFinite = false;
};

}  // namespace engine
