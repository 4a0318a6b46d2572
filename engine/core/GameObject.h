/*
 * Ties components and transforms together into a searchable tree. AddComponent constructs a
 * component and passes it to Attach, which stores it and wakes it when due. The searches scan
 * componentList with dynamic_cast and move to other objects through the transform's children or
 * parents.
 */
#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string n) { objectName = std::move(n); }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string t) { objectTag = std::move(t); }
    // Exact, case-sensitive match.
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }

    Transform& transform() { return *xform; }
    const Transform& transform() const { return *xform; }
    World& world() const { return *ownerWorld; }
    Scene* scene() const { return ownerScene; }

    // This object's own flag only: it can be true while an inactive parent keeps the object
    // inactive in the hierarchy.
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Adds a component; on an active object it wakes (Awake, OnEnable) before this returns,
    // unless the object is being built by Instantiate or a scene builder.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        // Taken before the move, because Attach receives the ownership. The caller gets a
        // non-owning pointer.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    // First component of type T or implementing interface T, or nullptr.
    template <class T>
    T* GetComponent() const {
        // Components that are no longer alive can still sit in the list, so each one is checked
        // before the cast.
        for (auto& c : componentList)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Live matches in list order; empty when there are none.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : componentList)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole subtree, since nothing below it can be
        // active in the hierarchy.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : xform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Nearest match going upwards, starting with this object itself. Unlike the searches
    // downwards, it does not look at the active state.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g;
             g = g->xform->parent() ? &g->xform->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // Object path from the scene root, as "Canvas/Menu/Play".
    std::string Path() const;

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(World& world, Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Appends to one vector passed down the recursion, so the results come out parent before child
    // without merging lists.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : xform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* ownerWorld;
    Scene* ownerScene;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool selfActive = true;
    // activeInHierarchy as of the World's hierarchyVersion activeVersion.
    mutable bool activeCached = true;
    mutable std::uint64_t activeVersion = 0;
    // Declared before componentList on purpose or not, the order matters: members are destroyed in
    // reverse, so the components go while the transform still exists.
    std::unique_ptr<Transform> xform;
    std::vector<std::unique_ptr<Component>> componentList;
};

// Defined here because the body needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
