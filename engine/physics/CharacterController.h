#pragma once
// A capsule body moved by explicit displacements that collides and slides.
//
// The capsule stands upright whatever the object's rotation; `center` is in the object's
// local space (the game puts the feet at the object's origin: center = (0, height / 2, 0)).
// Move() sweeps the capsule through the world (itself and triggers excluded): it lifts over
// ledges up to `stepOffset` while on the ground, walks slopes up to `slopeLimit` degrees and
// slides along everything else, then writes the new position to the transform.
//
// Grounding follows the move: only a move with a downward part can find the ground, so a
// body that should stay grounded moves down a little every step. Walking on, it follows the
// ground down by up to `stepOffset` (stairs, slopes), and it stands on edges as long as the
// surface there is walkable. Steeper ground counts as a side and the body slides off it.
//
// The controller is itself a collider: rays from outside hit it (with its object's tag and
// layer), rays starting inside it do not. Disabled, it neither collides nor moves; setting
// the transform teleports it (the next Move starts there). Changes of height, radius and
// center take effect on the next Move.
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

// Which sides of the capsule touched something during the last move. Reads as an int of
// bits: `(flags & CollisionFlags::Below) != 0`, `flags == CollisionFlags::Sides`.
struct CollisionFlags {
    enum Value : int { None = 0, Sides = 1, Above = 2, Below = 4 };
    int bits = 0;
    constexpr CollisionFlags() = default;
    constexpr CollisionFlags(int b) : bits(b) {}
    constexpr operator int() const { return bits; }
    CollisionFlags& operator|=(int b) {
        bits |= b;
        return *this;
    }
};

class CharacterController : public Collider {
public:
    CharacterController();
    ~CharacterController() override;
    NB_TYPENAME(CharacterController)

    float height = 2.0f;
    float radius = 0.5f;
    Vector3 center{0, 0, 0};
    float slopeLimit = 45.0f;  // degrees
    float stepOffset = 0.3f;
    // Contact offset: the capsule keeps a small gap (a tenth of this, 1-10 mm) from what it
    // touches, so that resting contacts do not count as penetration.
    float skinWidth = 0.08f;
    // A requested displacement shorter than this moves nothing and keeps the last flags.
    float minMoveDistance = 0.001f;

    CollisionFlags Move(Vector3 displacement);

    bool isGrounded() const { return (lastFlags & CollisionFlags::Below) != 0; }
    CollisionFlags collisionFlags() const { return lastFlags; }
    // Displacement actually made by the last Move divided by the time step of that call.
    Vector3 velocity() const { return lastVelocity; }

    Vector3 ClosestPoint(Vector3 point) const override;
    Bounds bounds() const override;
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
    ColliderPose ShapePose() const override;

    void OnDisable() override;

private:
    // Radius, total height and world centre of the capsule as the fields and the transform
    // stand now.
    void WorldCapsule(float& r, float& h, Vector3& c) const;

    CollisionFlags lastFlags;
    Vector3 lastVelocity{};
    float builtRadius = -1, builtHeight = -1;
    bool reportedNonFinite = false;  // one error for a run of bad moves, not one a frame
};

}  // namespace engine
