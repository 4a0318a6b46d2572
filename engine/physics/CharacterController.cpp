#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kTiny = 1e-6f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Capsule sweeps against everything but the controller itself, triggers and layers that do
// not collide with the controller's layer.
struct MoveFilter {
    const btCollisionObject* self;
    const PhysicsWorld* physics;
    int layer;
    bool Accept(btBroadphaseProxy* proxy) const {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self) return false;
        Collider* c = ColliderOf(o);
        return c && !c->isTrigger && physics->LayersCollide(layer, LayerOf(*c));
    }
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    MoveFilter filter;
    btVector3 dir;
    SweepCallback(const btVector3& from, const btVector3& to, MoveFilter f, const btVector3& d)
        : ClosestConvexResultCallback(from, to), filter(f), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move along or away from do not stop us.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    MoveFilter filter;
    float deepest = 0;
    btVector3 push{0, 0, 0};
    explicit PenetrationCallback(MoveFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float depth = -cp.getDistance();
        if (depth <= 1e-4f || depth <= deepest) return 0;
        // The normal on B points from B toward A.
        btVector3 n = a->getCollisionObject() == filter.self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        deepest = depth;
        push = n;
        return 0;
    }
};

struct Sweep {
    bool hit = false;
    float travel = 0;  // how far the capsule may go along the move
    Vector3 normal{};  // contact normal, out of the obstacle
    Vector3 point{};
    const btCollisionObject* object = nullptr;
};

// One Move's collide-and-slide over the capsule at hand.
class Mover {
public:
    Mover(PhysicsWorld& pw, CharacterController& cc, btCollisionObject* self, btConvexShape* shape,
          float halfHeight, float gap, float slopeLimit)
        : world(pw.impl().world),
          filter{self, &pw, LayerOf(cc)},
          self(self),
          shape(shape),
          halfHeight(halfHeight),
          gap(gap),
          minGroundY(std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-4f) {}

    Vector3 Recover(Vector3 pos) {
        for (int i = 0; i < kRecoverIterations; ++i) {
            self->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            PenetrationCallback cb(filter);
            world.contactTest(self, cb);
            if (cb.deepest <= 0) break;
            pos += FromBt(cb.push) * (cb.deepest + gap * 0.5f);
        }
        return pos;
    }

    // The three passes: up (the wanted rise plus the step height), sideways, down (the wanted
    // fall plus whatever the step added). A step that ends higher than allowed, or not on
    // walkable ground, is replayed without stepping.
    Vector3 Run(Vector3 start, Vector3 motion, float stepOffset, CollisionFlags& flags) {
        Vector3 horizontal{motion.x, 0, motion.z};
        bool sideways = horizontal.sqrMagnitude() > kTiny * kTiny;
        float up = std::fmax(motion.y, 0.0f);
        float down = std::fmax(-motion.y, 0.0f);
        float step = sideways ? std::fmax(stepOffset, 0.0f) : 0.0f;
        float support = 0;
        Vector3 end = Attempt(start, horizontal, up, down, step, flags, support);
        if (step > 0) {
            // What we stand on after a step must be no higher than the step height above
            // where the feet were.
            float feet = start.y - halfHeight - gap;
            bool grounded = (flags & CollisionFlags::Below) != 0;
            bool tooHigh = grounded && support > feet + up + step + 1e-3f;
            bool offGround = !grounded && end.y - start.y > up + 1e-3f;
            if (tooHigh || offGround) end = Attempt(start, horizontal, up, down, 0, flags, support);
        }
        return end;
    }

private:
    Vector3 Attempt(Vector3 pos, Vector3 horizontal, float up, float down, float step, CollisionFlags& flags,
                    float& support) {
        flags = CollisionFlags::None;
        float raised = 0;
        if (up + step > 0) {
            Sweep s = Cast(pos, {0, up + step, 0});
            pos.y += s.travel;
            if (s.hit && up > 0 && s.travel <= up + 1e-4f) flags |= CollisionFlags::Above;
            raised = s.travel - std::fmin(s.travel, up);
        }
        if (horizontal.sqrMagnitude() > kTiny * kTiny) pos = Slide(pos, horizontal, flags);
        if (down + raised > 0) pos = Descend(pos, down + raised, flags, support);
        return pos;
    }

