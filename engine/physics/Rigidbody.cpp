/*
 * Connects a game object's mass, drag, forces and velocity to the Bullet body that PhysicsWorld
 * creates for it. Settings and continuous forces wait until BeforeStep, which applies them just
 * ahead of the simulation; AfterStep then writes the resulting pose to the transform. bodyPtr and
 * collider are set and cleared by PhysicsWorld, and while there is no body the velocities live in
 * the stored fields.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Keeps the divisions by mass finite and the mass above 0, which Bullet reads as immovable.
constexpr float kMinMass = 1e-6f;

// Bullet damps by (1 - d)^dt per step; the game's drag means v / (1 + drag x dt) per step.
float BulletDamping(float drag, float dt) {
    if (!(drag > 0) || !(dt > 0)) return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag x dt) for d. With drag 1 and dt 0.02, 1.02^-50 is about
    // 0.37, so d is about 0.63, and one step scales the velocity by 1 / 1.02.
    return Mathf::Clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Unregister clears physics, so after OnDisable or OnDestroy this has nothing left to do.
    if (physics) physics->Unregister(*this);
}

void Rigidbody::OnEnable() {
    world().Service<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    if (physics) physics->Unregister(*this);
}

void Rigidbody::OnDestroy() {
    if (physics) physics->Unregister(*this);
}

bool Rigidbody::Kinematic() const {
    // A collider that is not solid cannot be simulated as a moving mass, so its body is treated as
    // kinematic whatever isKinematic says.
    return isKinematic || (collider && !collider->IsSolid());
}

// Brings the Bullet body in line with the fields by comparing them with the values last applied.
// Register passes force for a new body, which also adds it to the world; BeforeStep passes false,
// so edits take effect at the next step.
void Rigidbody::ApplySettings(bool force) {
    btRigidBody* b = bodyPtr;
    if (!b) return;
    auto& s = physics->impl();
    bool kinematic = Kinematic();
    float m = std::fmax(mass, kMinMass);
    if (force || appliedMass != m || appliedKinematic != int(kinematic)) {
        // Bullet sorts a body by its flags when it is added, so it is taken out before they change
        // and added again below.
        if (b->isInWorld()) s.world.removeRigidBody(b);
        int flags = b->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (kinematic) {
            b->setMassProps(0, btVector3(0, 0, 0));
            // Has to follow setMassProps, which marks a body of zero mass as static; this replaces
            // that flag with the kinematic one.
            b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->forceActivationState(DISABLE_DEACTIVATION);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            b->getCollisionShape()->calculateLocalInertia(m, inertia);
            b->setMassProps(m, inertia);
            b->setCollisionFlags(flags);
            // Forced because the ordinary setter does not leave DISABLE_DEACTIVATION, which a body
            // that was kinematic still has.
            b->forceActivationState(ACTIVE_TAG);
            b->setDeactivationTime(0);
        }
        b->updateInertiaTensor();
        s.world.addRigidBody(b, GroupDynamic, btBroadphaseProxy::AllFilter);
        appliedMass = m;
        appliedKinematic = kinematic;
    }
    // Runs at each step so that edits to gravity or useGravity are picked up, and after the mass
    // is set because Bullet stores gravity as a force.
    b->setGravity(useGravity && !kinematic ? ToBt(physics->gravity) : btVector3(0, 0, 0));
    appliedGravity = useGravity;
    float dt = world().time().fixedDeltaTime;
    if (force || appliedDrag != drag || appliedAngularDrag != angularDrag) {
        b->setDamping(BulletDamping(drag, dt), BulletDamping(angularDrag, dt));
        appliedDrag = drag;
        appliedAngularDrag = angularDrag;
    }
}

void Rigidbody::BeforeStep(float dt) {
    btRigidBody* b = bodyPtr;
    if (!b) {
        if (!warnedNoCollider)
            world().log().Warning("Rigidbody on '" + gameObject().name() +
                                  "' has no enabled solid collider; it is not simulated until one is added");
        warnedNoCollider = true;
        return;
    }
    ApplySettings(false);
    if (!Kinematic()) {
        float m = std::fmax(mass, kMinMass);
        // With force 10, mass 2 and dt 0.02 the velocity changes by 0.1. The sum is checked again
        // below, since finite forces can still add up to infinity.
        Vector3 dv = (pendingForce / m + pendingAcceleration) * dt;
        if (dv != Vector3::zero() && Accept(dv, "velocity change")) {
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(dv));
            b->activate(true);
        }
        if (pendingTorque != Vector3::zero() || pendingAngularAcceleration != Vector3::zero()) {
            // Torque goes through the inverse inertia, which depends on the body's shape and
            // present rotation; angular acceleration skips it.
            btVector3 dw = b->getInvInertiaTensorWorld() * ToBt(pendingTorque * dt) +
                           ToBt(pendingAngularAcceleration * dt);
            b->setAngularVelocity(b->getAngularVelocity() + dw);
            b->activate(true);
        }
    }
    // Forces last for one step. A kinematic body drops them too, so they do not burst out when it
    // becomes dynamic.
    pendingForce = pendingAcceleration = pendingTorque = pendingAngularAcceleration = Vector3::zero();
}

// Keeps NaN and infinity out of the simulation. The error is logged once per Rigidbody, whichever
// value was refused first, but later bad values are still refused.
bool Rigidbody::Accept(Vector3 v, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    if (!reportedNonFinite)
        world().log().Error("Rigidbody on '" + gameObject().name() + "': refused a " + what +
                            " that is not a finite number");
    reportedNonFinite = true;
    return false;
}

void Rigidbody::AfterStep() {
    btRigidBody* b = bodyPtr;
    // Sleeping and kinematic bodies leave the transform alone, so it is not marked as changed for
    // nothing.
    if (!b || Kinematic() || !b->isActive()) return;
    const btTransform& t = b->getWorldTransform();
    if (!Accept(FromBt(t.getOrigin()), "position") || !Accept(FromBt(b->getLinearVelocity()), "velocity")) {
        // The step ran away (forces too large to add up): the body goes back to where the
        // object is, at rest, instead of taking the object with it.
        Transform& back = collider->transform();
        btTransform reset = t;
        reset.setOrigin(ToBt(back.position() +
                             back.rotation() * Vector3::Scale(collider->LocalCenter(), back.lossyScale())));
        reset.setRotation(ToBt(back.rotation()));
        b->setWorldTransform(reset);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    Quaternion rot = FromBt(t.getRotation());
    Transform& xf = collider->transform();
    Vector3 offset = rot * Vector3::Scale(collider->LocalCenter(), xf.lossyScale());
    // The body's origin is the collider's centre, not the object's. With centre (0, 1, 0), scale 2
    // and no rotation, a body at height 5 puts the object at height 3.
    xf.SetPositionAndRotation(FromBt(t.getOrigin()) - offset, rot);
    // Without this the next SyncTransforms would take the move for an outside one and push the
    // pose back into the body.
    physics->impl().Stamp(*collider);
}

Vector3 Rigidbody::velocity() const {
    return bodyPtr ? FromBt(bodyPtr->getLinearVelocity()) : storedVelocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Accept(v, "velocity")) return;
    if (bodyPtr && !Kinematic()) {
        bodyPtr->setLinearVelocity(ToBt(v));
        // A sleeping body ignores its velocity until it is woken; setting zero gives no reason to
        // wake it.
        if (v != Vector3::zero()) bodyPtr->activate(true);
    }
    // Kept for a body made later; on a kinematic body this is the only effect.
    storedVelocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return bodyPtr ? FromBt(bodyPtr->getAngularVelocity()) : storedAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Accept(w, "angular velocity")) return;
    if (bodyPtr && !Kinematic()) {
        bodyPtr->setAngularVelocity(ToBt(w));
        if (w != Vector3::zero()) bodyPtr->activate(true);
    }
    storedAngularVelocity = w;
}

Vector3 Rigidbody::position() const {
    if (bodyPtr) return FromBt(bodyPtr->getWorldTransform().getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (bodyPtr) return FromBt(bodyPtr->getWorldTransform().getRotation());
    return transform().rotation();
}

// Force and Acceleration add up until the next BeforeStep, while Impulse and VelocityChange alter
// the velocity at once. An Impulse of 10 on mass 2 adds 5 straight away, whatever the step length.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!Accept(force, "force")) return;
    float m = std::fmax(mass, kMinMass);
    switch (mode) {
        case ForceMode::Force:
            pendingForce += force;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            SetVelocity(velocity() + force / m);
            break;
        case ForceMode::VelocityChange:
            SetVelocity(velocity() + force);
            break;
    }
    if (bodyPtr) bodyPtr->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Accept(torque, "torque")) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            // The inertia comes from the body, so without one there is nothing to convert the
            // impulse with and it is dropped.
            if (bodyPtr)
                SetAngularVelocity(angularVelocity() +
                                   FromBt(bodyPtr->getInvInertiaTensorWorld() * ToBt(torque)));
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(angularVelocity() + torque);
            break;
    }
    if (bodyPtr) bodyPtr->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (!bodyPtr || Kinematic()) return false;
    return bodyPtr->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (bodyPtr && !Kinematic()) bodyPtr->activate(true);
}

void Rigidbody::Sleep() {
    if (!bodyPtr || Kinematic()) return;
    // Velocities are cleared first, so the body does not resume its old motion when woken.
    bodyPtr->setLinearVelocity(btVector3(0, 0, 0));
    bodyPtr->setAngularVelocity(btVector3(0, 0, 0));
    bodyPtr->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
