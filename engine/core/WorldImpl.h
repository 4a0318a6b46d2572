#pragma once
// Internal state of a World, shared by the core's own .cpp files only (not part of the
// contract: code outside engine/core includes World.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

inline std::int64_t ToMicros(double seconds) {
    return static_cast<std::int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}

struct World::Impl {
    // Bumped whenever an active flag or a parent changes anywhere: the objects' cached
    // activeInHierarchy is good while it stands still.
    std::uint64_t hierarchyVersion = 1;
    // Bumped with hierarchyVersion and whenever a component is enabled, disabled or
    // destroyed: a component's cached "runs its hooks" is good while it stands still.
    std::uint64_t runVersion = 1;
    void HierarchyChanged() {
        ++hierarchyVersion;
        ++runVersion;
    }
    std::vector<std::unique_ptr<GameObject>> objects;  // creation order
    std::vector<Component*> components;                // creation order; nullptr once deleted
    std::size_t deletedComponents = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> pendingWake;  // added during a build
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    struct DelayedDestroy {
        Ref<GameObject> target;
        std::int64_t dueMicros;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    int buildDepth = 0;
    Scene* buildingScene = nullptr;
    std::uint64_t nextCreationIndex = 0;

    std::int64_t scaledMicros = 0;
    std::int64_t unscaledMicros = 0;
    std::int64_t fixedMicros = 0;
    std::int64_t accumulatorMicros = 0;

    bool inFrame = false;
    int passDepth = 0;
    bool quitRaised = false;

    // ---- Lifecycle helpers (nested in World, so they reach the private parts of objects) ----
    using Hook = void (Component::*)();
    static void CallHook(World& w, Component& c, Hook hook, const char* hookName);
    static void ReportException(World& w, const std::string& where);  // call inside a catch
    static void SafeRaise(World& w, Event<>& event, const char* name);
    // Awake (once) and OnEnable, as far as the component's state allows.
    static void Wake(World& w, Component& c);
    static void Disable(World& w, Component& c);
    static void ActivateTree(World& w, GameObject& go);
    static void DeactivateTree(World& w, GameObject& go);
    static void BeginBuild(World& w);
    static void EndBuild(World& w);
    // Both Instantiate overloads: builds the copy and, with `pose`, places it before it wakes.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    static GameObject* Instantiate(World& w, const Prefab& prefab, Transform* parent, const Pose* pose);
    static void RunPendingStarts(World& w);
    static void RunPass(World& w, Hook hook, const char* hookName);
    static void MarkTree(World& w, GameObject& go);
    static void CollectTree(GameObject& go, std::vector<GameObject*>& out);
    // Runs OnDisable (all), then OnDestroy (all) of already marked hierarchies and deletes them.
    static void DeleteTrees(World& w, std::vector<GameObject*> roots);
    static void DeleteComponent(World& w, Component& c);
    static void ProcessDestroys(World& w);
    static void DestroyScene(World& w, Scene& scene);
    static void SetSceneOfTree(GameObject& go, Scene* scene);
    static void CompactComponents(World& w);
};

}  // namespace engine
