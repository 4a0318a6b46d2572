#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, per component, in this order:
//   Awake      once, when the component exists on an object active in the hierarchy
//              (for an Instantiate or a scene build: after every component of it exists);
//   OnEnable   each time it becomes active and enabled (right after Awake the first time);
//   Start      once, before its first FixedUpdate or Update;
//   FixedUpdate each physics step, Update each frame, LateUpdate after every Update;
//   OnDisable  each time it stops being active and enabled (also before OnDestroy);
//   OnDestroy  once, when destroyed.
// Within one pass components are called in creation order. A frame runs: the physics steps
// due (FixedUpdate of all, then the physics simulation), Update, delayed calls and routines,
// LateUpdate, then the end of frame (destroys, then a pending scene load).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Calls a method of this component by name (see NB_METHODS); false when it has none so named.
    virtual bool CallMethod(std::string_view method);
    // Name of the concrete type, for trees and logs.
    virtual const char* TypeName() const { return "Component"; }

    // Delayed calls by method name, in scaled time. A repeat rate of 0 fires at most once a frame.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    // Routines run until they finish, are stopped, or their object is destroyed or
    // deactivated. Disabling the component alone does not stop them.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;
    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool inBuild = false;        // added during an Instantiate or scene build: wakes when it ends
    std::uint64_t creationIndex = 0;
    // isActiveAndEnabled as the World's passes last worked it out, at World::Impl::runVersion.
    std::uint64_t runVersion = 0;
    bool runsHooks = false;
};

// Method table for calls by name: inside a class body write
//   NB_METHODS(Door, Component, {"Open", &Door::Open}, {"Close", &Door::Close})
// (the second argument is the direct base, whose names are looked up after this class's).
template <class T>
struct MethodEntry {
    const char* name;
    void (T::*method)();
};

#define NB_METHODS(Class, Base, ...)                                         \
    bool CallMethod(std::string_view nbMethodName) override {                \
        static const ::engine::MethodEntry<Class> nbTable[] = {__VA_ARGS__}; \
        for (const auto& e : nbTable)                                        \
            if (nbMethodName == e.name) {                                    \
                (this->*e.method)();                                         \
                return true;                                                 \
            }                                                                \
        return Base::CallMethod(nbMethodName);                               \
    }

#define NB_TYPENAME(Class)                  \
    const char* TypeName() const override { \
        return #Class;                      \
    }

}  // namespace engine