    Vector3 Slide(Vector3 pos, Vector3 rem, CollisionFlags& flags) {
        Vector3 wanted = rem.normalized();
        Vector3 previous{};
        bool hasPrevious = false;
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = rem.magnitude();
            if (len < kTiny) break;
            Vector3 dir = rem / len;
            Sweep s = Cast(pos, rem);
            pos += dir * s.travel;
            if (!s.hit) break;
            Vector3 n = s.normal;
            if (n.y < minGroundY) {
                // Walls and steep slopes block sideways only: no climbing by sliding up them.
                flags |= CollisionFlags::Sides;
                Vector3 flat{n.x, 0, n.z};
                if (flat.sqrMagnitude() > 1e-8f) n = flat.normalized();
            }
            rem = dir * (len - s.travel);
            rem -= n * Vector3::Dot(rem, n);
            if (hasPrevious && Vector3::Dot(rem, previous) < -1e-6f) {
                // In a corner: only the crease between the two planes is left.
                Vector3 crease = Vector3::Cross(previous, n).normalized();
                rem = crease * Vector3::Dot(rem, crease);
            }
            if (Vector3::Dot(rem, wanted) <= kTiny) break;
            previous = n;
            hasPrevious = true;
        }
        return pos;
    }

    // `support`: height of the point stood on, when the descent ends on ground.
    Vector3 Descend(Vector3 pos, float distance, CollisionFlags& flags, float& support) {
        Vector3 rem{0, -distance, 0};
        for (int i = 0; i < kSlideIterations; ++i) {
            float len = rem.magnitude();
            if (len < kTiny) break;
            Vector3 dir = rem / len;
            Sweep s = Cast(pos, rem);
            pos += dir * s.travel;
            if (!s.hit) break;
            if (s.normal.y >= minGroundY || SurfaceIsWalkable(s, pos)) {
                flags |= CollisionFlags::Below;
                support = s.point.y;
                break;
            }
            // Too steep to stand on: it counts as a side, and the fall slides down along it.
            flags |= CollisionFlags::Sides;
            if (s.normal.y <= 1e-4f) break;
            rem = dir * (len - s.travel);
            rem -= s.normal * Vector3::Dot(rem, s.normal);
            if (rem.y > -kTiny) break;
        }
        return pos;
    }

    // The contact normal on an edge or corner leans however the capsule meets it; whether we
    // stand on it depends on the surface there. A short ray just beyond the contact point,
    // away from the capsule's axis, finds that surface (the top of a step whose edge we rest
    // on, or the steep slope itself).
    bool SurfaceIsWalkable(const Sweep& s, Vector3 capsuleCenter) const {
        if (!s.object) return false;
        Vector3 out{s.point.x - capsuleCenter.x, 0, s.point.z - capsuleCenter.z};
        out = out.normalized();
        btVector3 from = ToBt(s.point + out * 0.005f + Vector3::up() * 0.05f);
        btVector3 to = ToBt(s.point + out * 0.005f - Vector3::up() * 0.05f);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to),
                                        const_cast<btCollisionObject*>(s.object),
                                        s.object->getCollisionShape(), s.object->getWorldTransform(), cb);
        if (!cb.hasHit()) return false;
        btVector3 n = cb.m_hitNormalWorld;
        if (n.length2() < 1e-12f) return false;
        n.normalize();
        return n.y() >= minGroundY;
    }

    // Sweeps the capsule by `delta`, looking one gap further, and stops a gap short of a hit.
    Sweep Cast(Vector3 from, Vector3 delta) {
        Sweep out;
        float len = delta.magnitude();
        if (len < kTiny) return out;
        Vector3 dir = delta / len;
        float total = len + gap;
        btVector3 a = ToBt(from), b = ToBt(from + dir * total);
        SweepCallback cb(a, b, filter, ToBt(dir));
        world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), a),
                              btTransform(btQuaternion::getIdentity(), b), cb, 0);
        if (!cb.hasHit()) {
            out.travel = len;
            return out;
        }
        out.hit = true;
        out.travel = Mathf::Clamp(cb.m_closestHitFraction * total - gap, 0.0f, len);
        btVector3 n = cb.m_hitNormalWorld;
        out.normal = n.length2() > 1e-12f ? FromBt(n.normalized()) : -dir;
        out.point = FromBt(cb.m_hitPointWorld);
        out.object = cb.m_hitCollisionObject;
        return out;
    }

    btCollisionWorld& world;
    MoveFilter filter;
    btCollisionObject* self;
    btConvexShape* shape;
    float halfHeight;
    float gap;
    float minGroundY;
};

}  // namespace

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

