#pragma once
// Bullet objects behind the physics components. Included by the physics sources only.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const ColliderPose& p) {
    return btTransform(ToBt(p.rotation.normalized()), ToBt(p.position));
}

// A triangle mesh shared by every collider built from the same MeshData.
struct SharedTriangleMesh {
    std::shared_ptr<const MeshData> data;
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// A scaled view of a shared triangle mesh that keeps the mesh alive.
class ScaledMeshShape : public btScaledBvhTriangleMeshShape {
public:
    ScaledMeshShape(std::shared_ptr<SharedTriangleMesh> m, const btVector3& scale)
        : btScaledBvhTriangleMeshShape(m->shape.get(), scale), mesh(std::move(m)) {}

private:
    std::shared_ptr<SharedTriangleMesh> mesh;
};

struct ColliderBody {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // the static object; out of the world while `rigid` is
    std::unique_ptr<btRigidBody> rigid;         // while a Rigidbody drives this collider
    Rigidbody* rigidbody = nullptr;
    Vector3 builtScale{1, 1, 1};
    bool objectInWorld = false;
    std::size_t index = 0;  // in PhysicsWorld::Impl::colliders

    btCollisionObject* active() const { return rigid ? rigid.get() : object.get(); }
};

// Bullet collision filter groups.
enum : int {
    GroupDynamic = btBroadphaseProxy::DefaultFilter,
    GroupStatic = btBroadphaseProxy::StaticFilter,
    GroupCharacter = btBroadphaseProxy::CharacterFilter,
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    struct LayerFilter : btOverlapFilterCallback {
        PhysicsWorld* physics = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    } filter;

    // Registered colliders with what the pose sync needs, packed for a fast scan.
    struct Entry {
        const Transform* transform;
        unsigned long long stamp;  // 0: out of date
        Collider* collider;
    };
    std::vector<Entry> colliders;
    std::vector<Rigidbody*> rigidbodies;
    // Bodies overlapping each trigger at the last step.
    std::unordered_map<Collider*, std::vector<Collider*>> triggerContacts;

    void Stamp(const Collider& c);
    void Invalidate(const Collider& c);
    std::unordered_map<const MeshData*, std::weak_ptr<SharedTriangleMesh>> meshes;

    std::shared_ptr<SharedTriangleMesh> MeshFor(const std::shared_ptr<const MeshData>& data);
};

// The collider a Bullet object stands for.
inline Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Layer of a collider's object, 0..31.
int LayerOf(const Collider& c);

// Chain stamp of a transform: changes whenever it or any parent changes or is re-parented.
// Never 0.
inline unsigned long long TransformStamp(const Transform& t) {
    unsigned long long s = 0;
    for (const Transform* p = &t; p; p = p->parent())
        s += p->version() * 0x9E3779B97F4A7C15ull + reinterpret_cast<std::uintptr_t>(p);
    return s;
}

// True when the collider may take part in a query with these settings.
bool PassesQueryFilter(const Collider& c, int layerMask, bool hitTriggers);

}  // namespace engine
