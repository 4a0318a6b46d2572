/*
 * Keeps a scene object's active state and attaches its components. activeInHierarchy walks up the
 * parents until one is inactive and caches the answer for the current hierarchyVersion, which is
 * why SetActive calls HierarchyChanged before asking again. Waking and sleeping of a tree is left
 * to World::Impl.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/core/WorldImpl.h"

namespace engine {

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : ownerWorld(&world),
      ownerScene(scene),
      objectName(std::move(name)),
      xform(new Transform(*this, StateToken())) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    const std::uint64_t version = ownerWorld->impl->hierarchyVersion;
    if (activeVersion == version) return activeCached;
    bool active = true;
    for (const GameObject* g = this; g && active;
         g = g->xform->parentTransform ? g->xform->parentTransform->owner : nullptr)
        active = g->selfActive;
    activeCached = active;
    activeVersion = version;
    return active;
}

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    // Must be read before the flag changes. Under an inactive parent both answers are false, so
    // flipping the flag there wakes or sleeps nothing.
    bool was = activeInHierarchy();
    selfActive = value;
    ownerWorld->impl->HierarchyChanged();
    bool now = activeInHierarchy();
    if (was == now || !IsAlive()) return;
    WorldScope scope(*ownerWorld);
    if (now)
        World::Impl::ActivateTree(*ownerWorld, *this);
    else
        World::Impl::DeactivateTree(*ownerWorld, *this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    World& w = *ownerWorld;
    World::Impl& m = *w.impl;
    raw->creationIndex = ++m.nextCreationIndex;
    componentList.push_back(std::move(component));
    m.components.push_back(raw);
    // While a build is running the component is only queued, so its wake-up does not run against a
    // half-built tree.
    if (m.buildDepth > 0) {
        raw->inBuild = true;
        m.pendingWake.emplace_back(raw);
        return;
    }
    if (IsAlive() && activeInHierarchy()) {
        WorldScope scope(w);
        World::Impl::Wake(w, *raw);
    }
}

std::string GameObject::Path() const {
    std::string path = objectName;
    for (Transform* p = xform->parentTransform; p; p = p->parentTransform)
        path = p->owner->objectName + "/" + path;
    return path;
}

}  // namespace engine
