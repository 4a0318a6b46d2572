/*
 * Mirrors scene colliders into a Bullet world, steps it, and turns overlaps into enter and exit
 * calls. Registering gives a collider a ColliderBody and a list entry; a Rigidbody then takes the
 * first fitting collider's shape, and its body replaces that collider's static object in the
 * world. The stamp in each entry tells SyncTransforms which transforms changed since they were
 * last matched with Bullet. Step relies on its order: sync, BeforeStep, simulation, AfterStep,
 * triggers. Service, colliders and rigid bodies point at each other, so whichever leaves first has
 * to clear the links.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace engine {

// ---------------------------------------------------------------- helpers

int LayerOf(const Collider& c) {
    // The mask keeps the result in 0..31, so it can be used as a shift count; 33 would count as
    // layer 1.
    return c.gameObject().layer() & 31;
}

// Marks the collider as matching its transform. Without it, the next SyncTransforms would copy the
// transform into Bullet again. The entry is found through the body's index, so the collider must
// already be in the list.
void PhysicsWorld::Impl::Stamp(const Collider& c) {
    Entry& e = colliders[c.body()->index];
    e.stamp = TransformStamp(*e.transform);
}

void PhysicsWorld::Impl::Invalidate(const Collider& c) {
    // Zero marks the pose as not synced, so that the next SyncTransforms sees a difference and
    // refreshes the collider.
    colliders[c.body()->index].stamp = 0;
}

bool PassesQueryFilter(const Collider& c, int layerMask, bool hitTriggers) {
    if (c.isTrigger && !hitTriggers) return false;
    // The unsigned cast makes a mask with its top bit set shift in zeros. With mask 4, layer 2
    // gives 4 >> 2 = 1 and passes; layer 3 gives 0 and is skipped.
    return (static_cast<unsigned>(layerMask) >> LayerOf(c)) & 1u;
}

bool PhysicsWorld::Impl::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                              btBroadphaseProxy* b) const {
    // Both sides must accept each other. AddStatic gives its objects the mask GroupDynamic, so
    // they pair with rigid bodies but not among themselves.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    Collider* ca = ColliderOf(static_cast<btCollisionObject*>(a->m_clientObject));
    Collider* cb = ColliderOf(static_cast<btCollisionObject*>(b->m_clientObject));
    // Without a collider there is no layer to look up, so the matrix cannot rule the pair out.
    if (!ca || !cb) return true;
    return physics->LayersCollide(LayerOf(*ca), LayerOf(*cb));
}

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    // The PhysicsWorld is still being constructed here: gravity is declared ahead of state and is
    // ready to read, but ignoreMatrix comes after it, so the filter just keeps the pointer for
    // later.
    filter.physics = &o;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(o.gravity));
}

std::shared_ptr<SharedTriangleMesh> PhysicsWorld::Impl::MeshFor(const std::shared_ptr<const MeshData>& data) {
    // The table is keyed by the data's address and holds weak links, so the users of a mesh keep
    // it alive and a second request for the same data gets the same shape.
    auto& slot = meshes[data.get()];
    if (auto m = slot.lock()) return m;
    auto m = std::make_shared<SharedTriangleMesh>();
    m->data = data;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    // Bullet stores these pointers and does not copy the arrays, so they must stay alive and
    // unmoved as long as the shape; m->data refers to their owner for that reason.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(data->positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->positions.data());
    part.m_vertexStride = sizeof(Vector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    m->array.addIndexedMesh(part, PHY_INTEGER);
    m->shape = std::make_unique<btBvhTriangleMeshShape>(&m->array, true, true);
    // The slot is filled before the sweep below, which would otherwise see the new entry as
    // expired and erase it.
    slot = m;
    // Drop entries of meshes no longer used, so the table does not grow without end.
    for (auto it = meshes.begin(); it != meshes.end();)
        it = it->second.expired() ? meshes.erase(it) : std::next(it);
    return m;
}

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld(World& world) : owner(world), state(std::make_unique<Impl>(*this)) {
    stepLink = owner.onPhysicsStep.Subscribe([this] { Step(owner.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    // No step may start while the bodies are being taken apart.
    stepLink.Disconnect();
    // Objects may outlive the service while the World shuts down: cut their links first.
    for (Rigidbody* rb : state->rigidbodies) {
        // With physics null, the Rigidbody's later OnDisable, OnDestroy and destructor skip
        // Unregister.
        rb->physics = nullptr;
        rb->collider = nullptr;
        rb->bodyPtr = nullptr;
    }
    for (auto& e : state->colliders) {
        Collider* c = e.collider;
        if (ColliderBody* b = c->bodyState.get()) {
            if (b->rigid) state->world.removeRigidBody(b->rigid.get());
            if (b->objectInWorld) state->world.removeCollisionObject(b->object.get());
            // Body and object have left the world by now, and they go before the shape because
            // both point to it.
            b->rigid.reset();
            b->object.reset();
            b->shape.reset();
            b->objectInWorld = false;
            b->rigidbody = nullptr;
        }
        c->physics = nullptr;
    }
    state->colliders.clear();
    state->rigidbodies.clear();
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(state->colliders.size());
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        owner.log().Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                          std::to_string(b));
        return;
    }
    if (ignore) {
        // Both rows are written because LayersCollide reads just one. For layers 3 and 5, row 3
        // gets bit 5 (32) and row 5 gets bit 3 (8).
        ignoreMatrix[a] |= 1u << b;
        ignoreMatrix[b] |= 1u << a;
    } else {
        ignoreMatrix[a] &= ~(1u << b);
        ignoreMatrix[b] &= ~(1u << a);
    }
    // Existing contact pairs between those layers must go.
    for (auto& e : state->colliders)
        if (btCollisionObject* o = e.collider->bodyState->active(); o && o->getBroadphaseHandle())
            state->world.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &state->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignoreMatrix[a] >> b) & 1u;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return !((ignoreMatrix[a & 31] >> (b & 31)) & 1u);
}

// ---------------------------------------------------------------- registration

namespace {

void AddStatic(PhysicsWorld::Impl& s, Collider& c, ColliderBody& b) {
    // One object per collider may stand in the world: nothing is added when there is no shape,
    // when it is already there, or when a rigid body represents the collider.
    if (!b.object || b.objectInWorld || b.rigid) return;
    bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    int group = character ? GroupCharacter : GroupStatic;
    s.world.addCollisionObject(b.object.get(), group, GroupDynamic);
    b.objectInWorld = true;
}

void RemoveStatic(PhysicsWorld::Impl& s, ColliderBody& b) {
    if (!b.objectInWorld) return;
    s.world.removeCollisionObject(b.object.get());
    b.objectInWorld = false;
}

int ContactFlags(const Collider& c, bool character) {
    int f = character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Contacts with a trigger are still found but push nothing.
    if (c.isTrigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return f;
}

// Builds (or rebuilds) the shape and static object of a collider at its present pose.
void BuildBody(PhysicsWorld::Impl& s, Collider& c, ColliderBody& b) {
    // The object is out of the world while its shape changes. It is not put back here; callers
    // follow up with AddStatic or a Rigidbody.
    RemoveStatic(s, b);
    Vector3 scale = c.transform().lossyScale();
    auto shape = c.CreateShape(scale);
    b.builtScale = scale;
    // A collider without a shape keeps its list entry but has no object, so AddStatic and
    // Register(Rigidbody&) pass it by.
    if (!shape) {
        b.object.reset();
        b.shape.reset();
        return;
    }
    if (!b.object) {
        b.object = std::make_unique<btCollisionObject>();
        b.object->setUserPointer(&c);
    }
    // The object must point at the new shape before the move below destroys the old one.
    b.object->setCollisionShape(shape.get());
    b.shape = std::move(shape);
    bool character = dynamic_cast<CharacterController*>(&c) != nullptr;
    b.object->setCollisionFlags(ContactFlags(c, character));
    b.object->setWorldTransform(ToBt(c.ShapePose()));
    s.Stamp(c);
}

}  // namespace

void PhysicsWorld::Register(Collider& c) {
    if (c.physics == this) return;
    if (!c.bodyState) c.bodyState = std::make_unique<ColliderBody>();
    ColliderBody& b = *c.bodyState;
    c.physics = this;
    // The index is the entry's place in the list. The entry has to exist before BuildBody, which
    // stamps through this index.
    b.index = state->colliders.size();
    state->colliders.push_back({&c.transform(), 0, &c});
    BuildBody(*state, c, b);
    // A rigid body already waiting on this object takes this collider as its shape.
    for (Rigidbody* rb : c.gameObject().GetComponents<Rigidbody>())
        if (rb->physics == this && !rb->collider) {
            // This may bind another collider of the same object, so b.rigid tells whether this one
            // still needs its static object.
            Register(*rb);
            if (b.rigid) return;
        }
    AddStatic(*state, c, b);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c.physics != this) return;
    ColliderBody& b = *c.bodyState;
    if (Rigidbody* rb = b.rigidbody) {
        // The Rigidbody stays registered without a body; its velocities are kept so that a
        // collider registered later can carry on with them.
        rb->storedVelocity = FromBt(b.rigid->getLinearVelocity());
        rb->storedAngularVelocity = FromBt(b.rigid->getAngularVelocity());
        state->world.removeRigidBody(b.rigid.get());
        b.rigid.reset();
        b.rigidbody = nullptr;
        rb->collider = nullptr;
        rb->bodyPtr = nullptr;
    }
    RemoveStatic(*state, b);
    b.object.reset();
    b.shape.reset();
    // The table holds plain pointers, so the collider is removed both as a trigger and as a body
    // touching other triggers.
    state->triggerContacts.erase(&c);
    for (auto& [trigger, bodies] : state->triggerContacts) std::erase(bodies, &c);
    // Swap-remove keeps unregistering cheap when a whole scene goes.
    Impl::Entry last = state->colliders.back();
    // Removing index 2 of 5 moves entry 4 into place 2, and the moved collider's body must learn
    // its new index. If the collider is itself the last one, it is copied onto itself and then
    // dropped.
    state->colliders[b.index] = last;
    last.collider->bodyState->index = b.index;
    state->colliders.pop_back();
    c.physics = nullptr;
}

// May be called again for a Rigidbody that is waiting for a shape: it is listed once, and the
// search for a collider is repeated until one is bound.
void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.physics != this) {
        rb.physics = this;
        state->rigidbodies.push_back(&rb);
    }
    if (rb.collider) return;
    Collider* shapeCollider = nullptr;
    for (Collider* c : rb.gameObject().GetComponents<Collider>())
        if (c->physics == this && !c->isTrigger && !dynamic_cast<CharacterController*>(c) &&
            c->bodyState->shape && !c->bodyState->rigidbody) {
            shapeCollider = c;
            break;
        }
    if (!shapeCollider) return;  // bound when a collider arrives
    ColliderBody& b = *shapeCollider->bodyState;
    // From here the body represents the collider, which must not be in the world twice.
    RemoveStatic(*state, b);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get());
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(shapeCollider);
    b.rigid->setWorldTransform(ToBt(shapeCollider->ShapePose()));
    // Bullet compares this pose with the world pose to work out how a kinematic body moved, so the
    // two start equal.
    b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
    // Gravity is set per body in ApplySettings, to honour useGravity; this flag stops the world
    // from overwriting it.
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rigidbody = &rb;
    // ApplySettings reads both links, so they are set before it runs.
    rb.collider = shapeCollider;
    rb.bodyPtr = b.rigid.get();
    rb.appliedMass = -1;  // forces ApplySettings to add it to the world
    rb.ApplySettings(true);
    b.rigid->setLinearVelocity(ToBt(rb.storedVelocity));
    b.rigid->setAngularVelocity(ToBt(rb.storedAngularVelocity));
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb.physics != this) return;
    if (Collider* c = rb.collider) {
        ColliderBody& b = *c->bodyState;
        rb.storedVelocity = FromBt(b.rigid->getLinearVelocity());
        rb.storedAngularVelocity = FromBt(b.rigid->getAngularVelocity());
        state->world.removeRigidBody(b.rigid.get());
        b.rigid.reset();
        b.rigidbody = nullptr;
        // The static object has not followed the body's motion, so its pose is written below and
        // checked again at the next sync.
        state->Invalidate(*c);
        rb.collider = nullptr;
        rb.bodyPtr = nullptr;
        if (b.object) {
            b.object->setWorldTransform(ToBt(c->ShapePose()));
            AddStatic(*state, *c, b);
        }
    }
    std::erase(state->rigidbodies, &rb);
    rb.physics = nullptr;
    // Switched off and on again, a body starts at rest.
    rb.storedVelocity = rb.storedAngularVelocity = Vector3::zero();
    rb.pendingForce = rb.pendingAcceleration = rb.pendingTorque = rb.pendingAngularAcceleration =
        Vector3::zero();
}

void PhysicsWorld::Refresh(Collider& c, bool rebuildShape) {
    if (c.physics != this) return;
    ColliderBody& b = *c.bodyState;
    if (rebuildShape) {
        Rigidbody* rb = b.rigidbody;
        // Unregister clears the stored velocities, so they are read first and handed back before
        // Register.
        Vector3 v = rb ? rb->velocity() : Vector3::zero();
        Vector3 w = rb ? rb->angularVelocity() : Vector3::zero();
        // The body points at the shape that BuildBody is about to replace, so it has to go first.
        if (rb) Unregister(*rb);
        BuildBody(*state, c, b);
        if (rb) {
            rb->storedVelocity = v;
            rb->storedAngularVelocity = w;
            Register(*rb);
        }
        // BuildBody took the static object out of the world; it returns unless a body was bound to
        // this collider again.
        if (!b.rigid) AddStatic(*state, c, b);
        return;
    }
    btCollisionObject* o = b.active();
    if (!o) return;
    btTransform t = ToBt(c.ShapePose());
    o->setWorldTransform(t);
    if (b.rigid) {
        b.rigid->setInterpolationWorldTransform(t);
        b.rigid->activate(true);
    }
    // Queries and pairs use the broadphase box, which does not follow setWorldTransform by itself.
    if (o->getBroadphaseHandle()) state->world.updateSingleAabb(o);
    state->Stamp(c);
}

// ---------------------------------------------------------------- sync and step

void PhysicsWorld::SyncTransforms() {
    // Index loop: a refresh may rebuild a body but never changes the list.
    for (std::size_t i = 0; i < state->colliders.size(); ++i) {
        auto& e = state->colliders[i];
        unsigned long long stamp = TransformStamp(*e.transform);
        if (stamp == e.stamp) continue;
        Collider* c = e.collider;
        Vector3 scale = c->transform().lossyScale();
        // Shapes are built for one scale, so a change of scale needs a new one. The limit is a
        // difference of 1e-6 in length: going from 1 to 1.001 on one axis gives about 1e-6
        // squared, well above 1e-12, and rebuilds.
        bool rescaled = (scale - c->bodyState->builtScale).sqrMagnitude() > 1e-12f;
        Refresh(*c, rescaled);
        // Refresh returns without stamping when the collider has no object; storing the stamp here
        // keeps it from being retried until the transform changes.
        state->colliders[i].stamp = stamp;
    }
}

void PhysicsWorld::Step(float dt) {
    // Written this way round, the test also turns away NaN.
    if (!(dt > 0)) return;
    ++stepToken;
    SyncTransforms();
    state->world.setGravity(ToBt(gravity));
    for (Rigidbody* rb : state->rigidbodies) rb->BeforeStep(dt);
    // Zero substeps makes Bullet advance once by exactly dt, with no splitting or interpolation of
    // its own.
    state->world.stepSimulation(dt, 0);
    for (Rigidbody* rb : state->rigidbodies) rb->AfterStep();
    if (triggerEvents) UpdateTriggers();
}

namespace {

// Moving bodies (controllers and rigid bodies, not triggers) touching a trigger.
struct TriggerOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::vector<Collider*> found;
    // Replaces Bullet's group and mask test, which would keep triggers and characters apart. The
    // layer matrix is not consulted.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Collider* c = ColliderOf(o);
        return o != self && c && !c->isTrigger &&
               (c->attachedRigidbody() || dynamic_cast<CharacterController*>(c) != nullptr);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports near misses with a positive distance. Overlaps are negative, so -0.2
        // counts and 0.01 does not.
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = ColliderOf(other);
        // One pair can yield several contact points, but the collider is listed once.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

void Notify(Collider& on, Collider& other, bool enter) {
    for (TriggerListener* l : on.gameObject().GetComponents<TriggerListener>()) {
        // Checked before each call because the listener before it may have destroyed either side.
        if (!on.IsAlive() || !other.IsAlive()) return;
        if (enter)
            l->OnTriggerEnter(other);
        else
            l->OnTriggerExit(other);
    }
}

}  // namespace

void PhysicsWorld::UpdateTriggers() {
    struct Change {
        Ref<Collider> trigger, body;
        bool enter;
    };
    // Changes are collected first and raised afterwards: a listener that removes a collider alters
    // both the list and the contact table being read here.
    std::vector<Change> changes;
    for (auto& e : state->colliders) {
        Collider* t = e.collider;
        if (!t->isTrigger) continue;
        btCollisionObject* o = t->bodyState->active();
        if (!o) continue;
        TriggerOverlap cb;
        cb.self = o;
        state->world.contactTest(o, cb);
        // Two set differences give the events: if A and B were inside before and B and C are now,
        // C enters and A exits.
        auto& before = state->triggerContacts[t];
        for (Collider* c : cb.found)
            if (std::find(before.begin(), before.end(), c) == before.end()) changes.push_back({t, c, true});
        for (Collider* c : before)
            if (std::find(cb.found.begin(), cb.found.end(), c) == cb.found.end())
                changes.push_back({t, c, false});
        if (cb.found.empty())
            state->triggerContacts.erase(t);
        else
            before = std::move(cb.found);
    }
    // Listeners may switch objects off or destroy them: every call checks both are still there.
    for (auto& ch : changes) {
        if (!ch.trigger || !ch.body) continue;
        Notify(*ch.trigger, *ch.body, ch.enter);
        if (!ch.trigger || !ch.body) continue;
        Notify(*ch.body, *ch.trigger, ch.enter);
    }
}

}  // namespace engine
