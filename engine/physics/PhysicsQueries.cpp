// Ray casts and overlap queries of the physics world. Rays walk Bullet's broadphase and test
// boxes and spheres exactly; a ray that starts inside a solid collider (by its ClosestPoint)
// skips that collider, so a body's own rays leave its capsule.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// These accessors read through the collider pointer at call time, so a stored hit is usable only
// while its collider exists. A hit without a collider gives null or an empty tag.
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
const std::string& RaycastHit::tag() const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return collider ? collider->gameObject().tag() : none;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace {

// The acceptance test shared by ClosestRay and AllRays. RayWalker reaches it through
// needsCollision() before doing any geometry on a candidate.
struct RayFilter {
    btVector3 origin;
    int layerMask;
    bool hitTriggers;

    bool Accept(btBroadphaseProxy* proxy) const {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        Collider* c = ColliderOf(o);
        if (!c || !PassesQueryFilter(*c, layerMask, hitTriggers)) return false;
        // A mesh skips the inside test: it has no inside, and its ClosestPoint would scan every
        // triangle.
        if (c->IsSolid()) {
            const btVector3& lo = proxy->m_aabbMin;
            const btVector3& hi = proxy->m_aabbMax;
            // The cheap box test comes first, so ClosestPoint runs only for colliders whose
            // broadphase box holds the origin.
            bool inBox = origin.x() >= lo.x() && origin.x() <= hi.x() && origin.y() >= lo.y() &&
                         origin.y() <= hi.y() && origin.z() >= lo.z() && origin.z() <= hi.z();
            if (inBox) {
                Vector3 p = FromBt(origin);
                // The limit is a squared distance, 1e-5 units, so a ray starting on the surface
                // also skips the collider.
                if ((c->ClosestPoint(p) - p).sqrMagnitude() < 1e-10f) return false;  // starts inside
            }
        }
        return true;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    RayFilter filter;
    ClosestRay(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {
        // These flags matter for shapes handed to Bullet, such as meshes, where triangles seen
        // from behind are not hit.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Replaces Bullet's test of filter groups, so layers and triggers alone decide, together with
    // the inside test.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
};

// Collects one entry per collider, holding its nearest hit. m_closestHitFraction is left at its
// starting value of 1, so a near hit does not hide colliders behind it.
struct AllRays : btCollisionWorld::RayResultCallback {
    RayFilter filter;
    btVector3 from, to;
    struct Entry {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Entry> entries;
    AllRays(const btVector3& f, const btVector3& t, RayFilter rf) : filter(rf), from(f), to(t) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        // Report() passes world normals; a local one is turned by the object's rotation first.
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Collider* c = ColliderOf(r.m_collisionObject);
        for (auto& e : entries)
            if (e.collider == c) {
                // A mesh can be hit on several triangles: hits at 0.6 and then 0.4 leave one entry
                // at 0.4.
                if (r.m_hitFraction < e.fraction) e = {c, r.m_hitFraction, n};
                return m_closestHitFraction;
            }
        entries.push_back({c, r.m_hitFraction, n});
        return m_closestHitFraction;  // keep going: every collider along the ray
    }
};

// Walks the broadphase along a ray and tests each candidate: boxes, spheres and capsules
// exactly (Bullet's general convex ray cast is off by millimetres to centimetres, and costs
// a GJK run per body), everything else through Bullet.
struct RayWalker : btBroadphaseRayCallback {
    btVector3 from, to;
    btCollisionWorld::RayResultCallback& result;
    btTransform fromT, toT;

    RayWalker(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
        : from(f), to(t), result(r) {
        fromT.setIdentity();
        fromT.setOrigin(f);
        toT.setIdentity();
        toT.setOrigin(t);
        // Needs from and to to differ; both callers reject a zero direction and a distance that is
        // not positive.
        btVector3 dir = (t - f).normalized();
        for (int i = 0; i < 3; ++i) {
            // The broadphase reads these inherited fields for its box tests, so they must be set
            // before rayTest. A ray from (0, 0, 0) to (0, -10, 0) gives inverse (large, -1,
            // large), signs (0, 1, 0) and m_lambda_max 10.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(t - f);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than fraction 0, so the candidate is dropped without a test.
        if (result.m_closestHitFraction == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        // The x and z capsules share the type of the upright one; Capsule() reads their axis from
        // the shape.
        int type = shape->getShapeType();
        // Bullet stores box extents with the margin taken off; asking for them with margin
        // restores the full size.
        if (type == BOX_SHAPE_PROXYTYPE)
            Box(o, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
        else if (type == SPHERE_SHAPE_PROXYTYPE)
            Sphere(o, static_cast<const btSphereShape*>(shape)->getRadius());
        else if (type == CAPSULE_SHAPE_PROXYTYPE)
            Capsule(o, *static_cast<const btCapsuleShape*>(shape));
        else
            btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), result);
        return true;
    }

    // Lets through only hits on the ray that beat the nearest so far. With ClosestRay the limit
    // shrinks with each hit; with AllRays it stays at 1, so a hit exactly at the ray's end is
    // dropped in both cases.
    void Report(const btCollisionObject* o, btScalar fraction, const btVector3& normal) {
        if (fraction < 0 || fraction > 1 || fraction >= result.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
        result.addSingleResult(r, true);
    }

    // Slabs in the box's own frame; the ray starts outside (the filter drops the inside case).
    void Box(const btCollisionObject* o, const btVector3& half) {
        const btTransform& t = o->getWorldTransform();
        // A rigid transform keeps fractions along the ray, so `enter` holds in world space too.
        // With half size 1 and a ray from x = -3 to 5, d = 8 and the slab spans 0.25 to 0.5.
        btVector3 a = t.invXform(from), b = t.invXform(to);
        btVector3 d = b - a;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // Parallel to this slab: dividing would blow up, and the ray either stays between the
            // two planes or misses the box.
            if (std::fabs(d[i]) < 1e-12f) {
                if (a[i] < -half[i] || a[i] > half[i]) return;
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
            // A ray running towards negative values meets the far plane first.
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::fmin(leave, t1);
            // The ray has left one slab, or ended, before entering another.
            if (enter > leave) return;
        }
        if (axis < 0) return;  // starts inside
        btVector3 n(0, 0, 0);
        // The last slab entered gives the face hit; its normal points against the ray.
        n[axis] = d[axis] > 0 ? -1 : 1;
        Report(o, enter, t.getBasis() * n);
    }

    void Sphere(const btCollisionObject* o, btScalar r) {
        btVector3 c = o->getWorldTransform().getOrigin();
        btVector3 d = to - from, m = from - c;
        // Solves a s^2 + 2 b s + k = 0 for the fraction s. From z = -5 to 5 at a unit sphere in
        // the origin: a = 100, b = -50, k = 24, disc = 100, so s = (50 - 10) / 100 = 0.4, which is
        // z = -1.
        btScalar a = d.dot(d), b = m.dot(d), k = m.dot(m) - r * r;
        if (k <= 0 || a <= 0) return;  // starts inside
        btScalar disc = b * b - a * k;
        // A negative disc means the line misses; b > 0 means the ray heads away from the centre.
        if (disc < 0 || b > 0) return;
        btScalar fraction = (-b - std::sqrt(disc)) / a;
        Report(o, fraction, (from + d * fraction - c).normalized());
    }

    // The first entry into the union of the side cylinder and the two end spheres; the ray
    // starts outside (the filter drops the inside case).
    void Capsule(const btCollisionObject* o, const btCapsuleShape& shape) {
        const btTransform& t = o->getWorldTransform();
        // Here `half` is half the core segment, without the round ends.
        const btScalar r = shape.getRadius(), half = shape.getHalfHeight();
        const btVector3 axis = t.getBasis().getColumn(shape.getUpAxis());
        const btVector3 p0 = t.getOrigin() - axis * half, p1 = t.getOrigin() + axis * half;
        const btVector3 d = to - from;
        const btScalar dd = d.dot(d);
        if (dd <= 0) return;
        // Any value above 1 stands for no hit, as fractions on the ray end at 1.
        btScalar best = 2;
        // Side: |(m + s d) x axis|^2 = r^2 with m = from - p0, the entry point's height on the
        // axis inside [0, 2 half].
        const btVector3 m = from - p0;
        const btScalar md = m.dot(axis), nd = d.dot(axis);
        // Taking the axis parts off leaves the circle equation across the axis. For an upright
        // capsule at the origin with r = 0.5 and half = 0.5, a ray from x = -2.5 to 2.5 has a =
        // 25, b = -12.5, k = 6, so s = 0.4 and x = -0.5.
        const btScalar a = dd - nd * nd, k = m.dot(m) - md * md - r * r, b = m.dot(d) - md * nd;
        // A ray along the axis cannot enter through the side; only the ends are left to test.
        if (a > 1e-12f) {
            const btScalar disc = b * b - a * k;
            if (disc >= 0) {
                const btScalar s = (-b - std::sqrt(disc)) / a;
                const btScalar y = md + s * nd;
                // Outside this height range the line enters the endless cylinder but not the
                // capsule's side, and an end sphere decides.
                if (s >= 0 && y >= 0 && y <= 2 * half) best = s;
            }
        }
        // Ends: the spheres at both ends of the segment.
        for (const btVector3& c : {p0, p1}) {
            const btVector3 mc = from - c;
            const btScalar bc = mc.dot(d), kc = mc.dot(mc) - r * r;
            const btScalar disc = bc * bc - dd * kc;
            if (disc < 0) continue;
            const btScalar s = (-bc - std::sqrt(disc)) / dd;
            // Whole spheres are tested, not halves. The half within the cylinder does no harm,
            // since a ray gets there only after an earlier entry, and the smallest fraction wins.
            if (s >= 0 && s < best) best = s;
        }
        if (best > 1) return;
        const btVector3 p = from + d * best;
        // The normal points away from the nearest point of the core segment: square to the axis on
        // the side, radial on the ends.
        const btScalar along = std::fmin(std::fmax((p - p0).dot(axis), btScalar(0)), 2 * half);
        Report(o, best, (p - (p0 + axis * along)).normalized());
    }
};

void RunRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
            btCollisionWorld::RayResultCallback& cb) {
    RayWalker walker(from, to, cb);
    // The broadphase calls process() for candidates along the ray, and the hits end up in cb.
    world.getBroadphase()->rayTest(from, to, walker);
}

// Gives a zero vector for a normal too short to normalize, so callers get no division by zero.
Vector3 SafeNormal(const btVector3& n) {
    btScalar l = n.length();
    return l > 1e-12f ? FromBt(n / l) : Vector3::zero();
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           int layerMask, bool hitTriggers) {
    Vector3 dir = direction.normalized();
    // Caps the length, so an infinite maxDistance still gives a finite end point.
    float dist = std::fmin(maxDistance, MaxRayDistance);
    if (dir == Vector3::zero() || !(dist > 0)) return false;
    // With autoSyncTransforms off, the query sees the poses of the last sync.
    if (autoSyncTransforms) SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    ClosestRay cb(from, to, {from, layerMask, hitTriggers});
    RunRay(state->world, from, to, cb);
    // On a miss `hit` keeps whatever the caller had in it.
    if (!cb.hasHit()) return false;
    hit.collider = ColliderOf(cb.m_collisionObject);
    // The fraction runs along the capped ray: 0.4 of a length of 10 is 4 units.
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    hit.normal = SafeNormal(cb.m_hitNormalWorld);
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.normalized();
    float dist = std::fmin(maxDistance, MaxRayDistance);
    if (dir == Vector3::zero() || !(dist > 0)) return out;
    if (autoSyncTransforms) SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    AllRays cb(from, to, {from, layerMask, hitTriggers});
    RunRay(state->world, from, to, cb);
    for (auto& e : cb.entries) {
        RaycastHit h;
        h.collider = e.collider;
        h.distance = e.fraction * dist;
        h.point = origin + dir * h.distance;
        h.normal = SafeNormal(e.normal);
        out.push_back(h);
    }
    // Entries arrive in the order the broadphase visits them, so sorting is what puts the nearest
    // first. Colliders at equal distance come in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

namespace {

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    int layerMask;
    bool hitTriggers;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Collider* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return c && PassesQueryFilter(*c, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can report points that are still apart; a gap of up to 0.001 units counts as
        // touching.
        if (cp.getDistance() > 1e-3f) return 0;
        // The probe can be on either side of a contact pair.
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = ColliderOf(other);
        // One collider can yield several contact points but is listed once.
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool hitTriggers) {
    // Written this way round to turn away NaN as well as negative radii. Zero passes and is raised
    // to 1e-4 below, so it acts as a point test.
    if (!(radius >= 0)) return {};
    if (autoSyncTransforms) SyncTransforms();
    btSphereShape sphere(std::fmax(radius, 1e-4f));
    // The probe and its sphere live on the stack and are not added to the world, so they have to
    // last only until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector cb;
    cb.self = &probe;
    cb.layerMask = layerMask;
    cb.hitTriggers = hitTriggers;
    state->world.contactTest(&probe, cb);
    return cb.found;
}

}  // namespace engine
