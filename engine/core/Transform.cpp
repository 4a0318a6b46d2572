/*
 * Keeps an object's pose as local values and works out world values by walking up the parents on
 * each call, so nothing has to be refreshed when a parent moves. World setters turn their argument
 * into the parent's space and end in the local setters, which bump the change counter. SetParent
 * rewires both sides of the link, then by default restores the world pose, and wakes or puts to
 * sleep the moved tree when its active state changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldImpl.h"

namespace engine {

namespace {
// An axis scaled to zero cannot be inverted; it yields 0 here, where a plain division would spread
// infinity or NaN through the pose.
float SafeDiv(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}
Vector3 SafeDiv(Vector3 a, Vector3 b) {
    return {SafeDiv(a.x, b.x), SafeDiv(a.y, b.y), SafeDiv(a.z, b.z)};
}
}  // namespace

Transform::Transform(GameObject& o, std::shared_ptr<ObjectState> identity)
    : Object(std::move(identity)), owner(&o) {}

void Transform::SetLocalPosition(Vector3 p) {
    localPos = p;
    Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRot = q;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScl = s;
    Touch();
}

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPos) : localPos;
}
Quaternion Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}
// Multiplies scales axis by axis and leaves rotations out, so under a rotated parent with uneven
// scale it is an approximation.
Vector3 Transform::lossyScale() const {
    return parentTransform ? Vector3::Scale(parentTransform->lossyScale(), localScl) : localScl;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parentTransform ? Quaternion::Inverse(parentTransform->rotation()) * q : q);
}
void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Self moves along the object's own axes but in world units, as TransformDirection applies
// rotation without scale.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // The squared length is tested: a target closer than 1e-6 units gives no usable direction, so
    // the rotation stays as it is.
    if (Vector3::Dot(dir, dir) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localPos + localRot * Vector3::Scale(localScl, local);
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

// Undoes TransformPoint from the outermost parent inwards: offset, then rotation, then scale. With
// localPos.x 5, scale 2 and no rotation or parent, local x 3 maps to 11 and back by (11 - 5) / 2.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    return SafeDiv(Quaternion::Inverse(localRot) * (p - localPos), localScl);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    // IsChildOf also counts the transform itself, so this refuses both self-parenting and a loop,
    // in which a walk up the parents would never end.
    if (newParent && newParent->IsChildOf(*this)) {
        owner->world().log().Error("Cannot make '" + owner->name() +
                                   "' a child of itself or of its own child '" + newParent->owner->name() +
                                   "'");
        return;
    }
    // Active state and world pose are read while the old parent is still linked; after the relink
    // they would describe the new place.
    bool wasActive = owner->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parentTransform) std::erase(parentTransform->childList, this);
    parentTransform = newParent;
    owner->ownerWorld->impl->HierarchyChanged();
    if (newParent) {
        newParent->childList.push_back(this);
        World::Impl::SetSceneOfTree(*owner, newParent->owner->ownerScene);
    }
    if (worldPositionStays) {
        localPos = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRot = newParent ? Quaternion::Inverse(newParent->rotation()) * worldRot : worldRot;
        localScl = newParent ? SafeDiv(worldScale, newParent->lossyScale()) : worldScale;
    }
    Touch();
    bool nowActive = owner->activeInHierarchy();
    if (wasActive != nowActive && owner->IsAlive()) {
        World& w = owner->world();
        WorldScope scope(w);
        if (nowActive)
            World::Impl::ActivateTree(w, *owner);
        else
            World::Impl::DeactivateTree(w, *owner);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childList[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "a/b/" work like "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->childList)
            if (c->IsAlive() && c->owner->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    // A path without any names ends where it began and counts as not found.
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& list = parentTransform->childList;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& list = parentTransform->childList;
    std::erase(list, this);
    // The clamp uses the size after removal: among three siblings, index 5 becomes 2, which is the
    // end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

}  // namespace engine
