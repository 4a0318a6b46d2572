#pragma once
// Colliders: the volumes that rays, sweeps and rigid bodies meet.
//
// A collider is in the physics world while it is enabled on an object active in the
// hierarchy. Its public fields are read when it enters the world; call Rebuild() after
// changing them at run time. It follows its transform (world position, rotation and lossy
// scale): the physics world picks up moved transforms before each query and each step.
// Tag and layer are read from the object at query time, so SetTag/SetLayer act at once.
//
// A collider with isTrigger is passed through by rigid bodies, skipped by the character
// controller, and skipped by queries unless they ask for triggers.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderBody;

// World pose of a collider's shape frame (centre offset included).
struct ColliderPose {
    Vector3 position{};
    Quaternion rotation{};
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    NB_TYPENAME(Collider)

    bool isTrigger = false;

    // The enabled Rigidbody on this object that moves this collider, or nullptr (static).
    Rigidbody* attachedRigidbody() const;
    // Closest point on or in the collider to `point`, in world space; `point` itself when it
    // lies inside (so a zero distance means inside or on the surface).
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;
    // World-space box around the collider.
    virtual Bounds bounds() const = 0;
    // Re-reads the public fields (size, radius, mesh, isTrigger...).
    void Rebuild();
    // True while the collider takes part in queries and simulation.
    bool isInWorld() const { return physics != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- used by the physics world (not game code) ----
    // A closed volume: a ray starting inside does not report it.
    virtual bool IsSolid() const { return true; }
    // Bullet shape for the given lossy scale, centred on ShapePose(); nullptr when the
    // fields describe no volume (a mesh collider without a mesh).
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const = 0;
    virtual ColliderPose ShapePose() const;
    // Offset of the shape in the object's local space (scaled with it); zero by default.
    virtual Vector3 LocalCenter() const { return {}; }
    ColliderBody* body() const { return bodyState.get(); }
    PhysicsWorld* physicsWorld() const { return physics; }

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderBody> bodyState;
    PhysicsWorld* physics = nullptr;
};

class BoxCollider : public Collider {
public:
    NB_TYPENAME(BoxCollider)
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    Vector3 ClosestPoint(Vector3 point) const override;
    Bounds bounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
    Vector3 LocalCenter() const override { return center; }
};

class SphereCollider : public Collider {
public:
    NB_TYPENAME(SphereCollider)
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    Vector3 ClosestPoint(Vector3 point) const override;
    Bounds bounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
    Vector3 LocalCenter() const override { return center; }
};

// A cylinder with half-sphere ends; `height` is the whole length, ends included (a height
// below 2 x radius gives a sphere). `direction`: 0 = x, 1 = y, 2 = z axis of the object.
class CapsuleCollider : public Collider {
public:
    NB_TYPENAME(CapsuleCollider)
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Vector3 ClosestPoint(Vector3 point) const override;
    Bounds bounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
    Vector3 LocalCenter() const override { return center; }
};

// Static triangle mesh (level geometry). Rays hit the front faces only (the side the
// triangles' clockwise winding faces); sweeps and rigid bodies meet both sides. A mesh
// collider should not carry a moving Rigidbody. ClosestPoint gives the nearest point on the
// triangles (a mesh has no inside), by a scan over all triangles: meant for tools.
class MeshCollider : public Collider {
public:
    NB_TYPENAME(MeshCollider)
    std::shared_ptr<const MeshData> sharedMesh;

    bool IsSolid() const override { return false; }
    Vector3 ClosestPoint(Vector3 point) const override;
    Bounds bounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
};

}  // namespace engine
