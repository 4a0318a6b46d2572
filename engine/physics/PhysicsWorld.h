#pragma once
// The physics service of one World: a Bullet world holding every enabled collider, stepping
// the rigid bodies on each physics step, and answering ray casts and overlap queries.
// Reached as world.Service<PhysicsWorld>() (made on first use).
//
// Layers: an object's layer (GameObject::layer(), 0..31) is one bit of a layer mask. Queries
// take a mask and skip colliders whose layer bit is clear; by default rays skip
// Layers::IgnoreRaycast (engine/core/Layers.h), for scenery that must not block sight.
// IgnoreLayerCollision removes contacts between two layers for rigid bodies and character
// controllers.
//
// Boxes and spheres are ray-tested exactly; capsules and meshes through Bullet (within a
// millimetre or so).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class World;
class GameObject;
class Transform;
class Rigidbody;
class CharacterController;

struct RaycastHit {
    Vector3 point{};
    Vector3 normal{};  // unit, pointing out of the hit surface toward the ray's origin
    float distance = 0;
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
    // The hit object's tag; "" without a collider.
    const std::string& tag() const;
    Rigidbody* rigidbody() const;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Longest ray answered; longer (or infinite) rays are cut to it.
    static constexpr float MaxRayDistance = 10000.0f;

    Vector3 gravity{0, -9.81f, 0};
    // Pick up moved transforms before every query (a cheap version check per collider);
    // when false, only before each step and on SyncTransforms().
    bool autoSyncTransforms = true;
    // Raise TriggerListener calls after each step.
    bool triggerEvents = true;

    // The closest hit along the ray within maxDistance. A ray starting inside a collider does
    // not report that collider (so a body's own rays pass out of its capsule). A zero
    // direction hits nothing.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 int layerMask = Layers::DefaultRaycastLayers, bool hitTriggers = false);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                 int layerMask = Layers::DefaultRaycastLayers, bool hitTriggers = false);
    // One hit per collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                       int layerMask = Layers::DefaultRaycastLayers,
                                       bool hitTriggers = false);
    // Colliders touching or inside the sphere, each once.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = Layers::AllLayers,
                                         bool hitTriggers = false);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    // True when colliders on these two layers collide (the layer matrix).
    bool LayersCollide(int layer1, int layer2) const;

    // Brings every collider to its transform's present pose.
    void SyncTransforms();
    // One simulation step of dt seconds; the World's physics step calls it with the fixed step.
    void Step(float dt);

    World& world() const { return owner; }
    int colliderCount() const;

    // ---- for the colliders, rigid bodies and character controllers ----
    struct Impl;
    Impl& impl() { return *state; }
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    // The collider's pose or shape changed outside the usual sync.
    void Refresh(Collider& c, bool rebuildShape);

private:
    void UpdateTriggers();

    World& owner;
    Connection stepLink;
    std::unique_ptr<Impl> state;
    unsigned ignoreMatrix[32] = {};
    unsigned long long stepToken = 0;
};

}  // namespace engine
