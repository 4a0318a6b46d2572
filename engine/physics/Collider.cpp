/*
 * Turns collider fields and the object's transform into Bullet shapes, closest points and world
 * boxes. OnEnable registers the collider with the physics world, and disabling, destroying or
 * deleting it unregisters it through the stored pointer. The shapes are built from the scale
 * handed to CreateShape, while ClosestPoint and bounds read fields and transform at the time of
 * the call, so after a field change the two can differ until Rebuild. Small helpers hold the size
 * rules, so that a shape and the queries on it agree on radius and height.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Floor, in world units, for box half sizes and for sphere and capsule radii when shapes are
// built, so a zero size or scale still gives a shape with some volume.
constexpr float kMinSize = 1e-4f;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 Axis(int direction) {
    return direction == 0 ? Vector3::right() : (direction == 2 ? Vector3::forward() : Vector3::up());
}

// World extents of a box with half sizes `half` turned by `rot`.
Vector3 RotatedExtents(Quaternion rot, Vector3 half) {
    // Each half axis is turned on its own and the absolute parts are summed. A half size of (1, 1,
    // 1) turned 45 degrees about z gives 0.707 + 0.707 = 1.414 in x and y, and 1 in z.
    return Abs(rot * Vector3{half.x, 0, 0}) + Abs(rot * Vector3{0, half.y, 0}) +
           Abs(rot * Vector3{0, 0, half.z});
}

// Capsule dimensions after scale: radius and total height along its axis.
void ScaledCapsule(float radius, float height, int direction, Vector3 scale, float& r, float& h) {
    Vector3 s = Abs(scale);
    // A direction outside 0..2 counts as y, the same fallback as in Axis() and
    // CapsuleCollider::CreateShape; the three must stay in step.
    int d = direction < 0 || direction > 2 ? 1 : direction;
    float along = s[d];
    // The larger of the two cross scales keeps the section round. Radius 0.5 and height 2 under
    // scale (2, 1, 1) along y give r = 1 and h = max(2, 2) = 2, a sphere.
    float across = std::fmax(s[(d + 1) % 3], s[(d + 2) % 3]);
    r = std::fmax(std::fabs(radius) * across, kMinSize);
    h = std::fmax(std::fabs(height) * along, 2 * r);
}

// Clamps the projection of p to the core segment, then moves out from there by r. `axis` must have
// unit length. The early return for m <= r also keeps the division away from m = 0.
Vector3 CapsuleClosest(Vector3 c, Vector3 axis, float r, float h, Vector3 p) {
    float half = std::fmax(0.0f, h * 0.5f - r);
    Vector3 q = c + axis * Mathf::Clamp(Vector3::Dot(p - c, axis), -half, half);
    Vector3 d = p - q;
    float m = d.magnitude();
    if (m <= r) return p;
    return q + d * (r / m);
}

// Closest point to p on triangle abc (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    // The dot products place p against the corner and edge regions in turn; the interior formula
    // at the end holds only once all of those are ruled out.
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Edge ab: the fraction comes from the projections seen from both ends. With ab of length 2
    // and p 0.5 along it, d1 = 1 and d3 = -3, so the fraction is 1 / 4.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = va + vb + vc;
    if (std::fabs(denom) < 1e-20f) return a;  // degenerate triangle
    float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

// Guards the unchecked indexing in MeshCollider::ClosestPoint: at least one triangle, and each
// index within positions.
bool MeshUsable(const MeshData* m) {
    if (!m || m->indices.size() < 3) return false;
    for (std::uint32_t i : m->indices)
        if (i >= m->positions.size()) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::Collider() = default;

// Covers a collider deleted while still registered. The derived part is already gone here, so
// virtual calls reach no override of a subclass.
Collider::~Collider() {
    if (physics) physics->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return bodyState ? bodyState->rigidbody : nullptr;
}

// Does nothing outside the physics world; fields changed there are read when the collider is next
// registered.
void Collider::Rebuild() {
    if (physics) physics->Refresh(*this, true);
}

void Collider::OnEnable() {
    world().Service<PhysicsWorld>().Register(*this);
}

// The stored pointer, not world().Service(): the service may be going away with the World.
void Collider::OnDisable() {
    if (physics) physics->Unregister(*this);
}

// After OnDisable has taken the collider out, `physics` is null and this has no effect.
void Collider::OnDestroy() {
    if (physics) physics->Unregister(*this);
}

ColliderPose Collider::ShapePose() const {
    const Transform& t = transform();
    Quaternion r = t.rotation();
    // The centre is scaled first, then rotated, then moved. Centre (0, 1, 0) with scale (1, 2, 1),
    // a half turn about x and position (5, 0, 0) ends at (5, -2, 0).
    return {t.position() + r * Vector3::Scale(LocalCenter(), t.lossyScale()), r};
}

// ---------------------------------------------------------------- Box

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
    // Abs lets a mirrored scale through: size (2, 0, 1) with scale (-1, 1, 1) gives half sizes (1,
    // 0.0001, 0.5) after the floor below.
    Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
    half = Vector3::Max(half, {kMinSize, kMinSize, kMinSize});
    return std::make_unique<btBoxShape>(ToBt(half));
}

Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
    ColliderPose pose = ShapePose();
    Vector3 half = Abs(Vector3::Scale(size, transform().lossyScale())) * 0.5f;
    // In the box's own frame the closest point is a clamp per axis.
    Vector3 local = Quaternion::Inverse(pose.rotation) * (p - pose.position);
    Vector3 clamped{Mathf::Clamp(local.x, -half.x, half.x), Mathf::Clamp(local.y, -half.y, half.y),
                    Mathf::Clamp(local.z, -half.z, half.z)};
    // Returning p itself keeps the rounding of the trip through local space out of the result, so
    // an inside point has distance zero.
    if (clamped == local) return p;
    return pose.position + pose.rotation * clamped;
}

Bounds BoxCollider::bounds() const {
    ColliderPose pose = ShapePose();
    Vector3 half = Abs(Vector3::Scale(size, transform().lossyScale())) * 0.5f;
    // Bounds takes the full size, hence the doubling.
    return Bounds(pose.position, RotatedExtents(pose.rotation, half) * 2.0f);
}

// ---------------------------------------------------------------- Sphere

namespace {
float SphereRadius(float radius, Vector3 scale) {
    Vector3 s = Abs(scale);
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 with scale
    // (1, 3, 2) gives 1.5.
    return std::fmax(std::fabs(radius) * std::fmax(s.x, std::fmax(s.y, s.z)), kMinSize);
}
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(SphereRadius(radius, scale));
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
    Vector3 c = ShapePose().position;
    float r = SphereRadius(radius, transform().lossyScale());
    Vector3 d = p - c;
    float m = d.magnitude();
    if (m <= r) return p;
    return c + d * (r / m);
}

Bounds SphereCollider::bounds() const {
    float r = SphereRadius(radius, transform().lossyScale());
    return Bounds(ShapePose().position, Vector3{r, r, r} * 2.0f);
}

// ---------------------------------------------------------------- Capsule

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 scale) const {
    float r, h;
    ScaledCapsule(radius, height, direction, scale, r, h);
    // Bullet wants the length between the centres of the end spheres: r = 0.5 and h = 2 give 1.
    // ScaledCapsule keeps h at 2 * r or more, so this is not negative.
    float cylinder = h - 2 * r;
    if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 p) const {
    ColliderPose pose = ShapePose();
    float r, h;
    ScaledCapsule(radius, height, direction, transform().lossyScale(), r, h);
    return CapsuleClosest(pose.position, pose.rotation * Axis(direction), r, h, p);
}

Bounds CapsuleCollider::bounds() const {
    ColliderPose pose = ShapePose();
    float r, h;
    ScaledCapsule(radius, height, direction, transform().lossyScale(), r, h);
    // The box is that of the core segment grown by r on every side. With r = 0.5 and h = 2 along
    // world x, the size is (2, 1, 1).
    Vector3 halfSegment = pose.rotation * Axis(direction) * std::fmax(0.0f, h * 0.5f - r);
    return Bounds(pose.position, (Abs(halfSegment) + Vector3{r, r, r}) * 2.0f);
}

// ---------------------------------------------------------------- Mesh

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(Vector3 scale) const {
    if (!sharedMesh || !physicsWorld()) return nullptr;
    if (!MeshUsable(sharedMesh.get())) {
        // An empty index list gives no shape silently; one or two indices, or an index out of
        // range, are reported.
        if (!sharedMesh->indices.empty())
            world().log().Error(
                "MeshCollider on '" + gameObject().name() +
                "': mesh indices out of range or not a whole triangle list; the collider is empty");
        return nullptr;
    }
    // Colliders with the same mesh share one triangle structure; only the scaled wrapper, which
    // holds a reference to it, belongs to this collider.
    auto mesh = physicsWorld()->impl().MeshFor(sharedMesh);
    return std::make_unique<ScaledMeshShape>(std::move(mesh), ToBt(scale));
}

Vector3 MeshCollider::ClosestPoint(Vector3 p) const {
    const Transform& t = transform();
    if (!MeshUsable(sharedMesh.get())) return t.position();
    const auto& pos = sharedMesh->positions;
    const auto& idx = sharedMesh->indices;
    Vector3 best = t.position();
    float bestD = Mathf::Infinity;
    // One or two leftover indices are ignored: with 7 indices, i takes 0 and 3.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector3 q = ClosestOnTriangle(p, t.TransformPoint(pos[idx[i]]), t.TransformPoint(pos[idx[i + 1]]),
                                      t.TransformPoint(pos[idx[i + 2]]));
        float d = (q - p).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    // Within 1e-5 units of a triangle p counts as on the surface and comes back unchanged.
    return bestD < 1e-10f ? p : best;
}

Bounds MeshCollider::bounds() const {
    const Transform& t = transform();
    if (!sharedMesh || sharedMesh->positions.empty()) return Bounds(t.position(), Vector3::zero());
    Vector3 lo = sharedMesh->boundsMin(), hi = sharedMesh->boundsMax();
    // Starts from a real corner, since a box starting at the origin would always include the
    // origin.
    Bounds b(t.TransformPoint(lo), Vector3::zero());
    // The bits of i pick the corner: i = 5 is (hi.x, lo.y, hi.z). All eight are needed because
    // rotation can make any of them the extreme one; the result may be looser than the mesh
    // itself.
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return b;
}

}  // namespace engine