void CharacterController::WorldCapsule(float& r, float& h, Vector3& c) const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    r = std::fmax(std::fabs(radius) * std::fmax(std::fabs(s.x), std::fabs(s.z)), 1e-4f);
    h = std::fmax(std::fabs(height * s.y), 2 * r);
    c = t.position() + t.rotation() * Vector3::Scale(center, s);
}

std::unique_ptr<btCollisionShape> CharacterController::CreateShape(Vector3) const {
    float r, h;
    Vector3 c;
    WorldCapsule(r, h, c);
    return std::make_unique<btCapsuleShape>(r, h - 2 * r);
}

ColliderPose CharacterController::ShapePose() const {
    float r, h;
    Vector3 c;
    WorldCapsule(r, h, c);
    return {c, Quaternion::identity()};
}

Vector3 CharacterController::ClosestPoint(Vector3 p) const {
    float r, h;
    Vector3 c;
    WorldCapsule(r, h, c);
    float half = std::fmax(0.0f, h * 0.5f - r);
    Vector3 q{c.x, Mathf::Clamp(p.y, c.y - half, c.y + half), c.z};
    Vector3 d = p - q;
    float m = d.magnitude();
    if (m <= r) return p;
    return q + d * (r / m);
}

Bounds CharacterController::bounds() const {
    float r, h;
    Vector3 c;
    WorldCapsule(r, h, c);
    return Bounds(c, {2 * r, h, 2 * r});
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    lastVelocity = Vector3::zero();
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* pw = physicsWorld();
    if (!pw || !isActiveAndEnabled()) {
        lastVelocity = Vector3::zero();
        return CollisionFlags::None;
    }
    // A displacement (or the position it leads to) that is not finite is refused: the
    // object stays where it is, and one error tells of it until a good move comes.
    auto refuse = [&] {
        if (!reportedNonFinite)
            world().log().Error("CharacterController.Move on '" + gameObject().name() +
                                "': displacement is not finite");
        reportedNonFinite = true;
        lastVelocity = Vector3::zero();
        return CollisionFlags::None;
    };
    if (!Finite(motion) || !std::isfinite(motion.magnitude()) || !Finite(transform().position() + motion))
        return refuse();
    float r, h;
    Vector3 c;
    WorldCapsule(r, h, c);
    if (r != builtRadius || h != builtHeight) {
        pw->Refresh(*this, true);
        builtRadius = r;
        builtHeight = h;
    }
    if (pw->autoSyncTransforms) pw->SyncTransforms();
    if (motion.magnitude() < minMoveDistance) {
        // Too short to move: the body stays, and so does what it touched.
        lastVelocity = Vector3::zero();
        return lastFlags;
    }
    ColliderBody* b = body();
    if (!b || !b->object) return CollisionFlags::None;
    float gap = Mathf::Clamp(skinWidth * 0.1f, 0.001f, 0.01f);
    Mover mover(*pw, *this, b->object.get(), static_cast<btConvexShape*>(b->shape.get()), h * 0.5f, gap,
                slopeLimit);
    Vector3 start = mover.Recover(c);
    CollisionFlags flags;
    Vector3 end = mover.Run(start, motion, isGrounded() ? stepOffset : 0.0f, flags);
    Vector3 delta = end - c;
    if (!Finite(delta) || !Finite(transform().position() + delta)) return refuse();
    reportedNonFinite = false;
    transform().SetPosition(transform().position() + delta);
    pw->Refresh(*this, false);
    float dt = world().time().deltaTime();
    lastVelocity = dt > 0 ? delta / dt : Vector3::zero();
    lastFlags = flags;
    return flags;
}

}  // namespace engine
