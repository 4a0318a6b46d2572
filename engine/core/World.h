#pragma once
// One running game: its scenes, objects, time, scheduler, preferences, log, random
// generator and services. Nothing in the engine or the game is a mutable global, so several
// Worlds can run side by side in one process (a room test runs three clients this way).
//
// Game-wide lookups that read like statics (a scene singleton's `instance()`, a class's shared
// list) resolve through World::Current(): the World whose frame, scene builder or test scope
// is running on this thread (see WorldScope). That keeps each World's state its own.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Scheduler;

struct WorldOptions {
    std::uint32_t seed = 1;
    std::string prefsPath;  // empty: preferences in memory only
    // The program's folder under the user's data home: where its default preferences file
    // lives (Prefs::DefaultPath). Empty for Worlds that keep no user files (tests, servers).
    std::string appFolder;
    bool headless = true;
    bool echoLogToStderr = true;
};

// A template of objects: Instantiate creates an object named `name` and lets `build` fill it
// (components, children); the copy wakes only once `build` has returned.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The World running on this thread, or nullptr.
    static World* Current();

    Time& time() { return clock; }
    Log& log() { return logger; }
    Prefs& prefs() { return *preferences; }
    void SetPrefs(std::unique_ptr<Prefs> p) { preferences = std::move(p); }
    Random& random() { return rng; }
    SceneManager& scenes() { return sceneManager; }
    Scheduler& scheduler() { return *sched; }
    const WorldOptions& options() const { return opts; }

    // ---- Services (physics, navigation, audio, rendering, input, room...) ----
    template <class T>
    T* TryService() {
        auto it = services.find(typeid(T));
        return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The service of type T; made on first use as T(World&) when none was set.
    template <class T>
    T& Service() {
        if (T* t = TryService<T>()) return *t;
        return SetService<T>(std::make_unique<T>(*this));
    }
    template <class T>
    T& SetService(std::unique_ptr<T> service) {
        T& ref = *service;
        services[typeid(T)] =
            std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); });
        serviceOrder.push_back(typeid(T));
        return ref;
    }

    // ---- Per-World statics: one instance of T per World, made on first use ----
    template <class T>
    T& Statics() {
        auto it = statics.find(typeid(T));
        if (it == statics.end()) it = statics.emplace(typeid(T), std::make_shared<T>()).first;
        return *std::static_pointer_cast<T>(it->second);
    }

    // ---- Singletons: a cached component, found again by object name once destroyed ----
    // T may be an interface that a component implements: the slot is keyed by T itself.
    template <class T>
    T* Singleton(std::string_view objectName = {}) {
        auto& slot = singletons[typeid(T)];
        if (T* t = FromObject<T>(slot.get())) return t;
        if (objectName.empty()) return nullptr;
        GameObject* go = Find(objectName);
        T* found = go ? go->GetComponent<T>() : nullptr;
        slot = Ref<Object>(AsObject(found));
        return found;
    }
    template <class T>
    void SetSingleton(T* instance) {
        singletons[typeid(T)] = Ref<Object>(AsObject(instance));
        ++singletonVersion;
    }
    // Changes whenever a registration replaces a slot: a caller may keep the component that
    // Singleton<T> answered while it lives and this stays the same.
    std::uint64_t singletonsVersion() const { return singletonVersion; }

    // ---- Objects ----
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // An active object by name, or by path "A/B/C" from a root; nullptr when none.
    GameObject* Find(std::string_view nameOrPath);
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    std::vector<GameObject*> AllGameObjects();  // every live object, creation order
    template <class T>
    T* FindObjectOfType() {
        for (GameObject* g : AllGameObjects())
            if (g->activeInHierarchy())
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        for (GameObject* g : AllGameObjects())
            if (g->activeInHierarchy())
                for (T* t : g->GetComponents<T>()) out.push_back(t);
        return out;
    }

    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Handles read as empty at once; the object and its children go at the end of the frame
    // (or after `delay` seconds of scaled time).
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    void DontDestroyOnLoad(GameObject* object);

    // ---- The loop ----
    // One frame of `deltaSeconds` real time.
    void Frame(float deltaSeconds);
    // n frames; with the default frame length every frame runs exactly one physics step.
    void RunFrames(int n, float deltaSeconds = 0.02f);
    void RunSeconds(float seconds, float frameSeconds = 0.02f);
    // onQuit is raised (and a file-backed Prefs saved) at the end of the frame.
    void Quit() { quitRequested = true; }
    bool IsQuitting() const { return quitRequested; }

    // Hooks for the services, raised inside the loop.
    Event<> onPhysicsStep;     // after each pass of FixedUpdate: the physics simulation
    Event<> onBeforeUpdate;    // before Update: input
    Event<> onLateFrame;       // after LateUpdate: audio, rendering
    Event<> onSceneUnloading;  // before a scene's objects are destroyed
    Event<> onSceneLoaded;     // after a scene has been built and woken
    Event<> onQuit;

private:
    template <class T>
    static Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>)
            return p;
        else
            return dynamic_cast<Object*>(p);
    }
    template <class T>
    static T* FromObject(Object* o) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;
    friend class Scheduler;
    struct Impl;
    std::unique_ptr<Impl> impl;

    WorldOptions opts;
    Time clock;
    Log logger;
    std::unique_ptr<Prefs> preferences;
    Random rng;
    SceneManager sceneManager;
    std::unique_ptr<Scheduler> sched;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services;
    std::vector<std::type_index> serviceOrder;
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics;
    std::unordered_map<std::type_index, Ref<Object>> singletons;
    std::uint64_t singletonVersion = 0;
    bool quitRequested = false;
};

// Makes `world` the current World of this thread for the scope's life (nests).
class WorldScope {
public:
    explicit WorldScope(World& world);
    ~WorldScope();
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* previous;
};

}  // namespace engine
